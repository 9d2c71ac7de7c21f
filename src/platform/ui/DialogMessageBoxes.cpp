/*
 * Turns a platform message-box request into a modal QMessageBox and its answer back into a
 * MsgResult. The request's icon and button set are mapped to Qt's enums. The box is parented to
 * the active window and run with exec(), and the pressed button is mapped back. A single presenter
 * object lives for the whole process, and dialogMessageBoxes() hands out its address.
 */
#include "platform/ui/DialogMessageBoxes.h"

#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {

// MsgIcon::None, and any value outside the enum, falls through to NoIcon.
QMessageBox::Icon toQt(MsgIcon icon) {
    switch (icon) {
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    case MsgIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(MsgButtons buttons) {
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// Any code not listed, Ok among them, gives MsgResult::Ok.
MsgResult fromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    default:
        return MsgResult::Ok;
    }
}

class DialogPresenter final : public MessageBoxPresenter {
public:
    MsgResult show(const MsgBoxRequest& request) override {
        // When no window is active, activeWindow() is null and the box simply has no parent.
        QMessageBox box(toQt(request.icon), request.title, request.text, toQt(request.buttons),
                        QApplication::activeWindow());
        return fromQt(box.exec());
    }
};

} // namespace

MessageBoxPresenter* dialogMessageBoxes() {
    static DialogPresenter presenter;
    return &presenter;
}

} // namespace platform
