#include "protect/ComponentRepair.h"

#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "platform/KeyStore.h"
#include "update/Downloader.h"

#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>

namespace ComponentRepair {

namespace {

constexpr int kDownloadTimeOut = 5000;

QString dateText(const QDateTime& when) {
    return when.isValid() ? QLocale::system().toString(when.toLocalTime(), QLocale::ShortFormat)
                          : QString();
}

// The completion body must not claim success for a program that is still missing or
// altered; the user learns which ones to try again.
QString bodyFor(const QStringList& notRepaired) {
    if (notRepaired.isEmpty())
        return kDoneBody;
    return QStringLiteral("以下组件未能修复：%1。请检查网络连接后再次运行系统修复。")
        .arg(notRepaired.join(QStringLiteral("、")));
}

} // namespace

const QList<Component>& components() {
    static const QList<Component> table{
        {QStringLiteral("   检测“Halv”引擎”"), QStringLiteral("\\halvengine.exe"),
         QStringLiteral("102400"), QStringLiteral("/tessal/halvengine.exe"), Host::Repair,
         QStringLiteral("“Halv”过滤引擎")},
        {QStringLiteral("   检测“Pellam”狙击组件"), QStringLiteral("\\Pellam.exe"),
         QStringLiteral("147456"), QStringLiteral("/softrepair/tessal/Pellam.exe"), Host::Web,
         QStringLiteral("“Pellam”狙击组件")},
        {QStringLiteral("   检测自启动组件"), QStringLiteral("\\tslrun.exe"),
         QStringLiteral("77824"), QStringLiteral("/softrepair/tessal/tslrun.exe"), Host::Web,
         QStringLiteral("自启动组件")},
    };
    return table;
}

void run(const RepairUi& ui) {
    auto setTitle = [&ui](const QString& caption) {
        if (ui.setTitle)
            ui.setTitle(caption);
    };
    const platform::Config& config = platform::config();
    Downloader downloader;
    QStringList notRepaired;

    for (const Component& component : components()) {
        setTitle(kProductName + component.progressText);
        const QString path = platform::appPath(component.fileName);
        const bool wanted =
            !platform::fileExists(path) || fileInfo(path, 3) != component.expectedSize;
        if (!wanted)
            continue;
        const QString host = component.host == Host::Repair ? config.repairHost : config.webHost;
        const QString url = platform::hostUrl(host, component.downloadPath);
        if (downloader.download(url, path, kDownloadTimeOut) == 0)
            notRepaired << component.displayName;
    }

    setTitle(kProductName + kHijackProgressText);
    removeHijacks();

    if (ui.showPopup)
        ui.showPopup(kDoneTitle, kDoneHeadline, bodyFor(notRepaired));
    setTitle(kProductName);
}

QString fileInfo(const QString& path, int selector) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    switch (selector) {
    case 0:
        return dateText(info.birthTime());
    case 1:
        return dateText(info.lastModified());
    case 2:
        return dateText(info.lastRead());
    case 3:
        return QString::number(info.size());
    case 4:
        return QMimeDatabase().mimeTypeForFile(info).comment();
    default:
        return {};
    }
}

void removeHijacks() {
    platform::KeyStore store = platform::KeyStore::localMachine();
    if (!store.canOpen(kHijackKeyPath, platform::KeyStore::Access::All))
        return;
    // Names first, deletions after: a deletion cannot make the walk skip a neighbour.
    QStringList matching;
    for (const QString& name : store.subkeys(kHijackKeyPath))
        if (kHijackNames.contains(name, Qt::CaseSensitive))
            matching << name;
    for (const QString& name : matching)
        deleteHijackKey(name);
}

bool deleteHijackKey(const QString& name) {
    return platform::KeyStore::localMachine().deleteKey(kHijackKeyPath + QLatin1Char('\\') + name);
}

} // namespace ComponentRepair
