/*
 * Checks that a platform::AnsiDecoder, called on a byte array, gives the same QString as
 * platform::fromAnsi for each data row. The rows cover empty input, control bytes, Chinese text
 * turned into bytes by toAnsi, every pair whose lead byte is 0x80 or above, and pairs that are cut
 * short or broken up.
 */
#include "platform/AnsiDecoder.h"
#include "platform/AnsiText.h"

#include <QtTest>

// The table decoder must give exactly what the GBK converter gives, for every input.
class TestAnsiDecoder : public QObject {
    Q_OBJECT

private slots:
    void sameAsTheConverter_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ASCII with controls") << QByteArray("a\tb\nc \\ ~\x01\x7f");
        QTest::newRow("Chinese") << platform::toAnsi(QStringLiteral("拦截 赌博网站 http://x/ 。"));
        QByteArray everyPair;
        // Trail bytes run from 0x30 through 0xff. A space follows each pair, so a trail byte that
        // is not taken up as one can never join the next lead byte.
        for (int lead = 0x80; lead <= 0xff; ++lead)
            for (int trail = 0x30; trail <= 0xff; ++trail)
                everyPair += char(lead), everyPair += char(trail), everyPair += ' ';
        QTest::newRow("every double-byte pair") << everyPair;
        QTest::newRow("lead byte at the end") << QByteArray("abc\xb8");
        QTest::newRow("lead byte before ASCII") << QByteArray("\xb8\x0d\xb8 x");
        QTest::newRow("bytes 0x80 and 0xff") << QByteArray("\x80 \xff");
    }
    void sameAsTheConverter() {
        QFETCH(QByteArray, bytes);
        const platform::AnsiDecoder decode;
        QCOMPARE(decode(bytes), platform::fromAnsi(bytes));
    }
};

QTEST_GUILESS_MAIN(TestAnsiDecoder)
#include "test_ansidecoder.moc"
