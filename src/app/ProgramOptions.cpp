#include "app/ProgramOptions.h"

#include "platform/InstallLayout.h"
#include "shell/Version.h"

#include <QCoreApplication>
#include <QTextStream>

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
                   QStringLiteral("FILE")) {
    m_parser.setApplicationDescription(
        QStringLiteral(
            "Orvalin web content filter: front-end.\n"
            "The application folder holds the skin, the pictures, the key files and the lists\n"
            "and history the program keeps; orvalin-keytool --help explains how to create the\n"
            "key files. The settings are read from %1 when installed, from\n"
            "orvalin.ini in the application folder otherwise (DIR/orvalin.ini with --app-dir).")
            .arg(platform::installedConfigFile()));
    m_parser.addOptions({m_help, m_version, m_appDir, m_screenshot});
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
        return 0;
    }
    if (m_parser.isSet(m_version)) {
        QTextStream(stdout) << "orvalin " << programVersionText() << Qt::endl;
        return 0;
    }
    return std::nullopt;
}

void ProgramOptions::process(const QCoreApplication& app) {
    m_parser.process(app);
}

std::optional<QString> ProgramOptions::appDir() const {
    if (!m_parser.isSet(m_appDir))
        return std::nullopt;
    return m_parser.value(m_appDir);
}

std::optional<QString> ProgramOptions::screenshot() const {
    if (!m_parser.isSet(m_screenshot))
        return std::nullopt;
    return m_parser.value(m_screenshot);
}
