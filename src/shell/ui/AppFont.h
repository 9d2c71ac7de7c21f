#pragma once

class QApplication;

// Sets the program's font: the designed face first, then a family that has the Chinese
// glyphs, so every text renders whatever fonts the desktop has.
void applyProgramFont(QApplication& app);
