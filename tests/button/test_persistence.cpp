/*
 * Checks saving and loading of button properties. A model writes into a ButtonPropertyBag keyed by
 * property name. ButtonPropertyFile holds one bag per named control and saves or loads them as a
 * JSON file, and readProperties fills a model back from a bag, using read defaults for missing
 * keys. The helpers take a model through a real file in a temporary directory. The tests check
 * which keys are written, that values survive, that damaged files are refused without changing the
 * store, and that the built-in main window store loads.
 */
#include "button/ButtonColors.h"
#include "button/ButtonModel.h"
#include "button/ButtonProperties.h"
#include "button/ButtonPropertiesMainWindow.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace mx;

namespace {

// Saves one control to a file and loads it into a fresh model.
ButtonModel roundTrip(const ButtonModel& source, const QString& path) {
    // The model is saved under mxbutton1 and read back under the same name; qFatal ends the whole
    // run if saving or loading fails.
    ButtonPropertyFile file;
    source.writeProperties(file.control(QStringLiteral("mxbutton1")));
    QString error;
    if (!file.save(path, &error))
        qFatal("save failed: %s", qPrintable(error));
    ButtonPropertyFile loaded;
    if (!loaded.load(path, &error))
        qFatal("load failed: %s", qPrintable(error));
    ButtonModel target;
    target.readProperties(loaded.bag(QStringLiteral("mxbutton1")));
    return target;
}

// Keys come back in the order the model wrote them, and tests compare that order.
QStringList writtenKeys(const ButtonModel& model) {
    ButtonPropertyBag bag;
    model.writeProperties(bag);
    return bag.keys();
}

} // namespace

class TestPersistence : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test; one temporary directory serves all tests, and files of the same name
    // are overwritten.
    void init() { QVERIFY(m_dir.isValid()); }
    void defaultsAreNotWritten();
    void newControlWritesEffects();
    void missingKeysReadDefaults();
    void captionsSurvive_data();
    void captionsSurvive();
    void everyPropertySurvives();
    void handPointerWithoutHandCursor();
    void damagedFilesAreRefused_data();
    void damagedFilesAreRefused();
    void saveFailureKeepsOldFile();
    void mainWindowInstances();

private:
    QString path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }
    QTemporaryDir m_dir;
};

void TestPersistence::defaultsAreNotWritten() {
    // A control at its read defaults stores only the caption effects, which have no
    // comparable default.
    const ButtonModel model;
    QCOMPARE(writtenKeys(model), QStringList{"CaptionEffects"});
}

void TestPersistence::newControlWritesEffects() {
    ButtonModel model;
    model.initNew(QStringLiteral("mxbutton1"));
    const QStringList keys = writtenKeys(model);
    // Written in the fixed order; effects 0 differ from the read defaults 1 and 2. The hover
    // colour 0 is the button-text black, its default, and is left out.
    QCOMPARE(keys,
             (QStringList{"ButtonStyle", "Font", "BackColor", "Caption", "PictureEffectOnOver",
                          "PictureEffectOnDown", "CaptionEffects", "TooltipBackColor"}));
    // The effects stored as None must come back as None, not as the read defaults Brighten and
    // Darken.
    const ButtonModel loaded = roundTrip(model, path("new.json"));
    QCOMPARE(loaded.pictureEffectOnOver(), PictureEffect::None);
    QCOMPARE(loaded.pictureEffectOnDown(), PictureEffect::None);
    QCOMPARE(loaded.backColor(), quint32(0));
    QCOMPARE(loaded.caption(), QStringLiteral("mxbutton1"));
}

