#pragma once

class QWidget;

namespace ModTop {

// Keeps a window above all others (flag true) or releases it (flag false). Returns whether
// the window is now topmost.
bool SetTopmost(QWidget* window, bool topmost);

} // namespace ModTop
