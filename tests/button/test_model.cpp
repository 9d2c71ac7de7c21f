/*
 * Checks ButtonModel's side effects and rules using QtTest data-driven slots. Each test builds a
 * Watched fixture whose callbacks count redraw and region requests and collect notice names. It
 * then drives the model through setters or through applyButtonPropertyAssignment's "Name=value"
 * text form, and compares the recorded effects and the resulting property values. QtTest runs each
 * slot once per row that its matching _data slot adds.
 */
#include "button/ButtonColors.h"
#include "button/ButtonContent.h"
#include "button/ButtonModel.h"
#include "button/ButtonPropertyText.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace mx;

namespace {

// Records what the model asks of its window.
struct Watched {
    // The constructor binds this model's callbacks to lambdas that capture this, so the counters
    // they bump belong to this fixture.
    ButtonModel model;
    // Number of onRedraw calls since construction or the last reset.
    int redraws = 0;
    // Number of onRebuildRegion calls; tests take one call as evidence that the resize handling
    // ran.
    int regions = 0;
    // Notice names in the order the model raised them; tests compare the order as well as the
    // content.
    QStringList notices;

    Watched() {
        model.onRedraw = [this] { ++redraws; };
        model.onRebuildRegion = [this] { ++regions; };
        model.onNotice = [this](const QString& n) { notices << n; };
    }
    // Clears all three records so a later step's effects can be checked apart from the setup
    // before it.
    void reset() {
        redraws = regions = 0;
        notices.clear();
    }
};

// A uniformly filled RGB32 image, so picture comparisons depend only on size and colour.
QImage solid(int w, int h, QRgb color) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// System colour constants after translation; styles and new controls are expected to fall back to
// these.
const quint32 kButtonFace = translateColor(SysButtonFace);
const quint32 kButtonText = translateColor(SysButtonText);

} // namespace

// Slots ending in _data only fill tables; QtTest pairs each with the slot of the same base name.
class TestModel : public QObject {
    Q_OBJECT
private slots:
    void writesNoticeAndRedraw_data();
    void writesNoticeAndRedraw();
    void hotAndDownPicturesNeedNormal();
    void clearingNormalClearsAllPictures();
    void backColorAndStyleDefaults_data();
    void backColorAndStyleDefaults();
    void valueAndMode_data();
    void valueAndMode();
    void minimumSize_data();
    void minimumSize();
    void newControlValues();
    void mouseIconAndHandPointer();
    void lookupTables();
    void accessKeys_data();
    void accessKeys();
    void textWritesRejectBadInput_data();
    void textWritesRejectBadInput();
    void integerTextsInRange_data();
    void integerTextsInRange();
    void iconFilesAreMarkedAsIcons();
};

// One write through the text interface: which notices in which order, whether it redraws.
void TestModel::writesNoticeAndRedraw_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<QStringList>("notices");
    QTest::addColumn<int>("redraws");

    QTest::newRow("caption") << "Caption=&Open" << QStringList{"Caption"} << 1;
    // The notice name need not match the property name: a ToolTipIcon write is expected to notify
    // as TooltipIcon.
    QTest::newRow("icon notice spelling")
        << "ToolTipIcon=Warning" << QStringList{"TooltipIcon"} << 1;
    QTest::newRow("tooltip back colour spelling")
        << "TooltipBackColor=0xFF" << QStringList{"TooltipBackcolor"} << 1;
    QTest::newRow("tooltip type") << "ToolTipType=Balloon" << QStringList{"ToolTipType"} << 1;
    // These rows expect a notice but no redraw; the picture rows run on a fresh model with no
    // picture set.
    QTest::newRow("focus rect does not redraw")
        << "ShowFocusRect=True" << QStringList{"ShowFocusRect"} << 0;
    QTest::newRow("picture align without picture")
        << "PictureAlign=RightEdge" << QStringList{"PictureAlign"} << 0;
    QTest::newRow("mask use without picture")
        << "UseMaskColor=False" << QStringList{"UseMaskColor"} << 0;
    // Switching to Check mode raises Value before Mode, and the compare is order-sensitive.
    QTest::newRow("mode notices value first") << "Mode=Check" << QStringList{"Value", "Mode"} << 1;
    // On a fresh model a Value write raises no notice at all, yet still redraws once.
    QTest::newRow("value in command mode is silent") << "Value=True" << QStringList{} << 1;
    QTest::newRow("mouse pointer") << "MousePointer=2" << QStringList{"MousePointer"} << 0;
    QTest::newRow("opacity") << "PictureOpacity=128" << QStringList{"PictureOpacity"} << 1;
    QTest::newRow("right to left") << "RightToLeft=True" << QStringList{"RightToLeft"} << 1;
    QTest::newRow("enabled") << "Enabled=False" << QStringList{"Enabled"} << 1;
}

