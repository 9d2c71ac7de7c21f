/*
 * Tests signify public key parsing and signature checking against keys and signatures made by the
 * SignifyKeys helper. Two key pairs are built once per class, and initTestCase stops everything if
 * either failed. The key rows show that only the bare base64 key line is accepted. The verify rows
 * pair a signature file with content and a substring that the failure message must contain.
 */
#include "platform/Signify.h"
#include "support/SignifyKeys.h"

#include <QtTest>

// Signatures and keys exactly as signify-openbsd writes them, and the ways a signature file
// can differ from one: only the signature of these bytes by this key passes.
class TestSignify : public QObject {
    Q_OBJECT

    SignifyKeys keys;
    // A second pair, whose signatures must be refused under the first key.
    SignifyKeys otherKeys;
    // The length is given explicitly so that the embedded zero byte does not end the array.
    const QByteArray message = QByteArray("a program\x00\xff with any bytes", 27);

private slots:
    void initTestCase() {
        QVERIFY2(keys.isValid(), qPrintable(keys.error()));
        QVERIFY2(otherKeys.isValid(), qPrintable(otherKeys.error()));
    }

    void keyLine_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("valid");
        const QByteArray good = keys.publicKeyLine();
        QTest::newRow("as written") << good << true;
        // Whitespace around the line is allowed.
        QTest::newRow("spaces around") << " " + good + "\t" << true;
        // The key file's comment line is not accepted: only the key line itself is.
        QTest::newRow("whole key file") << "untrusted comment: signify public key\n" + good + "\n"
                                        << false;
        QTest::newRow("cut short") << good.chopped(4) << false;
        QTest::newRow("character outside base64") << good.left(10) + "*" + good.mid(11) << false;
        // The same byte length as a public key, but with a two-byte algorithm tag other than
        // signify's.
        QTest::newRow("another algorithm")
            << QByteArray("XX" + QByteArray(40, 'k')).toBase64() << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void keyLine() {
        QFETCH(QByteArray, line);
        QFETCH(bool, valid);
        QCOMPARE(platform::parseSignifyKey(line).has_value(), valid);
    }

    void verify_data() {
        QTest::addColumn<QByteArray>("signature");
        QTest::addColumn<QByteArray>("content");
        // The empty string is contained in every message, so valid rows pass the message check
        // trivially.
        QTest::addColumn<QString>("failure"); // part of the reason; empty: valid

        const QByteArray good = keys.sign(message);
        // The start of the base64 line that follows the comment line.
        const qsizetype lineStart = good.indexOf('\n') + 1;
        QByteArray flipped = good;
        // Base64 character 60 decodes into byte 45. After the 2-byte algorithm tag and 8-byte key
        // number, that byte lies inside the 64-byte signature, so the key still matches and only
        // the check fails. Choosing 'B' when the byte is 'A' guarantees a change.
        flipped[lineStart + 60] = flipped[lineStart + 60] == 'A' ? 'B' : 'A';
        const QString notSignify = QStringLiteral("not a signify signature");
        QTest::newRow("good") << good << message << QString();
        // Signing empty content must also work.
        QTest::newRow("empty file, good") << keys.sign({}) << QByteArray() << QString();
        QTest::newRow("another file") << good << message + "!"
                                      << "does not match";
        QTest::newRow("one signature byte changed") << flipped << message << "does not match";
        QTest::newRow("other key") << otherKeys.sign(message) << message << "expected key";
        QTest::newRow("truncated") << good.chopped(10) << message << notSignify;
        // A signature file must end with a line feed.
        QTest::newRow("no line feed at the end") << good.chopped(1) << message << notSignify;
        QTest::newRow("something after it") << good + "x\n" << message << notSignify;
        QTest::newRow("CR LF line ends")
            << QByteArray(good).replace("\n", "\r\n") << message << notSignify;
        QTest::newRow("no comment line") << good.mid(lineStart) << message << notSignify;
        QTest::newRow("padding dropped")
            << QByteArray(good).replace("=\n", "\n") << message << notSignify;
        QTest::newRow("error page")
            << QByteArray("<html><body>404</body></html>\n") << message << notSignify;
    }
    void verify() {
        QFETCH(QByteArray, signature);
        QFETCH(QByteArray, content);
        QFETCH(QString, failure);
        // Every row is checked against the first key's public line, parsed anew.
        const std::optional<platform::SignifyKey> key =
            platform::parseSignifyKey(keys.publicKeyLine());
        QVERIFY(key);
        const platform::Result<> verdict = platform::verifySignify(*key, signature, content);
        QCOMPARE(verdict.ok(), failure.isEmpty());
        QVERIFY2(verdict.message().contains(failure), qPrintable(verdict.message()));
    }
};

QTEST_GUILESS_MAIN(TestSignify)
#include "test_signify.moc"
