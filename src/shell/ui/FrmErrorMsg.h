#pragma once

#include "shell/ui/Form.h"

#include <QLabel>
#include <QTimer>

// The shared notice popup (successes as well as errors): stays above every window and
// closes itself three seconds after it was loaded. Callers fill the labels, then show it.
class FrmErrorMsg : public Form {
    Q_OBJECT
public:
    FrmErrorMsg();

    QLabel* lblTitle;
    QLabel* lblErrorTitle;
    QLabel* lblErrorC;
    QLabel* lbl;
    QTimer* Timer1;

    void Form_Load() override;

private slots:
    void Timer1_Timer();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Fills the popup's title (when not empty), headline and body, then shows it.
void showNotice(const QString& title, const QString& headline, const QString& body);
