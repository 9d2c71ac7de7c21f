/*
 * Returns the ORVALIN_VERSION_ numbers, with the revision taken from PATCH, and joins them as
 * major.minor.revision text.
 */
#include "shell/Version.h"

int programVersionMajor() {
    return ORVALIN_VERSION_MAJOR;
}
int programVersionMinor() {
    return ORVALIN_VERSION_MINOR;
}
int programVersionRevision() {
    return ORVALIN_VERSION_PATCH;
}

QString programVersionText() {
    return QStringLiteral("%1.%2.%3")
        .arg(programVersionMajor())
        .arg(programVersionMinor())
        .arg(programVersionRevision());
}
