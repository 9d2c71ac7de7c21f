#include "shell/ui/Artwork.h"
#include "shell/ui/WindowRegistry.h"
#include "update/ui/DownloadNotification.h"

#include <QApplication>
#include <QtTest>

// On a screen of twice the density the windows show the pictures drawn at twice the size, not
// the ordinary ones enlarged.
class TestHiDpi : public QObject {
    Q_OBJECT

    static QStringList designPictures() {
        return QDir(QStringLiteral(":/artwork"))
            .entryList({QStringLiteral("*.png")}, QDir::Files)
            .filter(QRegularExpression(QStringLiteral("^[^@]+\\.png$")));
    }

    // The largest difference of one colour channel between two images of one size.
    static int largestDifference(const QImage& a, const QImage& b) {
        int largest = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x) {
                const QRgb p = a.pixel(x, y);
                const QRgb q = b.pixel(x, y);
                largest =
                    std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                              std::abs(qBlue(p) - qBlue(q))});
            }
        return largest;
    }

private slots:
    void initTestCase() { QCOMPARE(qApp->devicePixelRatio(), 2.0); }

    // Every built-in picture has its large variant: twice the pixels, the same size in the
    // windows' units, and more detail than the ordinary picture enlarged.
    void everyPictureHasItsLargeVariant() {
        const QStringList names = designPictures();
        QVERIFY(names.size() >= 10);
        for (const QString& name : names) {
            const QPixmap ordinary = artworkPicture(name, 1);
            const QPixmap large = artworkPicture(name, 2);
            QVERIFY2(!ordinary.isNull(), qPrintable(name));
            QCOMPARE(large.devicePixelRatio(), 2.0);
            QCOMPARE(large.size(), ordinary.size() * 2);
            QCOMPARE(large.deviceIndependentSize(), QSizeF(ordinary.size()));
            const QImage enlarged = ordinary.toImage()
                                        .scaled(large.size())
                                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QVERIFY2(enlarged !=
                         large.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                     qPrintable(name));
        }
    }

    // The notification as painted at scale 2 holds the large picture's own pixels where no
    // text lies (its check mark in the title strip).
    void windowsPaintTheLargePictures() {
        showDownloadNotification(QStringLiteral("甲"));
        DownloadNotification& n = WindowRegistry::get<DownloadNotification>();
        n.unrollTimer->stop();
        while (n.visibleTop() > 0)
            n.onUnrollTick();
        const QImage painted = n.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(painted.size(), QSize(240, 224));
        const QRect mark(192, 20, 32, 32); // the check mark, in pixels at scale 2
        const QImage large = QImage(QStringLiteral(":/artwork/notification@2x.png"))
                                 .convertToFormat(QImage::Format_RGB32);
        const QImage enlarged = QImage(QStringLiteral(":/artwork/notification.png"))
                                    .scaled(240, 224)
                                    .convertToFormat(QImage::Format_RGB32);
        QVERIFY(largestDifference(painted.copy(mark), large.copy(mark)) <= 2);
        QVERIFY(largestDifference(painted.copy(mark), enlarged.copy(mark)) > 40);
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }
};

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestHiDpi test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_hidpi.moc"
