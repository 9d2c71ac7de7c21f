/*
 * Tests KeyCipher's arithmetic and its files on a fixture key drive. A pair line "aUGAb" gives a
 * multiplier and an addend. Each offset x is stored as a*x+b, the key holds x plus the character's
 * code, and the stop flag holds a*code+b for each character. The tests write hand-made pair and
 * offset files, call checkPassword, encryptPassword, writeStopFlag, makeKeyPair or readKeyPair,
 * and compare keyText and the bytes written. Each test builds its own KeyStoreFixture, which
 * resets the cipher's module state at both ends.
 */
#include "KeyStoreFixture.h"

#include "access/KeyCipher.h"
#include "platform/AnsiText.h"
#include "platform/Random.h"

#include <QRegularExpression>
#include <QtTest>

using namespace KeyCipher;

namespace {
// Returns the last line of an ANSI text file, or an empty string when the file cannot be read or
// holds no lines.
QString line(const QString& path) {
    const QStringList lines = platform::readAnsiLines(path).valueOr({});
    return lines.isEmpty() ? QString() : lines.last();
}
} // namespace

class TestKeyCipher : public QObject {
    Q_OBJECT

private slots:
    void checkRebuildsHandMadeVector() {
        // Pair 3/5; offsets 1 and 51 are stored as 3*1+5 = 8 and 3*51+5 = 158.
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        writeFileBytes(offsetsFilePath(), "8UUA158UUA\r\n");
        // The offsets come back as (8-5)/3 = 1 and (158-5)/3 = 51. Each is added to its
        // character's code, with 中 counted as 0xD6D0 - 65536 = -10544, and the numbers are joined
        // with no separator.
        QVERIFY(checkPassword(QString::fromUtf8("s中")));
        // 1 + 115 and 51 + (0xD6D0 - 65536)
        QCOMPARE(keyText, QStringLiteral("116-10493"));
        // A different pair gives fractions, never the stored integers.
        writeFileBytes(pairFilePath(), "2UGA5\r\n");
        // With a = 2 the offsets become (8-5)/2 = 1.5 and (158-5)/2 = 76.5; adding 'a' (97) and
        // 'b' (98) gives 98.5 and 174.5.
        QVERIFY(checkPassword(QStringLiteral("ab")));
        QCOMPARE(keyText, QStringLiteral("98.5174.5"));
    }

    void encryptWritesExactFiles() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        plainText = QString::fromUtf8("s中");
        QVERIFY(encryptPassword());

