#pragma once

#include "shell/ui/Form.h"

#include <QLabel>

// The start-up window: runs the whole start-up in its load handler, before it is ever shown,
// then hands over to the login window and unloads itself.
class FrmWelcome : public Form {
    Q_OBJECT
public:
    FrmWelcome();

    QLabel* lblVer;
    QLabel* lblVorne_Logo;

    void Form_Load() override;

    // The banner's address; outlives the window and never reloads it.
    static QString ADURL();
    static void setADURL(const QString& address); // tests start from a known value

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QByteArray Inet1_OpenURL(const QString& url, int* status, bool* arrived);
    QString m_linkText;
};

// Opens the login window. Set by the program's wiring (the access subsystem builds on the
// shell, so the shell cannot name the login window itself).
void setLoginOpener(void (*opener)());
