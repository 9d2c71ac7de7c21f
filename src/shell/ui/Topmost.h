#pragma once

class QWidget;

// Keeps a window above all others (true) or releases it (false). Returns whether the window
// is now topmost.
bool setTopmost(QWidget* window, bool topmost);
