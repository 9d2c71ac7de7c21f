#pragma once

#include <QWidget>

// Base of every window of the program. A window is loaded (constructed, then Form_Load runs)
// by the first touch through the registry in Forms.h, shown modeless on request, and
// destroyed on unload; closing it from its title bar unloads it.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

    virtual void Form_Load() {}
    virtual void Form_Unload() {}

    // Unloads this window (the registry destroys it once control returns to the event loop).
    void unloadMe();

protected:
    void closeEvent(QCloseEvent* event) override;
};