void TestModel::writesNoticeAndRedraw() {
    QFETCH(QString, assignment);
    QFETCH(QStringList, notices);
    QFETCH(int, redraws);
    Watched w;
    QString error;
    // On failure QVERIFY2 prints the parser's error text; a notice list with extra or reordered
    // names fails the next compare.
    QVERIFY2(applyButtonPropertyAssignment(w.model, assignment, &error), qPrintable(error));
    QCOMPARE(w.notices, notices);
    QCOMPARE(w.redraws, redraws);
}

void TestModel::hotAndDownPicturesNeedNormal() {
    Watched w;
    const QImage hot = solid(8, 8, qRgb(255, 0, 0));
    // With no normal picture, a hot picture is stored as the normal one instead; hot stays empty,
    // only PictureNormal is noticed, and nothing redraws.
    w.model.setPictureHot(hot);
    QCOMPARE(w.model.pictureNormal(), hot);
    QVERIFY(w.model.pictureHot().isNull());
    QCOMPARE(w.notices, QStringList{"PictureNormal"});
    QCOMPARE(w.redraws, 0);

    // With a normal picture present, the hot and pressed ones go to their own places.
    const QImage down = solid(8, 8, qRgb(0, 0, 255));
    // Only the second phase's effects are counted from here.
    w.reset();
    // Down and hot each go to their own slot with one notice and one redraw apiece, so the total
    // is two redraws.
    w.model.setPictureDown(down);
    w.model.setPictureHot(down);
    QCOMPARE(w.model.pictureNormal(), hot);
    QCOMPARE(w.model.pictureDown(), down);
    QCOMPARE(w.model.pictureHot(), down);
    QCOMPARE(w.notices, (QStringList{"PictureDown", "PictureHot"}));
    QCOMPARE(w.redraws, 2);
}

void TestModel::clearingNormalClearsAllPictures() {
    Watched w;
    // A client size is set before the pictures; reset later discards all effects of this setup.
    w.model.setClientSize(40, 30);
    w.model.setPictureNormal(solid(4, 4, qRgb(1, 2, 3)));
    w.model.setPictureHot(solid(4, 4, qRgb(4, 5, 6)));
    w.model.setPictureDown(solid(4, 4, qRgb(7, 8, 9)));
    w.reset();
    // Clearing the normal picture also empties hot and down; the notices name only the dependent
    // pictures, hot before down.
    w.model.setPictureNormal(QImage());
    QVERIFY(w.model.pictureNormal().isNull());
    QVERIFY(w.model.pictureHot().isNull());
    QVERIFY(w.model.pictureDown().isNull());
    QCOMPARE(w.notices, (QStringList{"PictureHot", "PictureDown"}));
    QCOMPARE(w.regions, 1); // the resize handling runs
    QCOMPARE(w.redraws, 1);
}

void TestModel::backColorAndStyleDefaults_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("schemeAfterBackColor");
    QTest::addColumn<quint32>("styleBackColor"); // after re-applying the style
    QTest::addColumn<int>("styleScheme");
    QTest::addColumn<bool>("focusRect");

    // Flat row traced: writing a back colour turns the scheme to 3, and re-applying style 1
    // restores kButtonFace and scheme 0 and turns the focus rect on. A toolbar's scheme stays 0
    // even after a back colour.
    QTest::newRow("flat") << 1 << 3 << kButtonFace << 0 << true;
    QTest::newRow("toolbar keeps its scheme") << 4 << 0 << kButtonFace << 0 << false;
    QTest::newRow("rounded gradient") << 2 << 3 << quint32(0xE7EBEC) << 0 << false;
    QTest::newRow("shaded panel silver") << 3 << 3 << quint32(0xE3E3E3) << 2 << false;
    QTest::newRow("half gloss silver") << 9 << 3 << quint32(0xE1D6D5) << 2 << true;
    // Styles that keep the scheme stay Custom, and Custom keeps the colour written.
    QTest::newRow("warm glow keeps custom") << 5 << 3 << quint32(0x123456) << 3 << false;
    QTest::newRow("system theme keeps colour") << 13 << 3 << quint32(0x123456) << 3 << false;
}

