#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Repair of the filter's three programs in the application folder: any that is missing
// (or hidden) or has another size than expected is downloaded again (keeping the permission
// bits of the file it replaces; a new one is executable by its owner), then the registry
// entries that hijack their start are removed and the user is told what was repaired. With a
// configured key, a fetched program replaces nothing unless its signature is valid
// (Downloader::programRequirements); the popup names the files whose signature failed.
namespace ComponentRepair {

// What the repair shows while it runs: the main window's caption and the notice popup.
struct RepairUi {
    std::function<void(const QString& caption)> setTitle;
    std::function<void(const QString& title, const QString& headline, const QString& body)>
        showPopup;
};

enum class Host { Repair, Web };

struct Component {
    QString progressText; // shown after the product name, begins with three spaces
    QString fileName;     // in the application folder
    QString expectedSize; // decimal text, compared as text
    QString downloadPath;
    Host host;
    QString displayName; // names the component when it could not be repaired
};

const QList<Component>& components();

inline const QString kProductName = QStringLiteral("Orvalin");
// Texts of the repair's progress and of its popup when everything was repaired, in the
// interface's language.
QString hijackProgressText(); // shown after the product name, begins with three spaces
QString doneTitle();
QString doneHeadline();
QString doneBody();

// The registry key whose subkeys can name a debugger started instead of a program.
inline const QString kHijackKeyPath =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Image File Execution Options");
inline const QStringList kHijackNames{QStringLiteral("halvengine.exe"),
                                      QStringLiteral("Pellam.exe"), QStringLiteral("tslrun.exe")};

// The popup's title and headline when something could not be repaired: the body names
// what, and neither of them may claim the repair succeeded.
QString unfinishedTitle();
QString unfinishedHeadline();

// Runs the whole repair on the calling thread and returns true once the popup is shown.
// Hosts and the registry stand-in come from the configuration. The downloads yield to the event
// loop, where the repair may be asked for again: while one runs, another request returns
// false at once and does nothing.
bool run(const RepairUi& ui);

// One property of a file as text: the times as local date and time, the size in bytes,
// the type as its description. A missing file (or a value outside the enum) gives "".
enum class FileProperty { Created, Modified, Accessed, Size, Type };
QString fileInfo(const QString& path, FileProperty property);

// Deletes every subkey of the hijack key named exactly (letter case included) after one
// of the three programs. Returns the names of those still in place: a key that could not be
// deleted (it has subkeys, or the store refuses the change).
QStringList removeHijacks();
bool deleteHijackKey(const QString& name);

} // namespace ComponentRepair
