/*
 * Hands the button core a painter that draws the push-button bevel with the application's current
 * style. The painter maps the look's enabled, hot, down, default and active flags to style option
 * states and features. The early return keeps a painter that is already installed.
 */
#include "button/ui/WidgetStyleBevel.h"

#include "button/ButtonStyles.h"

#include <QApplication>
#include <QStyle>
#include <QStyleOptionButton>

void installWidgetStyleBevel() {
    if (mx::themedBevelPainter())
        return;
    mx::setThemedBevelPainter([](QPainter& p, const QRect& rect, const mx::BevelLook& look) {
        QStyle* style = QApplication::style();
        if (!style)
            return;
        QStyleOptionButton option;
        option.rect = rect;
        option.palette = QApplication::palette();
        option.state = QStyle::State_None;
        if (look.enabled)
            option.state |= QStyle::State_Enabled;
        if (look.hot)
            option.state |= QStyle::State_MouseOver;
        if (look.down)
            option.state |= QStyle::State_Sunken;
        if (look.defaultButton)
            option.features |= QStyleOptionButton::DefaultButton;
        if (look.active)
            option.state |= QStyle::State_Active;
        // No widget is passed, so the style draws from the option and the application palette
        // alone.
        style->drawControl(QStyle::CE_PushButtonBevel, &option, &p, nullptr);
    });
}
