#pragma once

#include <functional>

// The one way windows lead to each other. Each destination has an action (show a window,
// run the repair), registered once by the program's wiring; a window asks for a destination
// and never reaches into another window. The shell cannot name the windows of the
// subsystems built on it, so this indirection is what lets the main window open them.
enum class Destination {
    Main,
    Login,
    PasswordSetting,
    Protection,
    Keywords,
    Update,
    History,
    Notice,
    About,
    ComponentRepair,
};

namespace Navigator {

void setAction(Destination destination, std::function<void()> action); // empty removes it
bool hasAction(Destination destination);
// Runs the destination's action; false (and nothing happens) when none is registered.
bool go(Destination destination);
void clear();

} // namespace Navigator
