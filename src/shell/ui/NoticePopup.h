#pragma once

#include "shell/ui/AppWindow.h"

#include <QLabel>
#include <QTimer>

// The shared notice popup (successes as well as errors): stays above every window and
// closes itself three seconds after it was loaded. Filled and shown through showNotice().
class NoticePopup : public AppWindow {
    Q_OBJECT
public:
    NoticePopup();

    QLabel* titleLabel;
    QLabel* headlineLabel;
    QLabel* bodyLabel;
    QLabel* closingHintLabel;
    QTimer* closeTimer;

    void onLoad() override;
    // Sets the title (kept when empty), headline and body.
    void setTexts(const QString& title, const QString& headline, const QString& body);
    // Moves the popup off area (global coordinates; a window's controls the user may need
    // while the popup is up): above it, else below, left or right, wherever it fits on the
    // screen. Stays where it is when it covers nothing of area or fits nowhere.
    void keepClearOf(const QRect& area);

private slots:
    void onCloseTimer();

private:
    void fitBodyText();

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Fills the popup's title (when not empty), headline and body, then shows it.
void showNotice(const QString& title, const QString& headline, const QString& body);
