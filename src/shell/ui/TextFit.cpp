/*
 * Widens a label or button whose text has outgrown it, keeping its top and height, by measuring
 * the text plus the control's own margins.
 */
#include "shell/ui/TextFit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QRegularExpression>
#include <QStyle>

namespace {

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    // Splits on LF or CRLF so each line is measured on its own.
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\\r?\\n"))))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return widest;
}

} // namespace

void growToFitText(QWidget* control) {
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    int needed = 0;
    bool centred = false;
    if (auto* label = qobject_cast<QLabel*>(control)) {
        // Wrapped or rich text has no single-line width to measure, so such a label keeps its
        // size.
        if (label->wordWrap() || Qt::mightBeRichText(label->text()))
            return;
        needed = widestLine(label->fontMetrics(), label->text()) + label->width() -
                 label->contentsRect().width();
        centred = label->alignment() & Qt::AlignHCenter;
    } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
        needed = check->minimumSizeHint().width();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        needed = button->fontMetrics().horizontalAdvance(button->text()) +
                 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        centred = true;
    }
    const QRect place = control->geometry();
    const int width = qMin(needed, parent->width());
    // Any other control type leaves needed at 0 and returns here.
    if (width <= place.width())
        return;
    // A 100-wide control at left 50 has centre x 99; growing to 130 gives left 35.
    int left = centred ? place.center().x() + 1 - width / 2 : place.left();
    // In a 150-wide parent, a 130-wide control's left is capped at 20.
    left = qBound(0, left, parent->width() - width);
    control->setGeometry(left, place.top(), width, place.height());
}
