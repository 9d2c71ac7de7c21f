#pragma once

#include <QString>

class QApplication;

// Makes the face the windows were laid out with, Tahoma, available when the system has none:
// loads the regular and bold files found in fontFolder (a free Tahoma lives outside
// fontconfig's folders). Returns whether the family can be used afterwards.
bool ensureDesignFont(const QString& fontFolder = QStringLiteral("/usr/share/wine/fonts"));

// Sets the program's font: the designed face first, then a family that has the Chinese
// glyphs, so every text renders whatever fonts the desktop has.
void applyProgramFont(QApplication& app);
