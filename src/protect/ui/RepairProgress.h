#pragma once

#include "protect/ComponentRepair.h"

class QWidget;

namespace ComponentRepair {

// Shows progress in mainWindow's caption and the completion in the notice popup.
RepairUi mainWindowProgress(QWidget* mainWindow);

} // namespace ComponentRepair
