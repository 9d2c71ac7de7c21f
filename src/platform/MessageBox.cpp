#include "platform/MessageBox.h"

#include <cstdio>

namespace platform {

namespace {

MessageBoxPresenter*& overridePresenter() {
    static MessageBoxPresenter* presenter = nullptr;
    return presenter;
}

MessageBoxPresenter*& defaultPresenter() {
    static MessageBoxPresenter* presenter = nullptr;
    return presenter;
}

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
    return msgBox(text, title, icon, buttons, QString());
}

MsgResult msgBox(const QString& text, const QString& title, MsgIcon icon, MsgButtons buttons,
                 const QString& detail) {
    const MsgBoxRequest request{text, title, icon, buttons, detail};
    if (!detail.isEmpty())
        std::fprintf(stderr, "orvalin: %s: %s\n", qUtf8Printable(title), qUtf8Printable(detail));
    if (MessageBoxPresenter* presenter = overridePresenter())
        return presenter->show(request);
    if (MessageBoxPresenter* presenter = defaultPresenter())
        return presenter->show(request);
    return printed(request);
}

void setMessageBoxPresenter(MessageBoxPresenter* presenter) {
    overridePresenter() = presenter;
}

void setDefaultMessageBoxPresenter(MessageBoxPresenter* presenter) {
    defaultPresenter() = presenter;
}

} // namespace platform
