/*
 * Program entry, ordered so that each stage needs as little as possible. It first answers a
 * fetch-helper run, then --help or --version, then checks that the display can be reached, and
 * only after that creates the QApplication. Next it installs dialogs, translations, the
 * environment and the font, and wires each Navigator destination to a window. Finally it either
 * prints the first-run message or loads the StartupWindow, and runs the event loop only while a
 * window is loaded.
 */
#include "access/ui/LoginWindow.h"
#include "access/ui/PasswordWindow.h"
#include "app/DisplayCheck.h"
#include "app/FirstRun.h"
#include "app/ProgramOptions.h"
#include "keywords/ui/HistoryWindow.h"
#include "keywords/ui/KeywordWindow.h"
#include "platform/AppDir.h"
#include "platform/BackgroundFetch.h"
#include "platform/Config.h"
#include "platform/DriveTable.h"
#include "platform/Environment.h"
#include "platform/InstallLayout.h"
#include "platform/Language.h"
#include "platform/ui/DialogMessageBoxes.h"
#include "protect/ComponentRepair.h"
#include "protect/ui/ProtectionWindow.h"
#include "protect/ui/RepairProgress.h"
#include "shell/Navigator.h"
#include "shell/ui/AppFont.h"
#include "shell/ui/Artwork.h"
#include "shell/ui/MainWindow.h"
#include "shell/ui/StartupWindow.h"
#include "shell/ui/WindowRegistry.h"
#include "update/ui/AboutWindow.h"
#include "update/ui/AnnouncementWindow.h"
#include "update/ui/UpdateWindow.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

namespace {

// Saves a picture of the first window on the screen (or, where the platform cannot grab the
// screen, of the window alone) and ends the program: lets the demo show what a user sees.
void scheduleScreenshot(const QString& file, int delayMs) {
    // After the delay it takes the active window, or else the first visible top-level one. It
    // grabs that window with a 24-pixel margin from the screen, or the whole screen when there is
    // no window. If the screen grab fails it renders the window itself. The exit code is 0 only
    // when a picture was saved.
    QTimer::singleShot(delayMs, [file] {
        QPixmap picture;
        QWidget* window = QApplication::activeWindow();
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            // Once a window has been chosen, later candidates are ignored, so the first visible
            // one is kept.
            if (!window && candidate->isVisible())
                window = candidate;
        }
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // The window with a margin of desktop around it, as a user would see it.
            const QRect area =
                window ? window->frameGeometry().adjusted(-24, -24, 24, 24) : screen->geometry();
            picture = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        }
        if (picture.isNull() && window)
            picture = window->grab();
        const bool saved = !picture.isNull() && picture.save(file);
        QCoreApplication::exit(saved ? 0 : 1);
    });
}

// The one place that knows which window each destination is.
void wireNavigation() {
    using namespace WindowRegistry;
    // Each destination shows exactly one window type through WindowRegistry.
    Navigator::setAction(Destination::Main, [] { show<MainWindow>(); });
    Navigator::setAction(Destination::Login, [] { show<LoginWindow>(); });
    Navigator::setAction(Destination::PasswordSetting, [] { show<PasswordWindow>(); });
    Navigator::setAction(Destination::Protection, [] { show<ProtectionWindow>(); });
    Navigator::setAction(Destination::Keywords, [] { show<KeywordWindow>(); });
    Navigator::setAction(Destination::History, [] { show<HistoryWindow>(); });
    Navigator::setAction(Destination::Update, [] { show<UpdateWindow>(); });
    Navigator::setAction(Destination::Notice, [] { show<AnnouncementWindow>(); });
    Navigator::setAction(Destination::About, [] { show<AboutWindow>(); });
    Navigator::setAction(Destination::ComponentRepair, [] {
        // isLoaded is checked first, so when no main window is loaded the repair gets nullptr
        // instead of a window from get<MainWindow>().
        QWidget* mainWindow = isLoaded<MainWindow>() ? &get<MainWindow>() : nullptr;
        ComponentRepair::run(ComponentRepair::mainWindowProgress(mainWindow));
    });
}

} // namespace

int main(int argc, char** argv) {
    // The program started again to run one network fetch of its own (Environment::fetchHelper).
    if (const std::optional<int> fetched = platform::answerFetchHelper(argc, argv))
        return *fetched;
    ProgramOptions options;
    if (const std::optional<int> answered = options.answerWithoutDisplay(argc, argv))
        return *answered;
    // The xcb connection this check may open is held while the QApplication is constructed and
    // released right after.
    DisplayCheck display(argc, argv);
    if (const std::optional<QString> problem = display.problem()) {
        QTextStream(stderr) << "orvalin: " << *problem << Qt::endl;
        return 1;
    }

    QApplication app(argc, argv);
    display.release();
    QApplication::setApplicationName(QStringLiteral("Orvalin"));
    // Closing the last window does not quit by itself; setQuitWhenEmpty below gives that decision
    // to WindowRegistry.
    QApplication::setQuitOnLastWindowClosed(false);
    // Message boxes and dialogs carry the program's icon like its own windows.
    QApplication::setWindowIcon(programIcon());
    // Dialog boxes go on the current environment before options are processed. The environment
    // built below is a separate object and gets the same field again before it is installed.
    platform::environment().dialogBoxes = platform::dialogMessageBoxes();
    // process() may end the program here for an unknown option or a bad --lang value.
    options.process(app);
    if (!platform::installTranslations(options.language()))
        qWarning(
            "orvalin: the English translation could not be loaded; the interface stays Chinese");

    platform::Environment environment =
        platform::systemEnvironment(options.appDir().value_or(QString()));
    environment.dialogBoxes = platform::dialogMessageBoxes();
    // A fetch helper run starts this same executable, which answerFetchHelper catches at the top
    // of main.
    environment.fetchHelper = QCoreApplication::applicationFilePath();
    platform::installEnvironment(std::move(environment));
    // The application folder's files are set up as the environment above now defines that folder.
    platform::shareNewFilesWithFolderGroup(platform::appDir());
    applyProgramFont(app);

    wireNavigation();
    WindowRegistry::setQuitWhenEmpty(true);
    // The timer is armed before any window exists; 1500 ms later it captures whatever window is
    // then active or visible.
    if (const std::optional<QString> file = options.screenshot())
        scheduleScreenshot(*file, 1500);

    // A missing key file ends the run with code 0 once the message is shown, and no window opens.
    if (const std::optional<QString> setUp = firstRunMessage()) {
        tellFirstRun(*setUp);
        return 0;
    }
    WindowRegistry::get<StartupWindow>();
    // If loading the StartupWindow left no window loaded, the program returns 0 instead of
    // starting an event loop that no window close could end.
    if (WindowRegistry::loadedCount() == 0)
        return 0;
    return app.exec();
}
