/*
 * Returns the size of an empty QString, 0, using only QtCore.
 */
#include <QString>

int probeValue()
{
    return QString().size();
}