void TestPersistence::missingKeysReadDefaults() {
    ButtonModel model;
    model.initNew(QStringLiteral("x")); // move away from the defaults first
    // With an empty bag every property falls back to its read default, overwriting what initNew
    // set.
    model.readProperties(ButtonPropertyBag());
    QCOMPARE(model.buttonStyle(), ButtonStyle::Flat);
    QCOMPARE(model.caption(), QStringLiteral("mxbutton"));
    QCOMPARE(model.pictureEffectOnOver(), PictureEffect::Brighten);
    QCOMPARE(model.pictureEffectOnDown(), PictureEffect::Darken);
    QCOMPARE(model.foreColor(), translateColor(SysButtonText));
    QCOMPARE(model.foreColorHover(), translateColor(SysButtonText));
    QCOMPARE(model.backColor(), translateColor(SysButtonFace));
    QCOMPARE(model.tooltipBackColor(), translateColor(SysInfoBackground));
    // With no Font key, the font is the ambient font.
    QCOMPARE(model.font(), model.ambientFont);
    QCOMPARE(model.useMaskColor(), true);
    QCOMPARE(model.maskColor(), quint32(0xE0E0E0));
    QCOMPARE(int(model.pictureOpacity()), 255);
    QVERIFY(model.pictureNormal().isNull());
}

void TestPersistence::captionsSurvive_data() {
    QTest::addColumn<QString>("caption");
    // An empty caption must survive as empty rather than become the read default "mxbutton"; the
    // next row uses that default itself.
    QTest::newRow("empty") << QString("");
    QTest::newRow("read default") << "mxbutton";
    QTest::newRow("display name") << "mxbutton1";
    QTest::newRow("chinese") << QString::fromUtf8("不良信息防护");
    QTest::newRow("chinese with key") << QString::fromUtf8("建议&&投诉(&C)");
    QTest::newRow("ampersands") << "&&";
    // Leading, inner and trailing spaces and the CR LF pair must come back unchanged.
    QTest::newRow("spaces kept") << "  two  lines\r\nhere ";
}

void TestPersistence::captionsSurvive() {
    QFETCH(QString, caption);
    ButtonModel model;
    model.initNew(QStringLiteral("mxbutton1"));
    model.setCaption(caption);
    QCOMPARE(roundTrip(model, path("caption.json")).caption(), caption);
}

void TestPersistence::everyPropertySurvives() {
    ButtonModel model;
    model.setButtonStyle(ButtonStyle::WarmGlow);
    model.setColorScheme(ColorScheme::Olive);
    model.setCaptionAlign(CaptionAlign::Right);
    model.setCaptionEffects(CaptionEffects(77)); // out of range values are kept
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    model.setFont(font);
    model.setForeColor(SysButtonText); // a system colour, stored above 0x7FFFFFFF
    model.setForeColorHover(0x0000FF);
    model.setEnabled(false);
    model.setMode(Mode::Option);
    // Option mode is set before the value, so the true value is stored.
    model.setValue(true);
    model.setShowFocusRect(true);
    model.setMousePointer(11);
    model.setHandPointer(true);
    // A partly transparent image checks that the alpha channel survives the file.
    QImage alpha(5, 7, QImage::Format_ARGB32);
    alpha.fill(qRgba(10, 20, 30, 40));
    model.setPictureNormal(alpha);
    QImage opaque(6, 6, QImage::Format_RGB32);
    opaque.fill(qRgb(200, 100, 50));
    model.setPictureHot(opaque);
    // The down picture is mirrored, so it differs from the hot one.
    model.setPictureDown(opaque.mirrored());
    model.setPictureAlign(PictureAlign::BelowCaption);
    model.setPictureShadow(true);
    model.setPictureEffectOnOver(PictureEffect::Darken);
    model.setPictureEffectOnDown(PictureEffect::None);
    model.setPicturePushOnHover(true);
    model.setPictureOpacity(0);
    model.setPictureOpacityOnOver(128);
    model.setDisabledPictureMode(DisabledPictureMode::Greyed);
    model.setUseMaskColor(false);
    model.setMaskColor(0xFF00FF);
    model.setDropDownSymbol(54);
    model.setDropDownSeparator(true);
    model.setToolTip(QString::fromUtf8("提示"));
    model.setTooltipTitle(QStringLiteral("Title"));
    model.setToolTipIcon(ToolTipIcon::Error);
    model.setToolTipType(ToolTipType::Balloon);
    model.setTooltipBackColor(0x80000005);
    model.setRightToLeft(true);
    // The back colour is written last; after this the scheme is expected to read Custom, even
    // though Olive was set earlier.
    model.setBackColor(0x010203);

    const ButtonModel loaded = roundTrip(model, path("all.json"));
    ButtonPropertyBag before, after;
    model.writeProperties(before);
    loaded.writeProperties(after);
    // The loaded model must write the same keys in the same order, and then each value is compared
    // with sameValue.
    QCOMPARE(after.keys(), before.keys());
    for (const auto& entry : before.entries()) {
        QVERIFY2(ButtonPropertyBag::sameValue(after.readProperty(entry.key), entry.value),
                 qPrintable(entry.key));
    }
    // Spot checks of what the generic comparison could hide.
    QCOMPARE(loaded.pictureNormal().hasAlphaChannel(), true);
    QCOMPARE(loaded.pictureNormal().pixel(2, 3), alpha.pixel(2, 3));
    QCOMPARE(loaded.foreColor(), quint32(SysButtonText));
    QCOMPARE(int(loaded.captionEffects()), 77);
    // Only setRightToLeft was called, yet the loaded tooltip is right to left.
    QCOMPARE(loaded.tooltipRightToLeft(), true);
    QCOMPARE(loaded.colorScheme(), ColorScheme::Custom);
    QCOMPARE(loaded.font().bold(), true);
    QCOMPARE(loaded.font().pointSizeF(), 8.25);
}

