#pragma once

#include <QList>

// Window messages the control learns of only after the windows have handled them.
enum class HookedMessage {
    MouseLeave,          // the mouse left the control
    ThemeChanged,        // the visual theme changed
    SystemColorsChanged, // the system colours changed
    Activation,          // the holding window was activated or deactivated
};

// The messages a control is wired for. A control in a designer is wired for nothing; a
// running one, once its properties are loaded, for mouse leave and theme changes on its own
// window, system colour changes only when the application is drawn themed, and activation
// of its holding window, in that order.
class ButtonHooks {
public:
    void wire(bool userMode, bool themed);
    void unwire() { m_registered.clear(); }
    bool receives(HookedMessage message) const { return m_registered.contains(message); }
    const QList<HookedMessage>& registered() const { return m_registered; }

private:
    QList<HookedMessage> m_registered;
};
