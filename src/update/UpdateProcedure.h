#pragma once

#include "update/Downloader.h"
#include "update/UpdateAddresses.h"

#include <QString>

// What the update procedure shows while it runs; the update window implements it, tests
// record it.
class UpdateView {
public:
    virtual ~UpdateView() = default;
    virtual void setStatusLine(const QString& text) = 0;
    // The important-update text just read (empty: there is none).
    virtual void setImportantUpdate(const QString& text) = 0;
    // Tells the user of an important update; must not wait for the user.
    virtual void showImportantUpdate(const QString& text) = 0;
    virtual void setServerProgramVersion(const QString& version) = 0;
    virtual void setServerDatabaseVersion(const QString& version) = 0;
    // Tells the user a transfer has finished.
    virtual void announce(const QString& message) = 0;
    // Tells the user that a fetched file ("ProgramNew.exe") was refused because its
    // signature could not be verified: it was neither put in place nor started.
    virtual void tellSignatureFailed(const QString& fileName) = 0;
};

// The update: fetches the important-update list (and with a notice, the setup package),
// the server's two version lists, then the main program and the database installer when the
// server's versions are newer, and starts those two. Every transfer goes through the given
// downloader, whose events the caller may show. A failed step is skipped and the next runs.
//
// Only a transfer the downloader reports complete is announced, and only a complete program
// is started: a stopped, failed or refused transfer is never taken for a success. A failed
// transfer is told on the status line with its reason, and the line that closes the lists'
// step says whether both version lists were fetched. The lists are taken up to the size their
// reader accepts; the setup package and the two programs must carry the configured key's
// signature (Downloader::programRequirements), and one that does not is told to the view by
// name.
class UpdateProcedure {
public:
    UpdateProcedure(Downloader& downloader, UpdateView& view);

    void setAddresses(const UpdateAddresses& addresses) { m_addresses = addresses; }

    // Runs all steps against the installed versions; the downloader yields to the event loop
    // meanwhile. Returns false at once, doing nothing, while a run is already in progress.
    bool run(const QString& installedProgram, const QString& installedDatabase);

    // Stops the running transfer and skips every step after it: nothing more is fetched,
    // announced or started. The run then returns as soon as the transfer has ended.
    void cancel();

    bool isRunning() const { return m_running; }
    // What the last transfer of a run did (its outcome and error, for whoever looks into a
    // failure); a Failed result without an error before any transfer.
    const Downloader::Result& lastDownload() const { return m_lastDownload; }

    // The relative names of the list files and programs ("\importantinfo.lst").
    static QString importantListFile() { return QStringLiteral("\\importantinfo.lst"); }
    static QString setupPackageFile() { return QStringLiteral("\\tessalsetup.exe"); }
    static QString keywordListFile() { return QStringLiteral("\\webkeywordversion.lst"); }
    static QString programListFile() { return QStringLiteral("\\webprogramversion.lst"); }
    static QString mainProgramFile() { return QStringLiteral("\\ProgramNew.exe"); }
    static QString databaseInstallerFile() { return QStringLiteral("\\keyword.exe"); }
    static QString installedProgramListFile() { return QStringLiteral("\\programversion.lst"); }
    static QString installedDatabaseListFile() { return QStringLiteral("\\keywordversion.lst"); }

private:
    void runSteps(const QString& installedProgram, const QString& installedDatabase);
    // Fetches url into the application folder's file; true when the transfer completed.
    bool fetch(const QString& url, const QString& relativeName,
               const Downloader::Requirements& requirements);
    bool fetchList(const QString& url, const QString& relativeName);
    bool fetchProgram(const QString& url, const QString& relativeName);
    void fetchAndStart(const QString& url, const QString& relativeName, const QString& message);

    Downloader& m_downloader;
    UpdateView& m_view;
    UpdateAddresses m_addresses;
    bool m_running = false;
    bool m_cancelled = false;
    QString m_lastFailure; // why the last fetch failed, empty after a success or a stop
    Downloader::Result m_lastDownload;
};