void TestPersistence::handPointerWithoutHandCursor() {
    ButtonPropertyBag bag;
    // A bag holding just HandPointer=true.
    bag.writeProperty(QStringLiteral("HandPointer"), true);
    ButtonModel model;
    // When the hand cursor is unavailable, reading drops the hand pointer and no hand cursor is
    // taken.
    model.handCursorAvailable = false;
    model.readProperties(bag);
    QCOMPARE(model.handPointer(), false);
    QCOMPARE(model.handCursor, false);

    ButtonModel withHand;
    // A default model reads the same bag with the hand on, so handCursorAvailable starts true.
    withHand.readProperties(bag);
    QCOMPARE(withHand.handPointer(), true);
    QCOMPARE(withHand.handCursor, true);
}

void TestPersistence::damagedFilesAreRefused_data() {
    QTest::addColumn<QByteArray>("content");
    // A valid file prefix; each row below breaks one thing after it or replaces it.
    const QByteArray head = R"({"format":"orvalin-button-properties","version":1,"controls":[)";
    QTest::newRow("not json") << QByteArray("ButtonStyle=12\n");
    QTest::newRow("truncated") << head + R"({"name":"mxbutton1","properties":[{"key":"Capt)";
    QTest::newRow("other format") << QByteArray(R"({"format":"x","version":1,"controls":[]})");
    QTest::newRow("future version")
        << QByteArray(R"({"format":"orvalin-button-properties","version":2,"controls":[]})");
    QTest::newRow("unknown type")
        << head + R"({"name":"b","properties":[{"key":"Caption","type":"blob","value":1}]}]})";
    // 4294967296 is 2^32, one past what any 32-bit integer holds.
    QTest::newRow("i32 out of range")
        << head + R"({"name":"b","properties":[{"key":"Mode","type":"i32","value":4294967296}]}]})";
    QTest::newRow("fraction")
        << head + R"({"name":"b","properties":[{"key":"Mode","type":"i32","value":1.5}]}]})";
    QTest::newRow("bad picture")
        << head +
               R"({"name":"b","properties":[{"key":"PictureNormal","type":"picture","value":"AAAA"}]}]})";
    QTest::newRow("string as flag")
        << head + R"({"name":"b","properties":[{"key":"Value","type":"bool","value":"yes"}]}]})";
}

