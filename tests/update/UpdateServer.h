#pragma once

#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/Environment.h"
#include "support/HttpServerProcess.h"
#include "support/TestFiles.h"
#include "update/UpdateProcedure.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A product server tree served by a real HTTP server on 127.0.0.1 (every host of the
// configuration points at it) and an application folder for the update to work in. The two
// programs it serves are the project's stand-in, which leaves "<name>.ran" beside itself.
class UpdateServer {
public:
    // What start() and the test change in the environment lasts as long as this server.
    platform::ScopedEnvironment environment{platform::environment()};
    QTemporaryDir tree;
    QTemporaryDir app;
    HttpServerProcess server;

    static QString standInProgram() {
        return qEnvironmentVariable("ORVALIN_BINARY_DIR") + QStringLiteral("/bin/update-standin");
    }

    // Serves `content` at `path` ("/tessal/keyword.exe").
    void serve(const QString& path, const QByteArray& content) {
        writeFileBytes(tree.path() + path, content);
    }
    void withdraw(const QString& path) { QFile::remove(tree.path() + path); }

    // The usual tree: versions on the server and installed, an important list, both programs.
    void layOut(const QByteArray& serverProgram, const QByteArray& serverDatabase,
                const QByteArray& important = QByteArray()) {
        serve(QStringLiteral("/update/tessal/programversion.lst"), serverProgram);
        serve(QStringLiteral("/update/tessal/keywordversion.lst"), serverDatabase);
        serve(QStringLiteral("/tessal/importantinfo.lst"), important);
        serve(QStringLiteral("/tessalsetup.exe"), QByteArray(3000, 's'));
        QFile standIn(standInProgram());
        QVERIFY2(standIn.open(QIODevice::ReadOnly), qPrintable(standInProgram()));
        const QByteArray program = standIn.readAll();
        serve(QStringLiteral("/tessal/ProgramNew.exe"), program);
        serve(QStringLiteral("/tessal/keyword.exe"), program);
    }

    void install(const QByteArray& program, const QByteArray& database) {
        writeFileBytes(appFile(QStringLiteral("programversion.lst")), program);
        writeFileBytes(appFile(QStringLiteral("keywordversion.lst")), database);
    }

    // Starts the server and points the program's configuration and folder at it.
    bool start() {
        if (!server.start(tree.path()))
            return false;
        useHost(server.host());
        platform::setAppDir(app.path());
        return true;
    }
    static void useHost(const QString& host) {
        platform::Config config;
        config.webHost = config.updateHost = config.downloadHost = config.repairHost = host;
        config.networkTimeoutMs = 3000;
        platform::setConfig(config);
    }

    QString appFile(const QString& name) const { return app.filePath(name); }
    bool ran(const QString& program) const { return QFile::exists(appFile(program + ".ran")); }

    // The files of the product fetched so far, in order, without the server's own paths.
    QStringList fetched() const {
        QStringList paths = server.requestedPaths();
        paths.removeIf([](const QString& p) { return p.startsWith(QStringLiteral("/_/")); });
        return paths;
    }
};
