#pragma once

#include <QString>

namespace platform {

// The application folder: where the program's own files live. Defaults to the installed
// program's system folder, or for a program run from its build tree to the folder that holds
// the executable; `--app-dir DIR` or a test sets another.
QString appDir();
void setAppDir(const QString& dir);

// The settings file: "orvalin.ini" in an application folder that was set (`--app-dir`, a
// test), otherwise the default of the executable (the one under /etc when installed).
QString configFile();

// Turns a relative name as the program writes it ("\imgs\ad.gif") into a path under the
// application folder ("<appDir>/imgs/ad.gif").
QString appPath(const QString& relativeName);

// The same mapping under any root folder, for paths on a drive ("<root>/mavo/encrypt").
QString joinNative(const QString& root, const QString& relativeName);

} // namespace platform
