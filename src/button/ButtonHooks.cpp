/*
 * Rebuilds the registered list from empty on each call, so wiring twice never duplicates a
 * message.
 */
#include "button/ButtonHooks.h"

void ButtonHooks::wire(bool userMode, bool themed) {
    m_registered.clear();
    if (!userMode)
        return;
    m_registered = {HookedMessage::MouseLeave, HookedMessage::ThemeChanged};
    if (themed)
        m_registered.append(HookedMessage::SystemColorsChanged);
    m_registered.append(HookedMessage::Activation);
}
