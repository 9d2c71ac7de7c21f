#pragma once

#include <QWidget>

class QMenu;
class QPlainTextEdit;
class mxbutton;

// Every style of the styled button in its three modes, and one button per popup-menu
// alignment, each with a tooltip; the events the buttons raise scroll by in a log.
class ButtonLab : public QWidget {
    Q_OBJECT
public:
    explicit ButtonLab(QWidget* parent = nullptr);

private:
    mxbutton* addButton(QWidget* container, const QRect& geometry, const QString& caption);
    void watch(mxbutton* button);
    void log(const QString& line);

    QMenu* menu;
    QPlainTextEdit* eventLog;
};
