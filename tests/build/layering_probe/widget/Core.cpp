/*
 * probeValue variant that builds an unshown QWidget and returns 0 while it stays invisible.
 */
#include <QtWidgets/QWidget>

int probeValue()
{
    QWidget widget;
    return widget.isVisible() ? 1 : 0;
}