void TestPersistence::damagedFilesAreRefused() {
    QFETCH(QByteArray, content);
    const QString file = path("damaged.json");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
    f.close();

    // The store starts from the built-in contents; a failed load must leave its names unchanged,
    // so loading is all or nothing.
    ButtonPropertyFile store = mainWindowButtonProperties();
    const QStringList before = store.names();
    QString error;
    QVERIFY(!store.load(file, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(store.names(), before); // the store is left as it was
}

void TestPersistence::saveFailureKeepsOldFile() {
    const QString file = path("kept.json");
    ButtonPropertyFile store;
    store.control(QStringLiteral("mxbutton1"))
        .writeProperty(QStringLiteral("Caption"), QStringLiteral("old"));
    QVERIFY(store.save(file));

    QString error;
    // Saving into a folder that does not exist fails with a message.
    QVERIFY(!store.save(path("missing-folder/x.json"), &error));
    QVERIFY(!error.isEmpty());

    ButtonPropertyFile loaded;
    // The file saved first still loads with its old caption after the failed save elsewhere.
    QVERIFY(loaded.load(file));
    QCOMPARE(loaded.bag(QStringLiteral("mxbutton1")).readProperty(QStringLiteral("Caption")),
             QVariant(QStringLiteral("old")));
}

void TestPersistence::mainWindowInstances() {
    // The built-in store, written out and read back, gives each button the stored values
    // and leaves everything else at its read default.
    QVERIFY(mainWindowButtonProperties().save(path("form1.json")));
    ButtonPropertyFile store;
    QVERIFY(store.load(path("form1.json")));
    // All three controls are present, in this order.
    QCOMPARE(store.names(), (QStringList{"mxbutton1", "mxbutton2", "mxbutton3"}));

    const int extents[] = {3625, 3545, 3545};
    for (int i = 0; i < 3; ++i) {
        const ButtonPropertyBag bag = store.bag(store.names()[i]);
        // The extents are raw bag entries read directly, not model properties; only the first
        // control's width differs.
        QCOMPARE(bag.readProperty(QStringLiteral("_extentx")).toInt(), extents[i]);
        QCOMPARE(bag.readProperty(QStringLiteral("_extenty")).toInt(), 3836);
        ButtonModel m;
        m.readProperties(bag);
        QCOMPARE(m.buttonStyle(), ButtonStyle::HoverFlat);
        QCOMPARE(m.caption(), QString(""));
        QCOMPARE(m.font().family(), QStringLiteral("Tahoma"));
        QCOMPARE(m.font().pointSizeF(), 8.25);
        QCOMPARE(m.font().weight(), QFont::Normal);
        QCOMPARE(m.pictureEffectOnOver(), PictureEffect::None);
        QCOMPARE(m.pictureEffectOnDown(), PictureEffect::None);
        QCOMPARE(m.captionEffects(), CaptionEffects::None);
        QCOMPARE(m.tooltipBackColor(), quint32(0));
        // The first control's normal picture is one row taller than the others.
        const QSize normal = i == 0 ? QSize(134, 147) : QSize(134, 146);
        QCOMPARE(m.pictureNormal().size(), normal);
        QCOMPARE(m.pictureHot().size(), QSize(134, 146));
        QCOMPARE(m.pictureDown().size(), QSize(134, 146));
        QVERIFY(!m.pictureNormal().hasAlphaChannel());
        // The normal and hot pictures differ, so each key is loaded into its own slot.
        QVERIFY(m.pictureNormal() != m.pictureHot());
        // Read defaults.
        QCOMPARE(m.mode(), Mode::Command);
        QCOMPARE(m.pictureAlign(), PictureAlign::LeftOfCaption);
        QCOMPARE(m.captionAlign(), CaptionAlign::Center);
        QCOMPARE(m.useMaskColor(), true);
        QCOMPARE(m.maskColor(), quint32(0xE0E0E0));
        QCOMPARE(int(m.pictureOpacity()), 255);
        QCOMPARE(m.showFocusRect(), false);
        QCOMPARE(m.backColor(), translateColor(SysButtonFace));
        // The picture's backdrop is the mask colour, so the face shows around the tile.
        QCOMPARE(m.pictureNormal().pixel(0, 0), qRgb(0xE0, 0xE0, 0xE0));
    }
}

QTEST_MAIN(TestPersistence)
#include "test_persistence.moc"