void TestModel::backColorAndStyleDefaults() {
    QFETCH(int, style);
    QFETCH(int, schemeAfterBackColor);
    QFETCH(quint32, styleBackColor);
    QFETCH(int, styleScheme);
    QFETCH(bool, focusRect);
    Watched w;
    // The style is applied first, so the setButtonStyle call further down is a re-application of
    // the same style.
    w.model.setButtonStyle(ButtonStyle(style));
    // The fore colour and focus rect are moved away from what the style gives, so the
    // re-application must visibly reset them.
    w.model.setForeColor(0x0000FF);
    w.model.setShowFocusRect(!focusRect);
    w.model.setBackColor(0x123456);
    QCOMPARE(int(w.model.colorScheme()), schemeAfterBackColor);
    QCOMPARE(w.model.backColor(), quint32(0x123456));

    w.reset();
    // Re-applying an unchanged style is not skipped: it still raises ButtonStyle and rebuilds the
    // region once.
    w.model.setButtonStyle(ButtonStyle(style));
    QCOMPARE(w.model.backColor(), styleBackColor);
    QCOMPARE(int(w.model.colorScheme()), styleScheme);
    QCOMPARE(w.model.foreColor(), kButtonText);
    QCOMPARE(w.model.showFocusRect(), focusRect);
    QCOMPARE(w.regions, 1);
    QCOMPARE(w.notices, QStringList{"ButtonStyle"});
}

void TestModel::valueAndMode_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("value");
    QTest::addColumn<int>("state");

    // The look starts Down each time.
    QTest::newRow("command ignores true") << 0 << true << false << 0;
    QTest::newRow("check stores true, keeps look") << 1 << true << true << 2;
    QTest::newRow("check false resets look") << 1 << false << false << 0;
    QTest::newRow("option stores true") << 2 << true << true << 2;
}

void TestModel::valueAndMode() {
    QFETCH(int, mode);
    QFETCH(bool, write);
    QFETCH(bool, value);
    QFETCH(int, state);
    Watched w;
    w.model.setMode(Mode(mode));
    // The state is written directly, bypassing setters, so only setValue decides whether it
    // changes.
    w.model.state = ButtonState::Down;
    w.model.setValue(write);
    QCOMPARE(w.model.value(), value);
    QCOMPARE(int(w.model.state), state);
}

void TestModel::minimumSize_data() {
    QTest::addColumn<QSize>("placed");
    QTest::addColumn<QSize>("result");
    // 220 twips is 14 2/3 pixels: 15 pixels is the smallest whole size that reaches it.
    QTest::newRow("both small") << QSize(5, 3) << QSize(15, 15);
    QTest::newRow("narrow") << QSize(14, 40) << QSize(15, 40);
    QTest::newRow("low") << QSize(40, 0) << QSize(40, 15);
    QTest::newRow("at minimum") << QSize(15, 15) << QSize(15, 15);
}

void TestModel::minimumSize() {
    QFETCH(QSize, placed);
    QFETCH(QSize, result);
    Watched w;
    QSize requested;
    // Records the size the model asks its window for; it stays an invalid QSize if the model never
    // asks.
    w.model.onResizeRequest = [&](int x, int y) { requested = QSize(x, y); };
    w.model.setClientSize(placed.width(), placed.height());
    QCOMPARE(QSize(w.model.width, w.model.height), result);
    // A resize request is expected only when the placed size had to grow; the region rebuild and
    // redraw happen in every row.
    QCOMPARE(requested, placed == result ? QSize() : result);
    QCOMPARE(w.regions, 1);
    QCOMPARE(w.redraws, 1);
}

