#include "access/KeyFiles.h"

#include "access/KeyCipher.h"
#include "platform/AnsiText.h"
#include "platform/AppDir.h"
#include "platform/AtomicFile.h"
#include "platform/FileAttributes.h"
#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <optional>

namespace KeyFiles {

namespace {

// The bytes a file held before a change, or nothing when it did not exist.
struct Snapshot {
    QString path;
    std::optional<QByteArray> bytes;
    bool readable = true;

    // The same state as far as a reader can tell: the same bytes, or unreadable both times.
    bool operator==(const Snapshot& other) const {
        return readable == other.readable && bytes == other.bytes;
    }
};

Snapshot takeSnapshot(const QString& path) {
    Snapshot snapshot{path, std::nullopt, true};
    if (!QFileInfo::exists(path))
        return snapshot;
    platform::Result<platform::FileBytes> read =
        platform::readRegularFile(path, KeyCipher::kMaxKeyFileBytes);
    snapshot.readable = read.ok();
    if (read)
        snapshot.bytes = std::move(read->bytes);
    return snapshot;
}

bool restore(const Snapshot& snapshot) {
    if (!snapshot.readable)
        return false;
    if (!snapshot.bytes)
        return !QFile::exists(snapshot.path) || QFile::remove(snapshot.path);
    return platform::writeFileAtomically(snapshot.path, *snapshot.bytes).ok();
}

bool writeLine(const QString& path, const QString& line) {
    return !path.isEmpty() && platform::writeAnsiLines(path, {line}).ok();
}

// The line a reader of the file goes by (the last one), or nothing without a readable file.
std::optional<QString> lastLineOf(const QString& path) {
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const platform::Result<QStringList> read =
        platform::readAnsiLines(path, KeyCipher::kMaxKeyFileBytes);
    if (!read)
        return std::nullopt;
    return read->isEmpty() ? QString() : read->last();
}

// The three files change together, though they live in two folders (the pair on the key
// drive, key and offsets in the application folder) and each is only replaced atomically
// on its own. Before the first of them is replaced, the whole new set is written to the
// journal beside the key file; the pair is replaced first and put back last. So whenever
// the journal is there, the pair on the drive tells how far the change got: still the old
// pair, and the key files are old too (the change is undone by dropping the journal); the
// new pair, and the key files are rewritten from the journal.
struct Journal {
    QString newPair;
    QString newKey;
    QString newOffsets;
    QString oldPair; // empty when the drive had no pair file

