#pragma once

#include <QMap>
#include <QString>

namespace platform {

// The program's own settings, read from "orvalin.ini" (platform::configFile()). Every key
// has a compiled-in default; a missing or damaged file or key falls back to it.
struct Config {
    // Hosts as name[:port] (plain HTTP) or https://name[:port] (TLS, the certificate checked
    // against hostsCaFile, else the system's authorities).
    QString webHost = QStringLiteral("www.orvalin.cn");
    QString updateHost = QStringLiteral("update.orvalin.cn");
    QString downloadHost = QStringLiteral("download.orvalin.cn");
    QString repairHost = QStringLiteral("repair.orvalin.cn");
    QString hostsCaFile; // [hosts] cafile: a private authority for https hosts; empty: the system's

    // [update] publickey: the signify public key line the makers sign programs with. Set, a
    // program the update or the repair fetched is put in place only with its valid signature;
    // empty, programs are taken unverified (and standard error says so).
    QString updatePublicKey;

    QString mailServer = QStringLiteral("smtp.orvalin.cn");
    int mailPort = 25;
    QString mailFrom = QStringLiteral("user@orvalin.cn");
    QString mailTo = QStringLiteral("keywords@orvalin.cn");
    QString mailPassword = QStringLiteral("418206kHtrMQWE905317bNX");
    QString mailCaFile; // certificates the mail server's is checked against; empty: the system's

    QMap<QString, QString> drives; // [drives] entries as written: letter -> "PATH,removable"
    QString registryRoot;          // folder of the registry stand-in; empty: <appDir>/registry

    int networkTimeoutMs = 5000; // start-up link fetch and connection time-out
};

Config loadConfig(const QString& iniPath);

// The process-wide configuration: set once at start (or by a test).
const Config& config();
void setConfig(const Config& config);

// "http://" + host + path, or for an https host ("https://name") host + path: the way every
// address of the product is formed.
QString hostUrl(const QString& host, const QString& path);

} // namespace platform
