/*
 * Drives the mxbutton widget through loading a property bag, sizing itself from a stored extent,
 * drawing into its surface and window mask, mirroring model changes onto the widget, saving its
 * extent back, and the popup-menu and tooltip bookkeeping. Each slot builds its own widget, so no
 * state passes between tests. Message boxes and opened links are captured by the recorders rather
 * than shown.
 */
#include "button/ButtonColors.h"
#include "button/ButtonProperties.h"
#include "button/ButtonPropertiesMainWindow.h"
#include "button/ButtonRenderer.h"
#include "button/ui/mxbutton.h"
#include "platform/MessageBox.h"
#include "platform/ui/UrlOpener.h"
#include "support/Recorders.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>

class TestWidget : public QObject {
    Q_OBJECT
private slots:
    void mainWindowButtonDraws();
    void tinyControlGrows();
    void windowFollowsModel();
    void savesExtentAndProperties();
    void publicMethods();
    void popupMenuIsStoredOnlyForMenus();
    void hostTooltipGivesWayWhileShown();
};

void TestWidget::mainWindowButtonDraws() {
    QWidget form;
    form.resize(484, 269);
    auto* button = new mxbutton(&form);
    const ButtonPropertyBag bag = mainWindowButtonProperties().bag(QStringLiteral("mxbutton1"));
    // The bag's stored extent is turned into pixels, and the geometry is set before readProperties
    // because loading works on the size the control was placed at.
    QCOMPARE(mxbutton::sizeFromExtent(bag), QSize(137, 145));
    button->setGeometry(QRect(QPoint(20, 70), mxbutton::sizeFromExtent(bag)));
    button->readProperties(bag);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QCOMPARE(button->surface().size(), QSize(137, 145));
    QCOMPARE(button->model().width, 137);
    // The window mask must be exactly the region rebuilt from the current model, so shape and
    // drawing come from the same data.
    QCOMPARE(button->mask(), buildRegion(button->model()));
    // The picture's tile sits in the middle; its mask-coloured backdrop shows the face.
    const QImage shot = button->grab().toImage();
    shot.save(QDir::temp().filePath(QStringLiteral("mxbutton1-normal.png")));
    const QRgb face = mx::toRgb(mx::translateColor(mx::SysButtonFace));
    // Pixel (68, 72) lies near the middle of the 137×145 control, inside the picture tile, so it
    // must not be the face colour. Pixel (3, 3) lies on the backdrop and is compared without its
    // alpha byte.
    QVERIFY(shot.pixel(68, 72) != face);
    QCOMPARE(shot.pixel(3, 3) & 0xFFFFFF, face & 0xFFFFFF);

    // A new look is drawn as soon as the model asks.
    button->model().state = mx::ButtonState::Hot;
    button->redraw();
    // The grab is converted to the surface's format first, so the comparison can only differ by
    // pixels and proves that the Hot state changed the drawing.
    QVERIFY(button->surface() != shot.convertToFormat(button->surface().format()));
}

void TestWidget::tinyControlGrows() {
    // Loading runs the resize handling on the placed size.
    mxbutton loaded;
    loaded.resize(5, 40);
    loaded.readProperties(ButtonPropertyBag());
    // A width of 5 is raised to 15 while the height of 40 is kept, and the surface is reallocated
    // to match. Height 2 becomes 15 in the same way below.
    QCOMPARE(loaded.size(), QSize(15, 40));
    QCOMPARE(loaded.surface().size(), QSize(15, 40));

    // So does every later resize of the window.
    mxbutton shown;
    shown.resize(60, 30);
    shown.show();
    QVERIFY(QTest::qWaitForWindowExposed(&shown));
    // Resizing a widget that is already shown delivers its resize event at once, so the grown size
    // can be checked without waiting.
    shown.resize(60, 2);
    QCOMPARE(shown.size(), QSize(60, 15));
    QCOMPARE(shown.surface().size(), QSize(60, 15));
}

