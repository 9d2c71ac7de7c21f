/*
 * Puts an accessible interface on every mxbutton through a Qt accessibility factory that is
 * installed once per process. The interface reports a push button. Its name is the name the window
 * gives it, or else the caption with its "&" marks resolved. Its accelerator is Alt plus the
 * model's access key. Its checked and pressed states come from the model's mode, value and state,
 * and its press action calls the button's click().
 */
#include "button/ui/ButtonAccessible.h"

#include "button/ui/mxbutton.h"

#include <QAccessibleWidget>

namespace {

QString withoutAccessMarks(QString caption) {
    // "&&" is a literal ampersand; a single "&" only marks the access key.
    caption.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    caption.remove(QLatin1Char('&'));
    caption.replace(QChar(0xFFFF), QLatin1Char('&'));
    return caption;
}

class ButtonAccessible : public QAccessibleWidget {
public:
    explicit ButtonAccessible(mxbutton* button) : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("Click()"));
    }

    mxbutton* button() const { return static_cast<mxbutton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            const QString name = widget()->accessibleName();
            return name.isEmpty() ? withoutAccessMarks(button()->model().caption()) : name;
        }
        if (t == QAccessible::Accelerator && !button()->model().accessKey().isNull())
            return QStringLiteral("Alt+") + button()->model().accessKey().toUpper();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        const ButtonModel& m = button()->model();
        if (m.mode() != mx::Mode::Command) {
            s.checkable = true;
            s.checked = m.value();
        }
        // Pressed is reported only in command mode; the check and option modes report through
        // checked instead.
        s.pressed = m.state == mx::ButtonState::Down && m.mode() == mx::Mode::Command;
        return s;
    }

    QStringList actionNames() const override {
        QStringList names;
        if (widget()->isEnabled())
            names << pressAction();
        return names + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && widget()->isEnabled())
            button()->click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* buttonFactory(const QString& className, QObject* object) {
    // The class-name test guards the static_cast below: only mxbutton objects get this interface,
    // and anything else gets nullptr so other factories can serve it.
    if (className == QLatin1String("mxbutton") && object && object->isWidgetType())
        return new ButtonAccessible(static_cast<mxbutton*>(object));
    return nullptr;
}

} // namespace

void installButtonAccessibility() {
    // The static's initializer runs only once, so repeated calls register the factory a single
    // time.
    static const bool installed = [] {
        QAccessible::installFactory(buttonFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
