#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A signify key pair made by Debian's signify-openbsd, the tool the makers sign releases
// with, so tests check signatures exactly as a maker produces them.
class SignifyKeys {
public:
    // Makes the pair at once; isValid() tells whether the tool ran.
    SignifyKeys() {
        m_ok = m_dir.isValid() &&
               run({QStringLiteral("-G"), QStringLiteral("-n"), QStringLiteral("-p"), publicFile(),
                    QStringLiteral("-s"), secretFile()});
    }

    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }

    // The base64 line of the public key, as [update] publickey holds it.
    QByteArray publicKeyLine() const {
        QFile file(publicFile());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QList<QByteArray> lines = file.readAll().split('\n');
        return lines.value(1);
    }

    // The detached signature file signify writes for these bytes (empty when it failed).
    QByteArray sign(const QByteArray& content) {
        const QString message = m_dir.filePath(QStringLiteral("message"));
        const QString signature = message + QStringLiteral(".sig");
        QFile file(message);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(content) != content.size())
            return {};
        file.close();
        QFile::remove(signature);
        if (!run({QStringLiteral("-S"), QStringLiteral("-s"), secretFile(), QStringLiteral("-m"),
                  message, QStringLiteral("-x"), signature}))
            return {};
        QFile sig(signature);
        return sig.open(QIODevice::ReadOnly) ? sig.readAll() : QByteArray();
    }

private:
    QString publicFile() const { return m_dir.filePath(QStringLiteral("key.pub")); }
    QString secretFile() const { return m_dir.filePath(QStringLiteral("key.sec")); }

    bool run(const QStringList& args) {
        QProcess signify;
        signify.start(QStringLiteral("signify-openbsd"), args);
        const bool ok = signify.waitForFinished(30000) &&
                        signify.exitStatus() == QProcess::NormalExit && signify.exitCode() == 0;
        if (!ok)
            m_error = QStringLiteral("signify-openbsd %1: %2 %3")
                          .arg(args.join(u' '), signify.errorString(),
                               QString::fromLocal8Bit(signify.readAllStandardError()));
        return ok;
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};
