#pragma once

#include <QString>

#include <optional>

// Reads the password from standard input, so it stays out of the shell's history and the
// process list. On a terminal it asks without echoing, twice when `confirm` is set; from a
// pipe it takes the first line. Returns nothing when the input ends first or the two
// entries differ (the reason is in `problem`).
std::optional<QString> readPassword(bool confirm, QString& problem);