void TestWidget::windowFollowsModel() {
    mxbutton button;
    button.resize(80, 24);
    QSignalSpy changed(&button, &mxbutton::propertyChanged);
    button.model().setEnabled(false);
    QVERIFY(!button.isEnabled());
    QFont font(QStringLiteral("DejaVu Serif"), 12);
    button.model().setFont(font);
    QCOMPARE(button.font().family(), QStringLiteral("DejaVu Serif"));
    button.model().setHandPointer(true);
    QCOMPARE(button.cursor().shape(), Qt::PointingHandCursor);
    button.model().setHandPointer(false);
    button.model().setMousePointer(11);
    // Mouse pointer value 11 gives the wait cursor once the hand pointer is off.
    QCOMPARE(button.cursor().shape(), Qt::WaitCursor);
    // One signal per model change: enabled, font, hand pointer on, hand pointer off, mouse
    // pointer. The first names the property "Enabled".
    QCOMPARE(changed.size(), 5);
    QCOMPARE(changed.first().first().toString(), QStringLiteral("Enabled"));
}

void TestWidget::savesExtentAndProperties() {
    mxbutton button;
    button.resize(134, 145);
    button.initNew(QStringLiteral("mxbutton2"));
    ButtonPropertyBag bag;
    button.writeProperties(bag);
    // 134×145 pixels are saved as 3545×3836, which matches about 26.46 extent units per pixel (134
    // × 26.46 ≈ 3545.4, 145 × 26.46 ≈ 3836.5). Loading the bag back below gives the same pixel
    // size.
    QCOMPARE(bag.readProperty(QStringLiteral("_extentx")).toInt(), 3545);
    QCOMPARE(bag.readProperty(QStringLiteral("_extenty")).toInt(), 3836);

    mxbutton loaded;
    loaded.resize(mxbutton::sizeFromExtent(bag));
    loaded.readProperties(bag);
    QCOMPARE(loaded.size(), QSize(134, 145));
    // The caption that initNew set from the given name survives the save and the load.
    QCOMPARE(loaded.model().caption(), QStringLiteral("mxbutton2"));
}

void TestWidget::publicMethods() {
    MessageBoxRecorder boxes;
    UrlRecorder urls;
    mxbutton button;
    button.about();
    button.openWebsite(QStringLiteral("http://127.0.0.1/tousu"));

    // Only about() shows a box; openWebsite passes its URL to the opener unchanged and shows
    // nothing.
    QCOMPARE(boxes.shown.size(), 1);
    QCOMPARE(boxes.shown[0].title, QStringLiteral("About"));
    QVERIFY(boxes.shown[0].text.startsWith(QStringLiteral("MXButton v 1.02\n")));
    QCOMPARE(boxes.shown[0].icon, platform::MsgIcon::Information);
    QCOMPARE(urls.opened, QStringList{"http://127.0.0.1/tousu"});
}

void TestWidget::popupMenuIsStoredOnlyForMenus() {
    mxbutton button;
    QObject notAMenu;
    // An object that is not a QMenu, and null, both leave the popup disabled.
    button.setPopupMenu(&notAMenu, 0, 0);
    QVERIFY(!button.model().popupEnabled);
    button.setPopupMenu(nullptr, 0, 0);
    QVERIFY(!button.model().popupEnabled);

    QMenu menu;
    QAction* item = menu.addAction(QStringLiteral("Open"));
    // The flags are given as the string "4" and stored as the integer 4.
    button.setPopupMenu(&menu, 7, QStringLiteral("4"), item);
    QVERIFY(button.model().popupEnabled);
    QCOMPARE(button.model().popupMenu.data(), &menu);
    QCOMPARE(button.model().popupAlign, 7);
    QCOMPARE(button.model().popupFlags, 4);
    QCOMPARE(button.model().popupDefault.data(), item);

    button.model().popupShown = true;
    // unsetPopupMenu also clears popupShown and both guarded pointers, not only the enabled flag.
    button.unsetPopupMenu();
    QVERIFY(!button.model().popupEnabled);
    QVERIFY(!button.model().popupShown);
    QVERIFY(button.model().popupMenu.isNull());
    QVERIFY(button.model().popupDefault.isNull());
}

void TestWidget::hostTooltipGivesWayWhileShown() {
    mxbutton button;
    button.resize(60, 24);
    button.model().setToolTip(QString::fromUtf8("升级"));
    button.show();
    // While shown, the widget's own tooltip is empty. The model's text comes back once it is
    // hidden.
    QCOMPARE(button.toolTip(), QString());
    button.hide();
    QCOMPARE(button.toolTip(), QString::fromUtf8("升级"));
}

QTEST_MAIN(TestWidget)
#include "test_widget.moc"
