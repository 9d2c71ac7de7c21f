/*
 * Builds the repair's interface hooks for the main window; the caption hook holds a guarded
 * pointer, so it does nothing once that window is destroyed.
 */
#include "protect/ui/RepairProgress.h"

#include "shell/ui/NoticePopup.h"

#include <QPointer>
#include <QWidget>

namespace ComponentRepair {

RepairUi mainWindowProgress(QWidget* mainWindow) {
    QPointer<QWidget> window(mainWindow);
    RepairUi ui;
    ui.setTitle = [window](const QString& caption) {
        if (window)
            window->setWindowTitle(caption);
    };
    ui.showPopup = [](const QString& title, const QString& headline, const QString& body) {
        showNotice(title, headline, body);
    };
    return ui;
}

} // namespace ComponentRepair
