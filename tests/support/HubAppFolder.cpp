#include "support/HubAppFolder.h"

#include "platform/AppDir.h"
#include "platform/ProcessList.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

#include <csignal>
#include <sys/types.h>

HubAppFolder::HubAppFolder() = default;

HubAppFolder::~HubAppFolder() {
    stopEnginesStartedHere();
}

QString HubAppFolder::filePath(const QString& relativeName) const {
    return platform::joinNative(path(), relativeName);
}

void HubAppFolder::makeCurrent() {
    current_.reset();
    platform::Environment environment = platform::environment();
    environment.appDir = path();
    current_.emplace(std::move(environment));
}

bool HubAppFolder::writeFile(const QString& relativeName, const QByteArray& content) {
    const QString target = filePath(relativeName);
    QDir().mkpath(QFileInfo(target).path());
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(content);
    return file.commit();
}

QByteArray HubAppFolder::readFile(const QString& relativeName) const {
    QFile file(filePath(relativeName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool HubAppFolder::exists(const QString& relativeName) const {
    return QFileInfo::exists(filePath(relativeName));
}

bool HubAppFolder::remove(const QString& relativeName) {
    return QFile::remove(filePath(relativeName));
}

bool HubAppFolder::installPicture(const QString& fileName) {
    const QString target = filePath(QStringLiteral("\\imgs\\") + fileName);
    QDir().mkpath(QFileInfo(target).path());
    QFile::remove(target);
    return QFile::copy(hubArtworkDir() + QStringLiteral("/imgs/") + fileName, target);
}

bool HubAppFolder::installSkin() {
    const QString target = filePath(QStringLiteral("\\Main.skn"));
    QFile::remove(target);
    return QFile::copy(
        qEnvironmentVariable("ORVALIN_SOURCE_DIR") + QStringLiteral("/assets/Main.skn"), target);
}

bool HubAppFolder::installEngine() {
    const QString target = filePath(QStringLiteral("\\halvengine.exe"));
    QFile::remove(target);
    return QFile::copy(hubEngineProgram(), target);
}

void HubAppFolder::stopEnginesStartedHere() {
    // Each copy that starts rewrites the pid file; end them one after the other.
    for (int round = 0; round < 10; ++round) {
        const QByteArray text = readFile(QStringLiteral("\\halvengine.pid")).trimmed();
        bool ok = false;
        const qint64 pid = text.toLongLong(&ok);
        if (!ok || pid <= 0)
            return;
        // Only a process that still runs this folder's engine: a stale id may name another.
        const QString image = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
        if (QFileInfo(image).absolutePath() ==
            QFileInfo(filePath("\\halvengine.exe")).absolutePath())
            hubTerminateAndWait(pid);
        remove(QStringLiteral("\\halvengine.pid"));
    }
}

QString hubArtworkDir() {
    return qEnvironmentVariable("ORVALIN_BINARY_DIR") + QStringLiteral("/artwork");
}

QString hubEngineProgram() {
    return qEnvironmentVariable("ORVALIN_BINARY_DIR") + QStringLiteral("/bin/halvengine.exe");
}

std::unique_ptr<HubChildProcess>
HubChildProcess::startCopy(const QString& program, const QString& folder, const QString& fileName) {
    const QString target = folder + QLatin1Char('/') + fileName;
    QFile::remove(target);
    if (!QFile::copy(program, target))
        return nullptr;
    std::unique_ptr<HubChildProcess> child(new HubChildProcess);
    child->process_.setProgram(target);
    child->process_.setWorkingDirectory(folder);
    child->process_.start();
    if (!child->process_.waitForStarted(5000))
        return nullptr;
    return child;
}

HubChildProcess::~HubChildProcess() {
    stop();
}

void HubChildProcess::stop() {
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
        process_.kill();
        process_.waitForFinished(5000);
    }
}

bool hubTerminateAndWait(qint64 pid, int timeoutMs) {
    if (::kill(static_cast<pid_t>(pid), SIGTERM) != 0)
        return true;
    QElapsedTimer clock;
    clock.start();
    // A detached child is reaped by init; wait until its /proc entry is gone or a zombie.
    while (clock.elapsed() < timeoutMs) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        if (close > 0 && line.mid(close + 2, 1) == "Z")
            return true;
        QThread::msleep(20);
    }
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    return false;
}

namespace {

platform::Environment withProcRoot(const QString& root) {
    platform::Environment environment = platform::environment();
    environment.procRoot = root;
    return environment;
}

} // namespace

HubProcView::HubProcView() : shown_(withProcRoot(dir_.path())) {}

bool HubProcView::add(qint64 pid) {
    return QFile::link(QStringLiteral("/proc/%1").arg(pid),
                       dir_.path() + QStringLiteral("/%1").arg(pid));
}

void HubProcView::clear() {
    QDir dir(dir_.path());
    for (const QString& entry :
         dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System))
        QFile::remove(dir.filePath(entry));
}
