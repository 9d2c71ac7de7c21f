#include "support/HubHttpServer.h"

#include <QElapsedTimer>
#include <QRegularExpression>

HubHttpServer::HubHttpServer(const QString& rootFolder) {
    process_.setProgram(QStringLiteral("/usr/bin/python3"));
    process_.setArguments({QStringLiteral("-u"), QStringLiteral("-m"),
                           QStringLiteral("http.server"), QStringLiteral("0"),
                           QStringLiteral("--bind"), QStringLiteral("127.0.0.1"),
                           QStringLiteral("--directory"), rootFolder});
    process_.start();
    if (!process_.waitForStarted(5000))
        return;
    static const QRegularExpression serving(QStringLiteral(R"(port (\d+))"));
    QElapsedTimer clock;
    clock.start();
    QString out;
    while (clock.elapsed() < 10000 && process_.state() == QProcess::Running) {
        process_.waitForReadyRead(200);
        out += QString::fromUtf8(process_.readAllStandardOutput());
        const auto match = serving.match(out);
        if (match.hasMatch()) {
            port_ = match.captured(1).toInt();
            return;
        }
    }
}

HubHttpServer::~HubHttpServer() {
    process_.terminate();
    if (!process_.waitForFinished(5000))
        process_.kill();
    process_.waitForFinished(2000);
}

QStringList HubHttpServer::requestedPaths() {
    process_.waitForReadyRead(50);
    log_ += QString::fromUtf8(process_.readAllStandardError());
    static const QRegularExpression request(QStringLiteral(R"("GET (\S+) HTTP)"));
    QStringList paths;
    for (auto it = request.globalMatch(log_); it.hasNext();)
        paths << it.next().captured(1);
    return paths;
}
