#pragma once

class QWidget;

// Window layouts are fixed for the Chinese texts. A translated text that is wider than its
// control makes the control grow within its parent: a centred text on both sides, any other
// to the right, never beyond the parent's edge. A text that fits leaves the control exactly
// where it was, so the Chinese layout never moves. For a QLabel or a QAbstractButton; call it
// after the control's text, font and geometry are set.
void growToFitText(QWidget* control);
