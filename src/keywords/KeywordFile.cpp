#include "keywords/KeywordFile.h"

#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/AtomicFile.h"

namespace KeywordFile {

QString path() {
    return platform::appPath(QStringLiteral("\\user.mv"));
}

QStringList load(const QString& path) {
    const platform::TextLines read = platform::readAnsiLines(path);
    return read.ok ? read.lines : QStringList();
}

QStringList withoutEmpty(const QStringList& entries) {
    QStringList kept;
    kept.reserve(entries.size());
    for (const QString& entry : entries)
        if (!entry.isEmpty())
            kept << entry;
    return kept;
}

QByteArray contents(const QStringList& entries) {
    QByteArray bytes;
    for (const QString& entry : withoutEmpty(entries)) {
        bytes += platform::toAnsi(entry);
        bytes += "\r\n";
    }
    return bytes.isEmpty() ? QByteArray("\r\n") : bytes;
}

std::optional<QString> firstUnstorable(const QStringList& entries) {
    for (const QString& entry : entries) {
        bool lossless = true;
        platform::toAnsi(entry, &lossless);
        if (!lossless)
            return entry;
    }
    return std::nullopt;
}

platform::Result save(const QString& path, const QStringList& entries) {
    if (const std::optional<QString> entry = firstUnstorable(entries))
        return platform::Result::failure(
            QStringLiteral("the keyword \"%1\" holds a character GBK cannot store").arg(*entry));
    return platform::writeFileAtomically(path, contents(entries));
}

} // namespace KeywordFile
