#pragma once

#include "shell/ui/AppWindow.h"

#include <QLabel>
#include <QPixmap>
#include <QTimer>

// The small always-on-top notice in the bottom right corner after a finished transfer: it
// unrolls upwards from its bottom edge, stays ten seconds and fades out. There is one for the
// whole program; showing it while it is on screen only changes its message.
//
// The window is a translucent top-level that paints the unroll and the fade itself (the part
// uncovered so far, at the current alpha): window masks and window opacity are not offered by
// every platform (Wayland has neither), and a mask left the rows uncovered later showing
// pixels of an earlier message. The labels carry the texts for assistive technology; the
// window draws their texts in its own frame, so they unroll and fade with it.
class DownloadNotification : public AppWindow {
    Q_OBJECT
public:
    DownloadNotification();

    static QString defaultMessage();
    static constexpr int unrollStep = 20;   // rows uncovered per unrolling tick
    static constexpr int displayTicks = 10; // one-second ticks before the fade
    static constexpr int fadeSteps = 25;

    QLabel* titleLabel;
    QLabel* messageLabel;
    QTimer* unrollTimer;
    QTimer* displayTimer;
    QTimer* fadeTimer;

    void onLoad() override;
    int ticksShown() const { return m_ticks; }
    bool isFading() const { return fadeTimer->isActive(); }
    // The top row of the part uncovered so far.
    int visibleTop() const { return std::max(m_edge, 0); }
    // The alpha the window is painted with (255 until it fades).
    int paintedAlpha() const { return m_paintedAlpha; }
    // Replaces the message and repaints everything visible.
    void setMessage(const QString& message);

public slots:
    void onUnrollTick();
    void onDisplayTick();
    void onFadeTick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    friend void showDownloadNotification(const QString& message);
    void startFade();
    void stopFade();
    QImage frame() const;

    QPixmap m_picture;
    int m_edge = 0;
    int m_ticks = 0;
    int m_fadeLevel = 255;    // the alpha of the next fade step
    int m_paintedAlpha = 255; // the alpha on screen
};

// Sets the notification's message and shows it: a notification not on screen opens afresh
// (unrolling, ten seconds); one already on screen keeps its timing and takes the new message.
void showDownloadNotification(const QString& message);
