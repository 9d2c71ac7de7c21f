#pragma once

#include "button/ButtonModel.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// The control's own tooltip: a window of its own, owned by one button, that watches that
// button's mouse input and shows itself after the desktop's usual delay while the mouse rests
// over the button, and hides on leaving, a press, a key or after the usual time. It draws
// as a rectangle or as a balloon with a stem, with an optional bold title beside an icon, on
// the given background colour, at most 240 pixels wide. A button replaces its tooltip each
// time it turns hot.
class ButtonTooltip : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        QString text;
        QString title;
        mx::ToolTipIcon icon = mx::ToolTipIcon::None;
        bool balloon = false;
        QColor background; // invalid: the platform's tooltip colour
        bool rightToLeft = false;
        static Settings of(const ButtonModel& model);
    };

    static constexpr int MaximumWidth = 240;

    ButtonTooltip(QWidget* owner, const Settings& settings);
    ~ButtonTooltip() override;

    const Settings& settings() const { return m_settings; }
    QWidget* owner() const { return m_owner; }
    // Shows the tip now for a cursor at globalPos (the wake-up delay already passed).
    void showAt(const QPoint& globalPos);
    // The delays it uses: before showing, and how long it stays.
    int wakeUpDelay() const;
    int stayTime() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layOut();
    QRect textRect() const;
    QRect titleRect() const;
    QPainterPath outline() const;

    QPointer<QWidget> m_owner;
    Settings m_settings;
    QTimer m_wakeUp;
    QTimer m_fallAsleep;
    QPoint m_lastCursor;
    QSize m_textSize;
    QSize m_titleSize;
    int m_stemX = 16;
};