void TestModel::newControlValues() {
    Watched w;
    // The ambient font is set before initNew, but the expected family is Tahoma, not the ambient
    // DejaVu Sans.
    w.model.ambientFont = QFont(QStringLiteral("DejaVu Sans"), 9);
    // The name passed to initNew becomes the caption.
    w.model.initNew(QStringLiteral("mxbutton4"));
    const ButtonModel& m = w.model;
    QCOMPARE(m.buttonStyle(), ButtonStyle::SystemTheme);
    QCOMPARE(m.showFocusRect(), false);
    // A new control gets back colour 0, scheme Blue and no picture effects; the read defaults in
    // the persistence tests differ.
    QCOMPARE(m.backColor(), quint32(0));
    QCOMPARE(m.foreColor(), kButtonText);
    QCOMPARE(m.foreColorHover(), quint32(0));
    QCOMPARE(m.colorScheme(), ColorScheme::Blue);
    QCOMPARE(m.caption(), QStringLiteral("mxbutton4"));
    QCOMPARE(m.font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(m.font().pointSize(), 9);
    QCOMPARE(m.pictureEffectOnOver(), PictureEffect::None);
    QCOMPARE(m.pictureEffectOnDown(), PictureEffect::None);
    QCOMPARE(m.tooltipBackColor(), quint32(0));
    QCOMPARE(m.useMaskColor(), true);
    QCOMPARE(m.maskColor(), quint32(0xE0E0E0));
    QCOMPARE(w.redraws, 1);

    // A new toolbar control pushes its picture on hover.
    ButtonModel toolbar;
    toolbar.initNew(QStringLiteral("t"));
    // The style is set after initNew, and picturePushOnHover is then expected to be on.
    toolbar.setButtonStyle(ButtonStyle::Toolbar);
    QVERIFY(toolbar.picturePushOnHover());
}

void TestModel::mouseIconAndHandPointer() {
    Watched w;
    // The hand pointer is turned on before reset, so the notices below come only from
    // setMouseIcon.
    w.model.setHandPointer(true);
    w.reset();
    // Setting a mouse icon turns the hand off first (HandPointer is noticed before MouseIcon) and
    // switches the pointer to custom.
    w.model.setMouseIcon(solid(16, 16, qRgb(0, 0, 0)));
    QCOMPARE(w.model.handPointer(), false);
    QCOMPARE(w.model.mousePointer(), qint16(PointerCustom));
    QCOMPARE(w.notices, (QStringList{"HandPointer", "MouseIcon"}));

    w.model.setHandPointer(true); // the hand replaces the custom pointer
    QCOMPARE(w.model.mousePointer(), qint16(PointerDefault));
    QVERIFY(w.model.handCursor);
    // Clearing the icon while the hand is on leaves the default pointer and the hand unchanged.
    w.model.setMouseIcon(QImage());
    QCOMPARE(w.model.mousePointer(), qint16(PointerDefault));
    QCOMPARE(w.model.handPointer(), true);
}

void TestModel::lookupTables() {
    const ButtonModel m;
    QCOMPARE(int(m.brightenTable[0]), 0);
    QCOMPARE(int(m.brightenTable[100]), 114); // 29300 \ 255
    QCOMPARE(int(m.brightenTable[222]), 255); // 255.07 is limited
    QCOMPARE(int(m.brightenTable[221]), 253);
    QCOMPARE(int(m.darkenTable[255]), 217);
    QCOMPARE(int(m.darkenTable[100]), 85); // 21700 \ 255
}

void TestModel::accessKeys_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("key");
    // The key is the character after a single ampersand, lowercased ("&File" gives f). A doubled
    // ampersand is a literal, and a trailing or lone ampersand gives no key.
    QTest::newRow("plain") << "&File"
                           << "f";
    QTest::newRow("literal only") << "A&&B"
                                  << "";
    QTest::newRow("after literal") << "A&&B&c"
                                   << "c";
    // The leading pair is a literal ampersand, then "&x" marks x.
    QTest::newRow("triple") << "&&&x"
                            << "x";
    QTest::newRow("trailing") << "AB&"
                              << "";
    QTest::newRow("single char") << "&"
                                 << "";
    // A non-ASCII caption with an ASCII key; the S is still lowercased.
    QTest::newRow("chinese") << QString::fromUtf8("保护&S") << "s";
}

void TestModel::accessKeys() {
    QFETCH(QString, caption);
    QFETCH(QString, key);
    ButtonModel m;
    m.setCaption(caption);
    // A null key maps to a null QString, which compares equal to the empty expected string.
    QCOMPARE(m.accessKey().isNull() ? QString() : QString(m.accessKey()), key);
}

