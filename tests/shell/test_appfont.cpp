#include "shell/ui/AppFont.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>
#include <QTemporaryDir>
#include <QtTest>

// The windows are laid out for Tahoma; on a system without it the program loads the free
// copy that lives outside fontconfig's folders, so texts keep the widths they were made for.
class TestAppFont : public QObject {
    Q_OBJECT

    const QString wineFonts = QStringLiteral("/usr/share/wine/fonts");

private slots:
    void initTestCase() {
        if (QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
            QSKIP("this system has Tahoma of its own");
        if (!QFileInfo::exists(wineFonts + QStringLiteral("/tahoma.ttf")))
            QSKIP("fonts-wine is not installed (scripts/setup installs it)");
    }

    // Runs first: a folder without the files leaves the family missing, and says so.
    void aFolderWithoutTheFontsIsReported() {
        QTemporaryDir empty;
        QVERIFY(!ensureDesignFont(empty.path()));
        QVERIFY(!QFontDatabase::hasFamily(QStringLiteral("Tahoma")));
    }

    void loadedFaceIsWhatTextIsDrawnWith() {
        QVERIFY(ensureDesignFont(wineFonts));
        for (const bool bold : {false, true}) {
            QFont font(QStringLiteral("Tahoma"));
            font.setPixelSize(12);
            font.setBold(bold);
            QCOMPARE(QFontInfo(font).family(), QStringLiteral("Tahoma"));
            QCOMPARE(QFontInfo(font).bold(), bold);

            // Widths come from the file's own glyphs, not from a fallback face.
            const QString file = wineFonts + (bold ? QStringLiteral("/tahomabd.ttf")
                                                   : QStringLiteral("/tahoma.ttf"));
            const QRawFont raw(file, 12);
            QVERIFY(raw.isValid());
            const QString text = QStringLiteral("Orvalin 2.0.74 Wxyz");
            qreal expected = 0;
            for (const QPointF& advance :
                 raw.advancesForGlyphIndexes(raw.glyphIndexesForString(text)))
                expected += advance.x();
            QCOMPARE(QFontMetrics(font).horizontalAdvance(text), qRound(expected));
        }
    }
};

QTEST_MAIN(TestAppFont)
#include "test_appfont.moc"
