#include "update/UpdateProcedure.h"

#include "platform/AppDir.h"
#include "platform/ProcessLauncher.h"
#include "update/Downloader.h"
#include "update/UpdateTexts.h"
#include "update/VersionList.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>

#include <cstdio>

namespace {

// Every transfer of the update passes this; the downloader's own time-outs bound it.

} // namespace

UpdateProcedure::UpdateProcedure(Downloader& downloader, UpdateView& view)
    : m_downloader(downloader), m_view(view),
      m_addresses(UpdateAddresses::fromConfig(platform::config())) {}

bool UpdateProcedure::run(const QString& installedProgram, const QString& installedDatabase) {
    // The downloader yields to the event loop, where "start" may be pressed again; a second
    // run nested inside the first would interleave two runs on one downloader.
    if (m_running)
        return false;
    m_running = true;
    m_cancelled = false;
    runSteps(installedProgram, installedDatabase);
    if (m_cancelled)
        m_view.setStatusLine(UpdateTexts::runStopped());
    m_running = false;
    return true;
}

void UpdateProcedure::cancel() {
    if (!m_running)
        return;
    m_cancelled = true;
    m_downloader.stop();
}

void UpdateProcedure::runSteps(const QString& installedProgram, const QString& installedDatabase) {
    if (fetchList(m_addresses.importantList, importantListFile()))
        m_view.announce(QCoreApplication::translate("UpdateProcedure", "下载重大更新列表完成"));
    if (m_cancelled)
        return;

    const QString important = VersionList::read(importantListFile());
    m_view.setImportantUpdate(important);
    if (!important.isEmpty()) {
        m_view.showImportantUpdate(important);
        // The package is kept for the user; it is not started.
        if (fetchProgram(m_addresses.setupPackage, setupPackageFile()))
            m_view.announce(
                QCoreApplication::translate("UpdateProcedure", "Orvalin安装包下载完成"));
        if (m_cancelled)
            return;
    }

    m_view.setStatusLine(UpdateTexts::listsDownloading());
    QString listFailure; // why the first list that could not be fetched failed
    if (fetchList(m_addresses.keywordList, keywordListFile()))
        m_view.announce(
            QCoreApplication::translate("UpdateProcedure", "关键词列表更新信息下载成功"));
    else
        listFailure = m_lastFailure;
    if (m_cancelled)
        return;
    if (fetchList(m_addresses.programList, programListFile()))
        m_view.announce(
            QCoreApplication::translate("UpdateProcedure", "Orvalin服务器版本获取成功"));
    else if (listFailure.isEmpty())
        listFailure = m_lastFailure;
    if (m_cancelled)
        return;
    m_view.setStatusLine(listFailure.isEmpty() ? UpdateTexts::listsDownloaded()
                                               : UpdateTexts::listsFailed(listFailure));

    // A list whose transfer failed this time is read as an earlier run left it.
    const QString serverProgram = VersionList::read(programListFile());
    m_view.setServerProgramVersion(serverProgram);
    const QString serverDatabase = VersionList::read(keywordListFile());
    m_view.setServerDatabaseVersion(serverDatabase);

    if (VersionList::isNewer(serverProgram, installedProgram)) {
        m_view.setStatusLine(UpdateTexts::mainProgramDownloading());
        fetchAndStart(m_addresses.mainProgram, mainProgramFile(),
                      QCoreApplication::translate("UpdateProcedure", "Orvalin主程序下载成功"));
        if (m_cancelled)
            return;
    }
    if (VersionList::isNewer(serverDatabase, installedDatabase)) {
        m_view.setStatusLine(UpdateTexts::databaseDownloading());
        fetchAndStart(m_addresses.databaseInstaller, databaseInstallerFile(),
                      QCoreApplication::translate("UpdateProcedure", "Orvalin词库下载成功"));
    }
}

bool UpdateProcedure::fetch(const QString& url, const QString& relativeName,
                            const Downloader::Requirements& requirements) {
    m_lastFailure.clear();
    if (m_cancelled)
        return false;
    m_lastDownload = m_downloader.download(url, platform::appPath(relativeName), requirements);
    const Downloader::Result& result = m_lastDownload;
    // An empty body saved whole (an empty important list) is fetched but not announced.
    if (result.completed())
        return result.bytes > 0 && !m_cancelled;
    if (result.outcome == Downloader::Outcome::Unverified) {
        // The status line already says that the signature could not be verified; the window
        // names the file.
        std::fprintf(stderr, "orvalin: %s not put in place: %s\n", qPrintable(url),
                     qPrintable(result.error));
        m_view.tellSignatureFailed(relativeName.mid(1)); // without the leading backslash
        return false;
    }
    // The downloader's last status reads "下载完成" after a failure too; the line says what
    // happened instead, and the technical detail goes to the error stream.
    m_lastFailure = UpdateTexts::failureReason(result.outcome, result.httpStatus);
    if (!m_lastFailure.isEmpty()) {
        m_view.setStatusLine(UpdateTexts::transferFailed(m_lastFailure));
        qWarning().noquote() << "update:" << url << "not fetched:" << result.error;
    }
    return false;
}

bool UpdateProcedure::fetchList(const QString& url, const QString& relativeName) {
    Downloader::Requirements requirements;
    requirements.maxBytes = VersionList::kMaxBytes;
    return fetch(url, relativeName, requirements);
}

bool UpdateProcedure::fetchProgram(const QString& url, const QString& relativeName) {
    return fetch(url, relativeName, Downloader::programRequirements());
}

void UpdateProcedure::fetchAndStart(const QString& url, const QString& relativeName,
                                    const QString& message) {
    if (!fetchProgram(url, relativeName))
        return;
    m_view.announce(message);
    // A downloaded file carries no run permission; the program is run from where it was
    // written, by its owner. A program that will not start is skipped silently.
    const QString path = platform::appPath(relativeName);
    QFile program(path);
    program.setPermissions(program.permissions() | QFileDevice::ExeOwner);
    static_cast<void>(platform::startProgram(path, {}, platform::WindowStyle::MinimizedFocus));
}
