#pragma once

#include <QString>

namespace platform {

enum class MsgIcon { None, Critical, Question, Exclamation, Information };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgResult { Ok, Cancel, Yes, No };

struct MsgBoxRequest {
    QString text;
    QString title;
    MsgIcon icon = MsgIcon::None;
    MsgButtons buttons = MsgButtons::Ok;
};

// Every standard message box of the program goes through here, so tests can record what
// was shown and answer it instead of clicking a real dialog.
class MessageBoxPresenter {
public:
    virtual ~MessageBoxPresenter() = default;
    virtual MsgResult show(const MsgBoxRequest& request) = 0;
};

// Hands the box to the installed presenter and returns the button pressed.
MsgResult msgBox(const QString& text, const QString& title, MsgIcon icon,
                 MsgButtons buttons = MsgButtons::Ok);

// A presenter that takes every box in place of the environment's dialogs (tests record with
// it); nullptr gives the boxes back to the dialogs.
void setMessageBoxPresenter(MessageBoxPresenter* presenter);

} // namespace platform
