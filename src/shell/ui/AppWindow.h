#pragma once

#include <QWidget>

// Base of every window of the program. A window is loaded (constructed, then onLoad runs) by
// the first touch through the registry in WindowRegistry.h, shown modeless on request, and
// destroyed on unload; closing it from its title bar unloads it.
class AppWindow : public QWidget {
    Q_OBJECT
public:
    explicit AppWindow(QWidget* parent = nullptr);

    virtual void onLoad() {}
    virtual void onUnload() {}

    // Unloads this window: hidden at once, destroyed once no code of it can still be running.
    void unload();

    // Shows the main window and unloads this one: how a window's way back ends.
    void returnToMain();

protected:
    // Windows without a skin of their own paint a quiet gradient under their controls until a
    // style sheet takes over the look.
    void setQuietBackdrop(bool on) { m_quietBackdrop = on; }

    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_quietBackdrop = false;
};

// The quiet backdrop of a window without a skin, over the whole of surface, top to bottom: the
// one painter for windows that set it and for the main window's client area.
void paintQuietBackdrop(QWidget& surface);