    QStringList lines() const { return {newPair, newKey, newOffsets, oldPair}; }
};

std::optional<Journal> readJournal(const QString& path) {
    const platform::Result<QStringList> read =
        platform::readAnsiLines(path, 4 * KeyCipher::kMaxKeyFileBytes);
    if (!read || read->size() != 4)
        return std::nullopt;
    const QStringList& lines = *read;
    return Journal{lines[0], lines[1], lines[2], lines[3]};
}

bool rewriteIfDifferent(const QString& path, const QString& line) {
    const QByteArray wanted = platform::toAnsi(line) + QByteArrayLiteral("\r\n");
    return takeSnapshot(path).bytes == wanted || writeLine(path, line);
}

// The login's check on the files as they are.
LoginCheck checkFiles(const QString& typed) {
    KeyCipher::plainText = typed;
    LoginCheck result = LoginCheck::Unreadable;
    const platform::Result<QStringList> stored =
        platform::readAnsiLines(KeyCipher::keyFilePath(), KeyCipher::kMaxKeyFileBytes);
    const platform::Result<void, KeyCipher::CheckFailure> rebuilt = KeyCipher::checkPassword(typed);
    if (stored && rebuilt) {
        const QString storedKey = stored->isEmpty() ? QString() : stored->last();
        result = KeyCipher::keyText == storedKey ? LoginCheck::Ok : LoginCheck::Wrong;
    } else if (stored && rebuilt.reason() == KeyCipher::CheckFailure::Length) {
        result = LoginCheck::Wrong;
    }
    KeyCipher::keyText.clear();
    return result;
}

} // namespace

KeyDriveState findKeyDrive() {
    if (!KeyCipher::findKeyDrive())
        return KeyDriveState::NoDrive;
    return pairFileExists() ? KeyDriveState::Ready : KeyDriveState::NoPairFile;
}

bool pairFileExists() {
    return platform::fileExists(KeyCipher::pairFilePath());
}

QString pendingChangePath() {
    return platform::appPath(QStringLiteral("\\mavo\\encrypt\\change.mv"));
}

PendingChange finishInterruptedChange() {
    const QString journalPath = pendingChangePath();
    if (!QFileInfo(journalPath).exists() && !QFileInfo(journalPath).isSymLink())
        return PendingChange::None;
    const std::optional<Journal> journal = readJournal(journalPath);
    if (!journal)
        return PendingChange::Left; // not one we wrote: left for a person to look at
    const std::optional<QString> drivePair = lastLineOf(KeyCipher::pairFilePath());
    if (drivePair == journal->newPair) {
        if (!rewriteIfDifferent(KeyCipher::keyFilePath(), journal->newKey) ||
            !rewriteIfDifferent(KeyCipher::offsetsFilePath(), journal->newOffsets))
            return PendingChange::Left;
        return QFile::remove(journalPath) ? PendingChange::Finished : PendingChange::Left;
    }
    if (drivePair.value_or(QString()) == journal->oldPair)
        return QFile::remove(journalPath) ? PendingChange::Undone : PendingChange::Left;
    return PendingChange::Left; // another drive: its files are not this change's
}

LoginCheck checkLogin(const QString& typed) {
    finishInterruptedChange();
    return checkFiles(typed);
}

PasswordChange setPassword(const QString& password) {
    finishInterruptedChange();
    const QString pairPath = KeyCipher::pairFilePath();
    const QString keyPath = KeyCipher::keyFilePath();
    const QString offsetsPath = KeyCipher::offsetsFilePath();
    const Snapshot oldPair = takeSnapshot(pairPath);
    const Snapshot oldKey = takeSnapshot(keyPath);
    const Snapshot oldOffsets = takeSnapshot(offsetsPath);
    KeyCipher::plainText = password;

    // After a failure the message follows the files as they now are: the old set intact,
    // or the new password opening, or neither.
    auto outcome = [&](PasswordChange oldSetIntact) {
        KeyCipher::readKeyPair(); // the values follow the files again
        if (takeSnapshot(pairPath) == oldPair && takeSnapshot(keyPath) == oldKey &&
            takeSnapshot(offsetsPath) == oldOffsets)
            return oldSetIntact;
        return checkFiles(password) == LoginCheck::Ok ? PasswordChange::Done
                                                      : PasswordChange::PasswordLost;
    };

    const KeyCipher::Pair pair = KeyCipher::drawKeyPair();
    const std::optional<KeyCipher::Enciphered> next = KeyCipher::encipher(password, pair.a, pair.b);
    if (pairPath.isEmpty() || !next)
        return PasswordChange::PairNotWritten;
    const Journal journal{pair.text, next->key, next->offsets,
                          lastLineOf(pairPath).value_or(QString())};
    if (!platform::writeAnsiLines(pendingChangePath(), journal.lines()).ok())
        return outcome(PasswordChange::KeysNotWritten);

    if (!writeLine(pairPath, pair.text)) {
        QFile::remove(pendingChangePath());
        return outcome(PasswordChange::PairNotWritten);
    }
    const bool keyWritten = writeLine(keyPath, next->key);
    const bool offsetsWritten = keyWritten && writeLine(offsetsPath, next->offsets);
    if (offsetsWritten) {
        QFile::remove(pendingChangePath()); // left behind, the next login finds nothing to do
        KeyCipher::pairA = pair.a;
        KeyCipher::pairB = pair.b;
        KeyCipher::pairText = pair.text;
        KeyCipher::keyText = next->key;
        KeyCipher::offsetText = next->offsets;
        return PasswordChange::Done;
    }

    // Put back only what was replaced, every one of them; the pair last and only over old
    // key files, so the journal still tells which set is in place.
    const bool keyBack = !keyWritten || restore(oldKey);
    if (keyBack && restore(oldPair))
        QFile::remove(pendingChangePath());
    return outcome(PasswordChange::KeysNotWritten);
}

StopFlags writeStopFlags() {
    KeyCipher::plainText = QStringLiteral("stop");
    StopFlags result;
    const platform::Result<void, KeyCipher::StopFlagStep> written = KeyCipher::writeStopFlag();
    result.keyStoreCopyWritten = written.ok();
    if (!written && written.reason() != KeyCipher::StopFlagStep::File)
        return result; // no usable pair: no text, and no empty flag anywhere
    result.line = KeyCipher::keyText;
    result.appCopyWritten =
        platform::writeFileAtomically(appStopFlagPath(),
                                      platform::toAnsi(result.line + QStringLiteral("\r\n")))
            .ok();
    return result;
}

QString appStopFlagPath() {
    return platform::appPath(QStringLiteral("\\stop.mv"));
}

} // namespace KeyFiles
