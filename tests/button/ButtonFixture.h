/*
 * Helpers for mxbutton tests. EventRecorder connects to each of the button's signals, turns every
 * emission into a string in order, and wraps the model's onRedraw callback to log the state after
 * each redraw. placeButton creates a button on a parent and configures it the way the program
 * does. The recorder puts the original redraw callback back when it is destroyed, but only while
 * the button still exists.
 */
#pragma once

#include "button/ButtonProperties.h"
#include "button/ui/mxbutton.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

// Records the events a button raises, in order, with their arguments ("MouseDown(1,0,10,10)",
// "KeyDown(32,0)", "Click"), and every look it redraws.
struct EventRecorder : QObject {
    // Entries look like "MouseDown(1,0,10,10)", "KeyUp(32,0)" or "Click", in emission order.
    QStringList events;
    // The model's state is copied after each redraw, in order, so a test can follow the looks a
    // button passed through.
    QList<mx::ButtonState> looks;
    // QPointer becomes null if the button dies first, which tells the destructor not to touch it.
    QPointer<mxbutton> watched;
    std::function<void()> originalRedraw;

    // The installed wrapper captures this recorder, so the callback must be restored before the
    // recorder goes away while the button lives on.
    ~EventRecorder() override {
        if (watched)
            watched->model().onRedraw = originalRedraw;
    }

    explicit EventRecorder(mxbutton* button) : watched(button) {
        // Builds a formatter for the button, shift and position arguments; the floats go through
        // QString::arg, so 10.0 prints as 10.
        auto mouse = [](const char* name) {
            return [name](qint16 b, qint16 s, float x, float y) {
                return QStringLiteral("%1(%2,%3,%4,%5)")
                    .arg(QLatin1String(name))
                    .arg(b)
                    .arg(s)
                    .arg(x)
                    .arg(y);
            };
        };
        QObject::connect(button, &mxbutton::clicked, this, [this] { events << "Click"; });
        QObject::connect(button, &mxbutton::doubleClicked, this, [this] { events << "DblClick"; });
        QObject::connect(button, &mxbutton::mouseEntered, this, [this] { events << "MouseEnter"; });
        QObject::connect(button, &mxbutton::mouseLeft, this, [this] { events << "MouseLeave"; });
        // Moves are logged without arguments, which keeps recorded sequences short.
        QObject::connect(button, &mxbutton::mouseMoved, this,
                         [this](qint16, qint16, float, float) { events << "MouseMove"; });
        QObject::connect(button, &mxbutton::mousePressed, this,
                         [this, f = mouse("MouseDown")](qint16 b, qint16 s, float x, float y) {
                             events << f(b, s, x, y);
                         });
        QObject::connect(button, &mxbutton::mouseReleased, this,
                         [this, f = mouse("MouseUp")](qint16 b, qint16 s, float x, float y) {
                             events << f(b, s, x, y);
                         });
        QObject::connect(button, &mxbutton::keyPressed, this, [this](qint16 k, qint16 s) {
            events << QStringLiteral("KeyDown(%1,%2)").arg(k).arg(s);
        });
        QObject::connect(button, &mxbutton::keyReleased, this, [this](qint16 k, qint16 s) {
            events << QStringLiteral("KeyUp(%1,%2)").arg(k).arg(s);
        });
        QObject::connect(button, &mxbutton::characterTyped, this,
                         [this](qint16 k) { events << QStringLiteral("KeyPress(%1)").arg(k); });
        // The button must already have an onRedraw: the wrapper calls the saved copy
        // unconditionally, and only then records the state, so each logged look is the one just
        // drawn.
        originalRedraw = button->model().onRedraw;
        button->model().onRedraw = [this, redraw = originalRedraw, button] {
            redraw();
            looks << button->model().state;
        };
    }
};

// A running button of the given size on a shown window, loaded from an empty property bag
// (so it is hooked like one in the program), with a caption and the hover-flat style.
inline mxbutton* placeButton(QWidget* parent, const QRect& geometry, const QString& caption,
                             mx::Mode mode = mx::Mode::Command) {
    auto* button = new mxbutton(parent);
    button->setGeometry(geometry);
    // Reading an empty bag runs the program's load path first; style, caption and mode are set
    // afterwards so the bag's defaults cannot override them.
    button->readProperties(ButtonPropertyBag());
    button->model().setButtonStyle(mx::ButtonStyle::HoverFlat);
    button->model().setCaption(caption);
    button->model().setMode(mode);
    return button;
}