        // encryptPassword draws its own offsets, so the test recovers them from the file and
        // checks the key against them, not against fixed numbers.
        const QByteArray offsets = fileBytes(offsetsFilePath());
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("^(\\d+)UUA(\\d+)UUA\r\n$"))
                .match(QString::fromLatin1(offsets));
        QVERIFY2(m.hasMatch(), offsets.constData());
        QList<int> x;
        for (int i = 1; i <= 2; ++i) {
            const int n = m.captured(i).toInt();
            // Each stored number must be 3x+5 for a whole x from 1 to 51.
            QCOMPARE((n - 5) % 3, 0);
            x << (n - 5) / 3;
            QVERIFY(x.last() >= 1 && x.last() <= 51);
        }
        const QByteArray expectedKey =
            QByteArray::number(x[0] + 115) + QByteArray::number(x[1] - 10544) + "\r\n";
        QCOMPARE(fileBytes(keyFilePath()), expectedKey);
        QCOMPARE(keyText + "\r\n", QString::fromLatin1(expectedKey));
        QCOMPARE(offsetText + "\r\n", QString::fromLatin1(offsets));
    }

    void stopFlagOfStopWord() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        plainText = QStringLiteral("stop");
        QVERIFY(writeStopFlag());
        // 3*115+5, 3*116+5, 3*111+5, 3*112+5
        QCOMPARE(fileBytes(stopFlagPath()), QByteArray("350353338341\r\n"));
        // keyText holds the same line as the file, without the line end.
        QCOMPARE(keyText, QStringLiteral("350353338341"));
    }

    void roundTrips_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("one character") << QStringLiteral("a");
        QTest::newRow("chinese") << QString::fromUtf8("中文密码");
        QTest::newRow("mixed") << QString::fromUtf8("Pass 词 word!~");
        QTest::newRow("long") << QStringLiteral("x").repeated(200);
    }
    void roundTrips() {
        QFETCH(QString, password);
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        plainText = password;
        // The fixture's 1/1 pair is replaced by a fresh draw, written to the pair file as
        // pairText.
        QVERIFY(makeKeyPair());
        QVERIFY(pairA >= 1 && pairA <= 256 && pairB >= 1 && pairB <= 256);
        QCOMPARE(fileBytes(pairFilePath()), pairText.toLatin1() + "\r\n");
        QVERIFY(encryptPassword());
        const QString stored = line(keyFilePath());
        QVERIFY(QRegularExpression(QStringLiteral("^[-0-9]+$")).match(stored).hasMatch());

        // Dropping the in-memory state and finding the drive again makes the check read the pair,
        // key and offsets from disk alone.
        KeyCipher::resetState();
        QVERIFY(findKeyDrive());
        QVERIFY(checkPassword(password));
        QCOMPARE(keyText, stored);
    }

    void oneDifferentCharacterShiftsItsNumber() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("7UGA200\r\n");
        plainText = QStringLiteral("abc");
        QVERIFY(encryptPassword());
        const QStringList offsets = line(offsetsFilePath()).split(QStringLiteral("UUA"));
        // Recovers the second offset from its stored form 7x+200.
        const int x2 = (offsets[1].toInt() - 200) / 7;
        QVERIFY(checkPassword(QString::fromUtf8("a中c")));
        // Only the middle character differs, so its number is x2 plus 中's code, and the line as a
        // whole no longer matches the stored key.
        QVERIFY(keyText.contains(QString::number(x2 + 0xD6D0 - 65536)));
        QVERIFY(keyText != line(keyFilePath()));
    }

    void emptyPasswordAndLengthMismatch() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        plainText.clear();
        // An empty password still writes both files: an empty key line, and an offsets line with
        // one empty field before its separator.
        QVERIFY(encryptPassword());
        QCOMPARE(fileBytes(keyFilePath()), QByteArray("\r\n"));
        QCOMPARE(fileBytes(offsetsFilePath()), QByteArray("UUA\r\n"));
        // The stored key is empty; texts of another length must not rebuild it.
        for (const QString& typed : {QString(), QStringLiteral("ab"), QStringLiteral("abcdef")}) {
            const platform::Result<void, CheckFailure> checked = checkPassword(typed);
            // Every typed length fails with Length, the empty text included, and keyText stays
            // empty.
            QVERIFY(!checked);
            QCOMPARE(checked.reason(), CheckFailure::Length);
            QCOMPARE(keyText, QString());
        }
    }

    void pairFileReading_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        // A row gives file content, whether reading succeeds and the pair expected. The last line
        // is parsed; numbers may have a sign, a point, an exponent and surrounding white space;
        // halves round to even (2.5 to 2, 3.5 to 4). Out-of-range values, damaged text and
        // oversized files fail.
        QTest::newRow("last line wins") << QByteArray("1UGA1\r\n3UGA5\r\n") << true << 3 << 5;
        QTest::newRow("no line end") << QByteArray("12UGA34") << true << 12 << 34;
        QTest::newRow("halves round to even") << QByteArray("2.5UGA3.5\r\n") << true << 2 << 4;
        QTest::newRow("signs and spaces") << QByteArray("-7UGA 12 \r\n") << true << -7 << 12;
        QTest::newRow("tab and vertical tab") << QByteArray("\t3\vUGA5\r\n") << true << 3 << 5;
        QTest::newRow("fraction alone, point last") << QByteArray(".5UGA5.") << true << 0 << 5;
        QTest::newRow("exponents") << QByteArray("1e1UGA+2E0") << true << 10 << 2;
        QTest::newRow("lone point") << QByteArray(".UGA1") << false << 0 << 0;
        QTest::newRow("exponent without digits") << QByteArray("1eUGA1") << false << 0 << 0;
        QTest::newRow("space inside") << QByteArray("1 2UGA1") << false << 0 << 0;
        QTest::newRow("ideographic space") << QByteArray("\xa1\xa1") + "5UGA1" << false << 0 << 0;
        QTest::newRow("full-width digit") << QByteArray("\xa3\xb5UGA1") << false << 0 << 0;
        QTest::newRow("empty file") << QByteArray() << false << 0 << 0;
        QTest::newRow("empty line") << QByteArray("\r\n") << false << 0 << 0;
        QTest::newRow("no separator") << QByteArray("35\r\n") << false << 0 << 0;
        QTest::newRow("empty first number") << QByteArray("UGA5\r\n") << false << 0 << 0;
        QTest::newRow("empty second number") << QByteArray("3UGA\r\n") << false << 0 << 0;
        QTest::newRow("not numeric") << QByteArray("3UGAfive\r\n") << false << 0 << 0;
        QTest::newRow("beyond 16 bits") << QByteArray("40000UGA1\r\n") << false << 0 << 0;
        QTest::newRow("huge") << QByteArray("1e999UGA1\r\n") << false << 0 << 0;
        QTest::newRow("damaged last line") << QByteArray("3UGA5\r\nbad\r\n") << false << 0 << 0;
        QTest::newRow("oversized") << QByteArray(300 * 1024, '1') << false << 0 << 0;
    }
    void pairFileReading() {
        QFETCH(QByteArray, content);
        QFETCH(bool, ok);
        QFETCH(int, a);
        QFETCH(int, b);
        KeyStoreFixture fx;
        fx.keyDriveWithPair(content);
        // Preset to 9 so that a failed read can be seen to leave them as they were.
        pairA = 9;
        pairB = 9;
        QCOMPARE(readKeyPair(), ok);
        QCOMPARE(int(pairA), ok ? a : 9);
        QCOMPARE(int(pairB), ok ? b : 9);
        if (!ok) {
            // With the pair unreadable, every step that needs it must fail, even with a
            // well-formed offsets file, and none may fill keyText.
            writeFileBytes(offsetsFilePath(), "8UUA\r\n");
            QVERIFY(!checkPassword(QStringLiteral("a")));
            plainText = QStringLiteral("stop");
            QVERIFY(!writeStopFlag());
            QVERIFY(!encryptPassword());
            QCOMPARE(keyText, QString());
        }
    }

    void damagedOffsetsFail_data() {
        QTest::addColumn<QByteArray>("pair");
        QTest::addColumn<QByteArray>("offsets");
        // With a multiplier of 0 the offset cannot be recovered from 8 = 0*x+5, so the row fails
        // like a damaged file.
        QTest::newRow("zero multiplier") << QByteArray("0UGA5\r\n") << QByteArray("8UUA\r\n");
        QTest::newRow("missing offsets") << QByteArray("3UGA5\r\n") << QByteArray("<none>");
        QTest::newRow("empty number") << QByteArray("3UGA5\r\n") << QByteArray("UUA\r\n");
        QTest::newRow("not numeric") << QByteArray("3UGA5\r\n") << QByteArray("8xUUA\r\n");
        QTest::newRow("oversized") << QByteArray("3UGA5\r\n") << QByteArray(300 * 1024, 'U');
    }
    void damagedOffsetsFail() {
        QFETCH(QByteArray, pair);
        QFETCH(QByteArray, offsets);
        KeyStoreFixture fx;
        fx.keyDriveWithPair(pair);
        if (offsets != "<none>")
            writeFileBytes(offsetsFilePath(), offsets);
        const platform::Result<void, CheckFailure> checked = checkPassword(QStringLiteral("a"));
        QVERIFY(!checked);
        QCOMPARE(checked.reason(), CheckFailure::Files);
        QCOMPARE(keyText, QString());
    }

    void offsetsSplitOverLinesAreJoined() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        writeFileBytes(offsetsFilePath(), "8UU\r\nA158UUA\r\n");
        // The two lines are joined into "8UUA158UUA", giving offsets 1 and 51; adding 'a' (97) and
        // 'b' (98) gives 98 and 149.
        QVERIFY(checkPassword(QStringLiteral("ab")));
        QCOMPARE(keyText, QStringLiteral("98149"));
    }

    void overflowFailsInsteadOfWrapping() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("300UGA30000\r\n");
        plainText = QStringLiteral("stop");
        // With a = 300 and b = 30000, 's' alone gives 300*115 + 30000 = 64500, which is refused
        // rather than wrapped, so no flag file appears.
        QVERIFY(!writeStopFlag());
        QCOMPARE(keyText, QString());
        QVERIFY(!QFile::exists(stopFlagPath()));
        const platform::Result<void, EncryptStep> unpaired = encryptPassword();
        QVERIFY(!unpaired);
        // encryptPassword reports the failure at its Pair step and creates no key file.
        QCOMPARE(unpaired.reason(), EncryptStep::Pair);
        QVERIFY(!QFile::exists(keyFilePath()));
    }

    void unwritableFilesFailAndKeepOldContent() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("3UGA5\r\n");
        // A folder in the place of a file cannot be replaced, whoever runs the test.
        QVERIFY(QDir().mkpath(keyFilePath()));
        plainText = QStringLiteral("pw");
        const platform::Result<void, EncryptStep> unwritten = encryptPassword();
        QVERIFY(!unwritten);
        // The offsets file is not written once the key file has failed.
        QCOMPARE(unwritten.reason(), EncryptStep::KeyFile);
        QVERIFY(!QFile::exists(offsetsFilePath()));

        QVERIFY(QDir().mkpath(stopFlagPath()));

        plainText = QStringLiteral("stop");
        const platform::Result<void, StopFlagStep> stopped = writeStopFlag();
        QVERIFY(!stopped);
        QCOMPARE(stopped.reason(), StopFlagStep::File);
        // The flag line is computed before the write fails, so keyText still holds it: 3*115+5 =
        // 350, then the same for t, o and p.
        QCOMPARE(keyText, QStringLiteral("350353338341"));

        // Pair file replaced by a folder: the drawn pair is not kept.
        QVERIFY(QFile::remove(pairFilePath()));
        QVERIFY(QDir().mkpath(pairFilePath()));
        pairA = 3;
        pairB = 5;
        pairText = QStringLiteral("3UGA5");
        // A failed pair write leaves pairA and pairText at their earlier values.
        QVERIFY(!makeKeyPair());
        QCOMPARE(int(pairA), 3);
        QCOMPARE(pairText, QStringLiteral("3UGA5"));
    }

    void drawsAreInRangeAndVaried() {
        KeyStoreFixture fx;
        fx.keyDriveWithPair("1UGA1\r\n");
        QSet<int> seen;
        for (int i = 0; i < 100; ++i) {
            QVERIFY(makeKeyPair());
            QVERIFY(pairA >= 1 && pairA <= 256 && pairB >= 1 && pairB <= 256);
            seen << pairA;
        }
        // More than 50 distinct multipliers among 100 draws shows that the draws vary; it says
        // nothing about their distribution.
        QVERIFY(seen.size() > 50);
    }
};

QTEST_GUILESS_MAIN(TestKeyCipher)
#include "test_keycipher.moc"
