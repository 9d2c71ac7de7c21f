/*
 * Creates one offscreen QApplication on the first call; argc and argv are static because
 * QApplication keeps referring to them.
 */
#include "GuiApplication.h"

#include <QApplication>
#include <QByteArray>

namespace fuzz {

void ensureGuiApplication() {
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QApplication(argc, argv);
    }
}

} // namespace fuzz
