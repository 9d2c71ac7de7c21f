/*
 * Checks how platform::loadConfig turns an INI file into a platform::Config, and which settings
 * file each program layout reads. One case loads a path that cannot exist and expects defaults.
 * Two cases write a temporary orvalin.ini that mixes good and damaged values, then compare each
 * field against the written text or against a default-constructed Config. The last case builds
 * installed and build-tree bin folders under a temporary prefix and checks defaultConfigFile and
 * configFile for each. It holds a ScopedEnvironment before calling setAppDir, so the folder change
 * stays inside that case.
 */
#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "platform/InstallLayout.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestConfig : public QObject {
    Q_OBJECT
private slots:
    void missingFileGivesDefaults() {
        // The path sits under /nonexistent, so nothing can be read. Port 25, a non-empty web host
        // and no drives are therefore the built-in values.
        const auto config = platform::loadConfig(QStringLiteral("/nonexistent/orvalin.ini"));
        QCOMPARE(config.mailPort, 25);
        QVERIFY(!config.webHost.isEmpty());
        QVERIFY(config.drives.isEmpty());
    }

    void valuesAndDamagedKeys() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvalin.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each section pairs accepted keys with values the test expects to fall back to defaults:
        // update has a scheme and a path, repair has port 99999 (above 65535), and mail port is
        // not a number.
        file.write("[hosts]\nweb=127.0.0.1:8081\nupdate=http://bad/host\nrepair=x:99999\n"
                   "[mail]\nport=abc\nto=k@example.org\n"
                   "[drives]\nE=/media/usb,removable\nF=/srv/data,fixed\n"
                   "[network]\ntimeout_ms=1500\n");
        file.close();
        // A default-constructed Config supplies the fallback values, so the test need not repeat
        // them.
        const platform::Config defaults;
        const auto config = platform::loadConfig(path);
        QCOMPARE(config.webHost, QStringLiteral("127.0.0.1:8081"));
        QCOMPARE(config.updateHost, defaults.updateHost); // a scheme and path are not a host
        QCOMPARE(config.repairHost, defaults.repairHost); // port out of range
        // "abc" cannot be read as a number, so the default 25 stays.
        QCOMPARE(config.mailPort, 25);
        QCOMPARE(config.mailTo, QStringLiteral("k@example.org"));
        // Drive entries come back as the raw "path,kind" text; splitting them is left to whoever
        // consumes drives, such as DriveTable::setConfigured.
        QCOMPARE(config.drives.value(QStringLiteral("E")), QStringLiteral("/media/usb,removable"));
        QCOMPARE(config.drives.value(QStringLiteral("F")), QStringLiteral("/srv/data,fixed"));
        QCOMPARE(config.networkTimeoutMs, 1500);
        QCOMPARE(platform::hostUrl(config.webHost, QStringLiteral("/tousu")),
                 QStringLiteral("http://127.0.0.1:8081/tousu"));
        // Keys absent from the file leave these fields empty.
        QVERIFY(config.updatePublicKey.isEmpty());
        QVERIFY(config.hostsCaFile.isEmpty());
    }

    // https hosts, their private authority and the signing key.
    void httpsHostsAndKey() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("orvalin.ini"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // This exercises an https host, an upper-case scheme with a port, an ftp scheme, a scheme
        // with no host, a CA file, and a public key padded with spaces.
        file.write(
            "[hosts]\nweb=https://www.example.cn\nupdate=HTTPS://up.example.cn:8443\n"
            "download=ftp://dl.example.cn\nrepair=https://\ncafile=/etc/orvalin/ca.pem\n"
            "[update]\npublickey= RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3 \n");
        file.close();
        const platform::Config defaults;
        const auto config = platform::loadConfig(path);
        QCOMPARE(platform::hostUrl(config.webHost, QStringLiteral("/")),
                 QStringLiteral("https://www.example.cn/"));
        // The upper-case HTTPS is accepted, and the URL comes back with a lower-case scheme and
        // port 8443 kept.
        QCOMPARE(platform::hostUrl(config.updateHost, QStringLiteral("/tessal/keyword.exe")),
                 QStringLiteral("https://up.example.cn:8443/tessal/keyword.exe"));
        QCOMPARE(config.downloadHost, defaults.downloadHost); // no other scheme
        QCOMPARE(config.repairHost, defaults.repairHost);     // a scheme is no host
        QCOMPARE(config.hostsCaFile, QStringLiteral("/etc/orvalin/ca.pem"));
        // The spaces around the key in the file are trimmed away.
        QCOMPARE(config.updatePublicKey,
                 QStringLiteral("RWQf6LRCGA9i53mlYecO4IzT51TGPpvWucNSCh1CBM0QTaLn73Y7GFO3"));
    }

    // An installed program reads the configuration file under /etc that the package manager
    // keeps; a build tree's program and any program given an application folder read
    // orvalin.ini in that folder.
    void settingsFileOfEachLayout() {
        QTemporaryDir prefix;
        const QString installedBin = prefix.filePath(QStringLiteral("usr/bin"));
        const QString buildBin = prefix.filePath(QStringLiteral("build/bin"));
        QVERIFY(QDir().mkpath(installedBin) && QDir().mkpath(buildBin));
        // Only the installed bin gets a data folder; buildBin has none, and the two get different
        // answers from defaultConfigFile below.
        QVERIFY(QDir().mkpath(platform::installedDataDir(installedBin)));
        QCOMPARE(platform::installedConfigFile(), QStringLiteral("/etc/orvalin/orvalin.ini"));
        QCOMPARE(platform::defaultConfigFile(installedBin), platform::installedConfigFile());
        QCOMPARE(platform::defaultConfigFile(buildBin), buildBin + QStringLiteral("/orvalin.ini"));

        // This test runs from a build tree: its own folder, until a folder is given.
        platform::ScopedEnvironment environment;
        // With no folder given yet, the file is orvalin.ini beside the running test binary.
        QCOMPARE(platform::configFile(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/orvalin.ini"));
        // Once an application folder is set, configFile follows it instead of the binary's folder.
        platform::setAppDir(prefix.path());
        QCOMPARE(platform::configFile(), prefix.filePath(QStringLiteral("orvalin.ini")));
    }
};

QTEST_MAIN(TestConfig)
#include "test_config.moc"