void TestModel::textWritesRejectBadInput_data() {
    QTest::addColumn<QString>("assignment");
    QTest::newRow("unknown name") << "Colour=1";
    QTest::newRow("no equals") << "ButtonStyle";
    QTest::newRow("not a number") << "ButtonStyle=fancy";
    QTest::newRow("not a flag") << "Enabled=maybe";
    QTest::newRow("opacity too big") << "PictureOpacity=256";
    QTest::newRow("missing picture") << "PictureNormal=/nonexistent/picture.png";
    // The ButtonStyle rows exercise the integer parser. A sign may come only once and only before
    // 0x, digits are required, inner spaces are refused, and the value must fit.
    QTest::newRow("negated INT64_MIN") << "ButtonStyle=-0x-8000000000000000";
    QTest::newRow("sign after 0x") << "ButtonStyle=0x-5";
    QTest::newRow("doubled sign") << "ButtonStyle=--5";
    QTest::newRow("sign pair") << "ButtonStyle=+-1";
    QTest::newRow("bare 0x") << "ButtonStyle=0x";
    QTest::newRow("bare sign") << "ButtonStyle=-";
    QTest::newRow("inner space") << "ButtonStyle=1 2";
    QTest::newRow("beyond 64 bits") << "ButtonStyle=99999999999999999999";
    QTest::newRow("INT64_MIN is out of range") << "ButtonStyle=-0x8000000000000000";
    QTest::newRow("beyond 64 bits hex") << "BackColor=0x10000000000000000";
    // BackColor accepts from INT32_MIN up to 0xFFFFFFFF, as integerTextsInRange shows; one past
    // either end is refused.
    QTest::newRow("colour beyond 32 bits") << "BackColor=0x100000000";
    QTest::newRow("colour below int32") << "BackColor=-2147483649";
    // Width goes through the same parser, so the same malformed sign is refused.
    QTest::newRow("width beyond 64 bits") << "Width=-0x-8000000000000000";
}

void TestModel::integerTextsInRange_data() {
    QTest::addColumn<QString>("assignment");
    QTest::addColumn<quint32>("backColor");
    QTest::newRow("system colour") << "BackColor=0x80000012" << 0x80000012u;
    QTest::newRow("upper case hex") << "BackColor=0XFFFFFFFF" << 0xFFFFFFFFu;
    // Negatives wrap into 32 bits: -1 becomes 0xFFFFFFFF and -0x10 becomes 0xFFFFFFF0; leading and
    // trailing spaces and a plus sign are allowed.
    QTest::newRow("minus one") << "BackColor=-1" << 0xFFFFFFFFu;
    QTest::newRow("INT32_MIN") << "BackColor=-2147483648" << 0x80000000u;
    QTest::newRow("negative hex") << "BackColor=-0x10" << 0xFFFFFFF0u;
    QTest::newRow("plus sign, spaces") << "BackColor= +255 " << 255u;
}

void TestModel::integerTextsInRange() {
    QFETCH(QString, assignment);
    QFETCH(quint32, backColor);
    ButtonModel m;
    QString error;
    QVERIFY2(applyButtonPropertyAssignment(m, assignment, &error), qPrintable(error));
    QCOMPARE(m.backColor(), backColor);
}

void TestModel::textWritesRejectBadInput() {
    QFETCH(QString, assignment);
    Watched w;
    QString error;
    // A refused write must leave the model untouched. No redraw happens, the style stays Flat (the
    // fresh model's style) and the control stays enabled, so the ButtonStyle and Enabled rows
    // prove nothing was partly applied.
    QVERIFY(!applyButtonPropertyAssignment(w.model, assignment, &error));
    QVERIFY(!error.isEmpty());
    QCOMPARE(w.redraws, 0);
    QCOMPARE(w.model.buttonStyle(), ButtonStyle::Flat);
    QVERIFY(w.model.enabled());
}

void TestModel::iconFilesAreMarkedAsIcons() {
    // The temporary directory and both files are removed when dir goes out of scope.
    QTemporaryDir dir;
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    const QString ico = dir.filePath(QStringLiteral("shield.ico"));
    const QString png = dir.filePath(QStringLiteral("shield.png"));
    // The same transparent 16x16 image is saved in two formats, so isIconPicture can only be
    // telling them apart by the source file format, not the pixels.
    QVERIFY(picture.save(ico, "ICO"));
    QVERIFY(picture.save(png, "PNG"));
    ButtonModel m;
    QVERIFY(applyButtonPropertyAssignment(m, QStringLiteral("PictureNormal=") + ico));
    QVERIFY(mx::isIconPicture(m.pictureNormal()));
    QVERIFY(applyButtonPropertyAssignment(m, QStringLiteral("PictureNormal=") + png));
    QVERIFY(!mx::isIconPicture(m.pictureNormal()));
}

QTEST_MAIN(TestModel)
#include "test_model.moc"
