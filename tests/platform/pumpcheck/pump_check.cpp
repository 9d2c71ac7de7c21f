// Pumps events once, with a yield permit held ("held") or without ("unheld"). Built with the
// pump's check on whatever the build type, so tests see what a debug or sanitizer build does.
#include "platform/EventPump.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>
#include <optional>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (!platform::yieldsChecked()) {
        std::fputs("built without the check\n", stderr);
        return 3;
    }
    if (argc != 2)
        return 2;
    std::optional<platform::YieldPermit> permit;
    if (std::strcmp(argv[1], "held") == 0)
        permit.emplace();
    platform::pumpEvents();
    return 0;
}
