#pragma once

#include <QString>

#include <optional>

// A program started on an application folder without its key files could only show a login
// that always fails. Instead it tells what is missing and how to create the files.
// Returns that text, or nothing when the key files are there.
std::optional<QString> firstRunMessage();

// Prints the text for a terminal and shows it in a message box for a desktop start.
void tellFirstRun(const QString& message);
