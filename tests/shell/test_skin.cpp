#include "shell/Skin.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestSkin : public QObject {
    Q_OBJECT
private:
    static QString write(const QTemporaryDir& dir, const QByteArray& content) {
        const QString path = dir.filePath(QStringLiteral("Main.skn"));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

private slots:
    void shippedSkinLoadsAndApplies() {
        Skin skin;
        QVERIFY(skin.LoadSkin(QString::fromUtf8(qgetenv("ORVALIN_SOURCE_DIR")) +
                              QStringLiteral("/assets/Main.skn")));
        QWidget window;
        QVERIFY(skin.ApplySkin(&window));
        QVERIFY(window.styleSheet().contains(QStringLiteral("QPushButton")));
    }

    void imagesResolveAgainstTheSkinFolder() {
        QTemporaryDir dir;
        Skin skin;
        QVERIFY(skin.LoadSkin(write(dir, "QWidget { background-image: url(imgs/back.png); }")));
        QVERIFY(skin.styleSheet().contains(dir.path() + QStringLiteral("/imgs/back.png")));
    }

    void brokenOrMissingSkinLeavesPlainWindow_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unbalanced brace") << QByteArray("QWidget { color: red; ");
        QTest::newRow("stray close") << QByteArray("} QWidget { color: red; }");
        QTest::newRow("open comment") << QByteArray("QWidget { color: red; } /* ...");
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01garbage", 10);
    }
    void brokenOrMissingSkinLeavesPlainWindow() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        Skin skin;
        QVERIFY(!skin.LoadSkin(write(dir, content)));
        QWidget window;
        QVERIFY(!skin.ApplySkin(&window));
        QCOMPARE(window.styleSheet(), QString());
        QVERIFY(!skin.LoadSkin(dir.filePath(QStringLiteral("missing.skn"))));
    }

    void skinLabelTextReadsBack() {
        SkinLabel label(QStringLiteral("..."));
        QCOMPARE(label.text(), QStringLiteral("..."));
        label.setText(QStringLiteral("监控正常"));
        QCOMPARE(label.text(), QStringLiteral("监控正常"));
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
