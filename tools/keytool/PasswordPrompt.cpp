/*
 * Gets a password from standard input. readPassword reads one plain line from a pipe, or prompts
 * on a terminal through askSilently, and both paths go through readLine. When it fails, the reason
 * is left in the caller's problem string.
 */
#include "PasswordPrompt.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// One line of standard input without its line end; nothing at the end of the input.
std::optional<QString> readLine() {
    std::string line;
    if (!std::getline(std::cin, line))
        return std::nullopt;
    // Drops a carriage return so a CRLF line end never becomes part of the password.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

// Asks on the terminal with the echo switched off, and puts the echo back afterwards.
std::optional<QString> askSilently(const char* prompt) {
    // The prompt goes to standard error, leaving standard output for the tool's results.
    std::fputs(prompt, stderr);
    std::fflush(stderr);
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    std::optional<QString> answer = readLine();
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    // Supplies the line end that the hidden Enter did not show.
    std::fputs("\n", stderr);
    return answer;
}

} // namespace

std::optional<QString> readPassword(bool confirm, QString& problem) {
    // From a pipe only one line is read, even when confirm is set.
    if (!::isatty(STDIN_FILENO)) {
        std::optional<QString> piped = readLine();
        if (!piped)
            problem = QStringLiteral("no password: give --password or one line on standard input");
        return piped;
    }
    std::optional<QString> first = askSilently("Password: ");
    if (!first) {
        problem = QStringLiteral("no password: give --password or type it when asked");
        return std::nullopt;
    }
    if (!confirm)
        return first;
    const std::optional<QString> second = askSilently("Repeat the password: ");
    // A second entry cut off by end of input is empty, so it never equals the engaged first one
    // and is reported as a mismatch.
    if (second != first) {
        problem = QStringLiteral("the two passwords differ");
        return std::nullopt;
    }
    return first;
}
