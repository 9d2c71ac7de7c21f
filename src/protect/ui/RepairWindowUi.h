#pragma once

#include "protect/ModRepair.h"

class QWidget;

namespace ModRepair {

// Shows progress in mainWindow's caption and the completion in the notice popup.
RepairUi windowUi(QWidget* mainWindow);

} // namespace ModRepair
