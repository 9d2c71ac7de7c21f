#pragma once

namespace platform {

// Makes the message-box facade show real modal Qt dialogs. The program calls this once at
// start; until then (and in tests that install a recorder) no dialog can appear.
void useDialogMessageBoxes();

} // namespace platform
