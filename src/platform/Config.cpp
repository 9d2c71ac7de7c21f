/*
 * Reads the settings file into a Config. Each key is taken only when it parses and lies in range;
 * a bad entry keeps the compiled-in default. The process-wide copy lives in the environment, is
 * set by setConfig and is read through config(). hostUrl forms addresses from the stored hosts.
 */
#include "platform/Config.h"

#include "platform/Environment.h"
#include "platform/RegularFile.h"

#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>

#include <unistd.h>

namespace platform {

namespace {

const QString kHttps = QStringLiteral("https://");

// A host is name[:port], optionally after "https://"; anything else (spaces, a path, another
// scheme) is a hand-editing mistake.
bool isValidHost(QString host) {
    if (host.startsWith(kHttps, Qt::CaseInsensitive))
        host.remove(0, kHttps.size());
    if (host.isEmpty())
        return false;
    for (QChar c : host) {
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u':' || c == u'_'))
            return false;
    }
    const qsizetype colon = host.indexOf(u':');
    if (colon < 0)
        return true;
    bool ok = false;
    const int port = host.mid(colon + 1).toInt(&ok);
    return colon > 0 && ok && port > 0 && port < 65536;
}

void readHost(QSettings& ini, const char* key, QString& target) {
    QString value = ini.value(QLatin1String(key)).toString().trimmed();
    if (!isValidHost(value))
        return;
    if (value.startsWith(kHttps, Qt::CaseInsensitive))
        value.replace(0, kHttps.size(), kHttps); // one spelling for hostUrl to recognise
    target = value;
}

// Example for the port range 1..65535: "0" or "x" leaves the default.
void readInt(QSettings& ini, const char* key, int& target, int min, int max) {
    bool ok = false;
    const int value = ini.value(QLatin1String(key)).toString().trimmed().toInt(&ok);
    if (ok && value >= min && value <= max)
        target = value;
}

// Any present value is taken, even an empty one, which replaces the default.
void readText(QSettings& ini, const char* key, QString& target) {
    const QVariant value = ini.value(QLatin1String(key));
    if (value.isValid())
        target = value.toString();
}

} // namespace

Config loadConfig(const QString& iniPath) {
    Config config;
    // QSettings opens by name and would wait for ever on a pipe planted as the file; it reads
    // the regular file checked and held open here instead.
    const int fd = openRegularFile(iniPath);
    if (fd < 0)
        return config;
    const auto closeFd = qScopeGuard([fd] { ::close(fd); });
    // QSettings reads the file opened and checked above rather than whatever the name points to
    // later. closeFd is declared before ini, so the descriptor closes only after QSettings is
    // gone.
    QSettings ini(QStringLiteral("/proc/self/fd/%1").arg(fd), QSettings::IniFormat);
    if (ini.status() != QSettings::NoError)
        return config;

    ini.beginGroup(QStringLiteral("hosts"));
    readHost(ini, "web", config.webHost);
    readHost(ini, "update", config.updateHost);
    readHost(ini, "download", config.downloadHost);
    readHost(ini, "repair", config.repairHost);
    readText(ini, "cafile", config.hostsCaFile);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("mail"));
    readText(ini, "server", config.mailServer);
    readInt(ini, "port", config.mailPort, 1, 65535);
    readText(ini, "from", config.mailFrom);
    readText(ini, "to", config.mailTo);
    readText(ini, "password", config.mailPassword);
    readText(ini, "cafile", config.mailCaFile);
    ini.endGroup();

    ini.beginGroup(QStringLiteral("drives"));
    for (const QString& letter : ini.childKeys()) {
        // QSettings splits "PATH,removable" at the comma; the drive table parses the entry.
        const QString entry = ini.value(letter).toStringList().join(QLatin1Char(','));
        if (!entry.trimmed().isEmpty())
            config.drives.insert(letter.toUpper(), entry);
    }
    ini.endGroup();

    readText(ini, "registry/root", config.registryRoot);
    readText(ini, "update/publickey", config.updatePublicKey);
    config.updatePublicKey = config.updatePublicKey.trimmed();
    readInt(ini, "network/timeout_ms", config.networkTimeoutMs, 100, 600000);
    return config;
}

const Config& config() {
    return environment().config;
}

void setConfig(const Config& config) {
    environment().config = config;
}

QString hostUrl(const QString& host, const QString& path) {
    if (host.startsWith(kHttps))
        return host + path;
    return QStringLiteral("http://") + host + path;
}

} // namespace platform
