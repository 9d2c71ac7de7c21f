#pragma once

namespace platform {

class MessageBoxPresenter;

// Real modal Qt dialogs for the message-box facade. The program puts them into its
// environment at start; until then (and in tests that install a recorder) no dialog appears.
MessageBoxPresenter* dialogMessageBoxes();

} // namespace platform
