/*
 * Wraps QCommandLineParser with five options: help, version, app-dir, screenshot and lang. It
 * works in two phases. answerWithoutDisplay parses the raw argv before any application exists and
 * answers --help or --version with an exit code. process() later runs the full Qt parse on the
 * application's arguments and ends the program on a lang value that languageFromName rejects. The
 * getters return nullopt for options that were not given, and language() falls back to the
 * locale's language.
 */
#include "app/ProgramOptions.h"

#include "platform/InstallLayout.h"
#include "shell/Version.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

// Each option is built here with its names, help text and value name; the constructor adds all
// five to the parser afterward.
ProgramOptions::ProgramOptions()
    : m_help({QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Show this help and exit.")),
      m_version({QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Print the version and exit.")),
      m_appDir(
          QStringLiteral("app-dir"),
          QStringLiteral("Application folder to run on (default: %1 when installed, the folder "
                         "of the executable otherwise).")
              .arg(platform::installedAppDir()),
          QStringLiteral("DIR")),
      m_screenshot(QStringLiteral("screenshot"),
                   QStringLiteral("Save a picture of the first window and exit."),
                   QStringLiteral("FILE")),
      m_lang(QStringLiteral("lang"),
             QStringLiteral("Language of the interface: zh (Chinese) or en (English); by default "
                            "Chinese for a Chinese locale, English otherwise."),
             QStringLiteral("LANG")) {
    // The description names the installed settings file, taken from platform::installedConfigFile,
    // so the help text shows the real path.
    m_parser.setApplicationDescription(
        QStringLiteral(
            "Orvalin web content filter: front-end.\n"
            "The application folder holds the skin, the pictures, the key files and the lists\n"
            "and history the program keeps; orvalin-keytool --help explains how to create the\n"
            "key files. The settings are read from %1 when installed, from\n"
            "orvalin.ini in the application folder otherwise (DIR/orvalin.ini with --app-dir).")
            .arg(platform::installedConfigFile()));
    m_parser.addOptions({m_help, m_version, m_appDir, m_screenshot, m_lang});
}

std::optional<int> ProgramOptions::answerWithoutDisplay(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Errors wait for the full parse: options of the window system are not known here.
    m_parser.parse(arguments);
    if (m_parser.isSet(m_help)) {
        // The usage line names the program as it was started; no window system is needed.
        const QCoreApplication application(argc, argv);
        QTextStream(stdout) << m_parser.helpText();
        // Help and version return exit code 0, and main stops before the display check.
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        // The version is printed on stdout with the program name first.
        QTextStream(stdout) << "orvalin " << programVersionText() << Qt::endl;
        return 0;
    }
    // Without help or version, nullopt tells main to go on with startup.
    return std::nullopt;
}

void ProgramOptions::process(const QCoreApplication& app) {
    m_parser.process(app);
    // An unknown option or --help seen at this stage is handled by process() itself. Example:
    // "--lang fr" prints a message to stderr and exits with code 1.
    if (m_parser.isSet(m_lang) && !platform::languageFromName(m_parser.value(m_lang))) {
        QTextStream(stderr) << QCoreApplication::applicationName()
                            << ": --lang takes zh or en, not " << m_parser.value(m_lang)
                            << Qt::endl;
        ::exit(1);
    }
}

platform::Language ProgramOptions::language() const {
    // A set but unrecognised value also falls back to the locale. After process() has run, no such
    // value can reach this point.
    if (m_parser.isSet(m_lang))
        if (const std::optional<platform::Language> chosen =
                platform::languageFromName(m_parser.value(m_lang)))
            return *chosen;
    return platform::languageForLocale();
}

std::optional<QString> ProgramOptions::appDir() const {
    // An unset option gives nullopt, while a value given as an empty string comes back as an empty
    // string.
    if (!m_parser.isSet(m_appDir))
        return std::nullopt;
    return m_parser.value(m_appDir);
}

// The value is the file name exactly as typed; nothing here checks that it can be written.
std::optional<QString> ProgramOptions::screenshot() const {
    if (!m_parser.isSet(m_screenshot))
        return std::nullopt;
    return m_parser.value(m_screenshot);
}
