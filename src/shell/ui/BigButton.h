#pragma once

#include <QAbstractButton>
#include <QPixmap>

// The main window's three large buttons are picture buttons that only report clicks. They
// are made here and nowhere else, so a richer button control can replace them in one place.
class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit PictureButton(const QPixmap& picture, QWidget* parent = nullptr);

    const QPixmap& picture() const { return m_picture; }
    QSize sizeHint() const override { return m_picture.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    QPixmap m_picture;
    bool m_hovered = false;
    bool m_keyboardFocus = false; // the focus mark is only for keyboard users
};

using BigButton = PictureButton;

inline BigButton* makeBigButton(const QPixmap& picture, QWidget* parent) {
    return new PictureButton(picture, parent);
}

// Calls `handler` on `receiver` for each click of the button.
template <class Receiver, class Handler>
void onBigButtonClick(BigButton* button, Receiver* receiver, Handler handler) {
    QObject::connect(button, &PictureButton::clicked, receiver, handler);
}
