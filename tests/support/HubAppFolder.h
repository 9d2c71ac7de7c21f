#pragma once

#include "platform/Environment.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

// A throw-away application folder for window tests: the generated artwork, the stand-in
// engine and whatever files a test writes, addressed by the program's relative names.
class HubAppFolder {
public:
    HubAppFolder();
    ~HubAppFolder();

    bool isValid() const { return dir_.isValid(); }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& relativeName) const;

    // Makes this folder the program's application folder until the fixture ends, when the
    // environment from before is back (including whatever else changed meanwhile).
    void makeCurrent();

    bool writeFile(const QString& relativeName, const QByteArray& content);
    QByteArray readFile(const QString& relativeName) const;
    bool exists(const QString& relativeName) const;
    bool remove(const QString& relativeName);

    // Copies one generated picture ("ad.gif", "state_safe.jpg"...) into "\imgs".
    bool installPicture(const QString& fileName);
    // Copies the program's skin in as "\Main.skn".
    bool installSkin();
    // Copies the stand-in engine in as "\halvengine.exe".
    bool installEngine();
    // Ends every engine that was started from this folder (it notes its pid beside itself).
    void stopEnginesStartedHere();

private:
    QTemporaryDir dir_;
    std::optional<platform::ScopedEnvironment> current_;
};

// Where the build put the generated artwork and the tools.
QString hubArtworkDir();
QString hubEngineProgram();

// A child process started by a test and ended when the object goes.
class HubChildProcess {
public:
    // Copies `program` to `folder/fileName` and starts it from there.
    static std::unique_ptr<HubChildProcess> startCopy(const QString& program, const QString& folder,
                                                      const QString& fileName);
    ~HubChildProcess();
    qint64 pid() const { return process_.processId(); }
    void stop();

private:
    QProcess process_;
};

// Ends the process with this id (SIGTERM) and waits until it is gone.
bool hubTerminateAndWait(qint64 pid, int timeoutMs = 5000);

// A private process list: a folder that shows only chosen processes of the real /proc, so a
// test sees its own engine and no other test's.
class HubProcView {
public:
    HubProcView(); // until it goes, the environment's process list is this folder
    bool add(qint64 pid);
    void clear();

private:
    QTemporaryDir dir_;
    platform::ScopedEnvironment shown_;
};
