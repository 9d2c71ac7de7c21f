/*
 * Keeps one action per destination in a table built on first use, so wiring may register at any
 * time. An empty action removes the entry, and go runs a copy of the action it finds.
 */
#include "shell/Navigator.h"

#include <map>

namespace Navigator {

namespace {

std::map<Destination, std::function<void()>>& actions() {
    static std::map<Destination, std::function<void()>> table;
    return table;
}

} // namespace

void setAction(Destination destination, std::function<void()> action) {
    if (action)
        actions()[destination] = std::move(action);
    else
        actions().erase(destination);
}

bool hasAction(Destination destination) {
    return actions().count(destination) > 0;
}

bool go(Destination destination) {
    const auto found = actions().find(destination);
    if (found == actions().end())
        return false;
    // A copy: the action may replace the table's entry while it runs.
    const std::function<void()> action = found->second;
    action();
    return true;
}

void clear() {
    actions().clear();
}

} // namespace Navigator
