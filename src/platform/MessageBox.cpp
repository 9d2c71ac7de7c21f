#include "platform/MessageBox.h"

#include "platform/Environment.h"

#include <cstdio>

namespace platform {

namespace {

// With nobody to show it (a tool without windows), the box goes to the error stream and
// the safest answer is taken: a question is answered "no", a choice "cancel".
MsgResult printed(const MsgBoxRequest& request) {
    std::fprintf(stderr, "%s: %s\n", qUtf8Printable(request.title), qUtf8Printable(request.text));
    switch (request.buttons) {
    case MsgButtons::Ok:
        return MsgResult::Ok;
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        return MsgResult::Cancel;
    case MsgButtons::YesNo:
        return MsgResult::No;
    }
    return MsgResult::Ok;
}

} // namespace

MsgResult msgBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons) {
    const MsgBoxRequest request{text, title, icon, buttons};
    if (MessageBoxPresenter* presenter = environment().messageBoxes)
        return presenter->show(request);
    if (MessageBoxPresenter* presenter = environment().dialogBoxes)
        return presenter->show(request);
    return printed(request);
}

void setMessageBoxPresenter(MessageBoxPresenter* presenter) {
    environment().messageBoxes = presenter;
}

} // namespace platform
