#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>

#include "platform/Language.h"

#include <optional>

class QCoreApplication;

// The program's command line. `--help` and `--version` are answered before any window
// system is touched, so both work on a machine without a display.
class ProgramOptions {
public:
    ProgramOptions();

    // Prints the help or the version when asked for; returns the exit code in that case.
    std::optional<int> answerWithoutDisplay(int argc, char** argv);

    // The full parse, after the application has taken its own options (-platform, -display);
    // an unknown option ends the program with a message.
    void process(const QCoreApplication& app);

    std::optional<QString> appDir() const;
    std::optional<QString> screenshot() const;
    // The interface's language: --lang zh|en, else the one of the user's locale.
    platform::Language language() const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_appDir;
    QCommandLineOption m_screenshot;
    QCommandLineOption m_lang;
};
