/*
 * Checks `Skin` and the labels it styles. `load` reads a `.skn` style sheet and returns false for
 * unbalanced, unterminated, binary, empty or missing files. On success it rewrites each relative
 * `url()` into a double-quoted path under the skin file's folder. `apply` sets the sheet on a
 * widget only after a successful load. The last tests check that `SkinLabel` and the notice body
 * show markup-like text as plain characters.
 */
#include "shell/ui/NoticePopup.h"
#include "shell/ui/Skin.h"
#include "shell/ui/WindowRegistry.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

class TestSkin : public QObject {
    Q_OBJECT
private:
    // Writes `content` as `Main.skn` in `dir` and returns its path; `dir` must outlive the load.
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
        // The shipped skin is found under the source folder named by an environment variable.
        QVERIFY(skin.load(QString::fromUtf8(qgetenv("ORVALIN_SOURCE_DIR")) +
                          QStringLiteral("/assets/Main.skn")));
        QWidget window;
        QVERIFY(skin.apply(&window));
        QVERIFY(window.styleSheet().contains(QStringLiteral("QPushButton")));
    }

    void imagesResolveAgainstTheSkinFolder_data() {
        // In the expected sheet, DIR stands for the skin's folder.
        QTest::addColumn<QByteArray>("sheet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("bare") << QByteArray("QWidget { background-image: url(imgs/back.png); }")
                              << "QWidget { background-image: url(\"DIR/imgs/back.png\"); }";
        // Blanks and single quotes around the reference are dropped, and the path is written back
        // in double quotes.
        QTest::newRow("quoted, blanks inside") << QByteArray("a { b: url( 'imgs/my back.png'\t) }")
                                               << "a { b: url(\"DIR/imgs/my back.png\") }";
        // Absolute and resource paths are not moved, but they too come back double-quoted.
        QTest::newRow("absolute and resource paths stay")
            << QByteArray("a { b: url(\"/srv/x.png\"); c: url(:/artwork/y.png) }")
            << "a { b: url(\"/srv/x.png\"); c: url(\":/artwork/y.png\") }";
        QTest::newRow("several") << QByteArray("a{b:url(p.png)}c{d:url(\"q.png\")}")
                                 << "a{b:url(\"DIR/p.png\")}c{d:url(\"DIR/q.png\")}";
        // An empty `url()` is left as written while its neighbours are still rewritten.
        QTest::newRow("empty reference stays") << QByteArray("a { b: url(); c: url(r.png) }")
                                               << "a { b: url(); c: url(\"DIR/r.png\") }";
    }
    void imagesResolveAgainstTheSkinFolder() {
        QFETCH(QByteArray, sheet);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        Skin skin;
        QVERIFY(skin.load(write(dir, sheet)));
        // `DIR` in the expected sheet is replaced by the temporary folder's path before comparing.
        QCOMPARE(skin.styleSheet(), QString(expected).replace(QStringLiteral("DIR"), dir.path()));
    }

    void brokenOrMissingSkinLeavesPlainWindow_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("unbalanced brace") << QByteArray("QWidget { color: red; ");
        QTest::newRow("stray close") << QByteArray("} QWidget { color: red; }");
        QTest::newRow("open comment") << QByteArray("QWidget { color: red; } /* ...");
        // The length of 10 is given explicitly because the embedded zero byte would otherwise end
        // the literal after two bytes.
        QTest::newRow("binary") << QByteArray("\xff\xfe\x00\x01garbage", 10);
    }
    void brokenOrMissingSkinLeavesPlainWindow() {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        Skin skin;
        QVERIFY(!skin.load(write(dir, content)));
        QWidget window;
        // After a failed load, `apply` returns false and leaves the widget's sheet empty.
        QVERIFY(!skin.apply(&window));
        QCOMPARE(window.styleSheet(), QString());
        QVERIFY(!skin.load(dir.filePath(QStringLiteral("missing.skn"))));
    }

    void skinLabelTextReadsBack() {
        SkinLabel label(QStringLiteral("..."));
        QCOMPARE(label.text(), QStringLiteral("..."));
        label.setText(QStringLiteral("监控正常"));
        QCOMPARE(label.text(), QStringLiteral("监控正常"));
    }

    // A status line or a notice that looks like markup is still shown character by character.
    void labelsShowMarkupVerbatim_data() {
        QTest::addColumn<QString>("which");
        QTest::newRow("skinned label") << "skin";
        QTest::newRow("notice body") << "notice";
    }
    void labelsShowMarkupVerbatim() {
        QFETCH(QString, which);
        // The text holds tags, an entity, and a bare `<`, all of which rich text would interpret.
        const QString text = QStringLiteral("<b>新词库</b> &amp; <i>1 < 2</i>");
        SkinLabel skinLabel;
        QLabel* label = &skinLabel;
        if (which == QLatin1String("notice"))
            label = WindowRegistry::get<NoticePopup>().bodyLabel;
        label->resize(260, 40);
        label->setText(text);
        // The twin copies everything that affects drawing except the text format, which is forced
        // to plain, so equal images mean the label drew the text literally.
        QLabel twin(text);
        twin.setTextFormat(Qt::PlainText);
        twin.setWordWrap(label->wordWrap());
        twin.setAlignment(label->alignment());
        twin.setFont(label->font());
        twin.setPalette(label->palette());
        twin.setStyleSheet(label->styleSheet());
        twin.resize(label->size());
        QCOMPARE(label->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 twin.grab().toImage().convertToFormat(QImage::Format_RGB32));
        WindowRegistry::unloadAll();
        WindowRegistry::flushUnloaded();
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
