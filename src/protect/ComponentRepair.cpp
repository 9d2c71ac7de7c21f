/*
 * Downloads again each listed program that is missing or whose size text differs, and gives it
 * back its permission bits. It then deletes the hijack subkeys and builds the popup text, which
 * names whatever is still broken. run() walks components() in order and collects names that failed
 * and names whose signature failed. It adds removeHijacks()'s leftovers and hands all three to the
 * popup callback. A static flag, cleared on every exit, turns away a second run that starts while
 * a download waits in the event loop.
 */
#include "protect/ComponentRepair.h"

#include "platform/AppDir.h"
#include "platform/Config.h"
#include "platform/FileAttributes.h"
#include "platform/RegistryStore.h"
#include "update/Downloader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeDatabase>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>

#include <sys/stat.h>

namespace ComponentRepair {

namespace {

// An invalid time, such as a birth time the file system does not keep, gives an empty string
// instead of a date.
QString dateText(const QDateTime& when) {
    return when.isValid() ? QLocale::system().toString(when.toLocalTime(), QLocale::ShortFormat)
                          : QString();
}

// The completion body must not claim success for a program that is still missing or
// altered, nor for a hijack entry that is still in place; the user learns what to retry.
QString bodyFor(const QStringList& notRepaired, const QStringList& hijacksLeft) {
    // Example: one component failed and no hijacks left gives the components sentence plus the
    // network hint; both lists non-empty gives both sentences plus the combined hint.
    if (notRepaired.isEmpty() && hijacksLeft.isEmpty())
        return doneBody();
    const QString separator = QCoreApplication::translate("ComponentRepair", "、");
    const QString components =
        QCoreApplication::translate("ComponentRepair", "以下组件未能修复：%1。")
            .arg(notRepaired.join(separator));
    const QString hijacks =
        QCoreApplication::translate("ComponentRepair", "以下映像劫持项未能清除：%1。")
            .arg(hijacksLeft.join(separator));
    if (hijacksLeft.isEmpty())
        return components +
               QCoreApplication::translate("ComponentRepair", "请检查网络连接后再次运行系统修复。");
    if (notRepaired.isEmpty())
        return hijacks + QCoreApplication::translate("ComponentRepair",
                                                     "请确认有权修改注册表后再次运行系统修复。");
    return components + hijacks +
           QCoreApplication::translate("ComponentRepair",
                                       "请检查网络连接和注册表权限后再次运行系统修复。");
}

// The permission bits a program file must have after its repair: those of the file it
// replaces, or for a new file the usual ones plus execution by its owner, so that the
// program can be started at all.
mode_t modeAfterRepair(const QString& path) {
    struct stat existing {};
    // Existing file: only the permission, setuid, setgid and sticky bits (07777) are kept, without
    // the file-type bits.
    if (::stat(QFile::encodeName(path).constData(), &existing) == 0)
        return existing.st_mode & 07777;
    // The umask can only be read by setting it, so it is set to 0 and restored at once. Example:
    // umask 022 gives (0666 & ~022) | 0100 = 0744.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return (0666 & ~mask) | S_IXUSR;
}

} // namespace

const QList<Component>& components() {
    // Built once on the first call, so the texts keep the translation in effect at that moment for
    // the rest of the process.
    static const QList<Component> table{
        {QCoreApplication::translate("ComponentRepair", "   检测“Halv”引擎”"),
         QStringLiteral("\\halvengine.exe"), QStringLiteral("102400"),
         QStringLiteral("/tessal/halvengine.exe"), Host::Repair,
         QCoreApplication::translate("ComponentRepair", "“Halv”过滤引擎")},
        {QCoreApplication::translate("ComponentRepair", "   检测“Pellam”狙击组件"),
         QStringLiteral("\\Pellam.exe"), QStringLiteral("147456"),
         QStringLiteral("/softrepair/tessal/Pellam.exe"), Host::Web,
         QCoreApplication::translate("ComponentRepair", "“Pellam”狙击组件")},
        {QCoreApplication::translate("ComponentRepair", "   检测自启动组件"),
         QStringLiteral("\\tslrun.exe"), QStringLiteral("77824"),
         QStringLiteral("/softrepair/tessal/tslrun.exe"), Host::Web,
         QCoreApplication::translate("ComponentRepair", "自启动组件")},
    };
    return table;
}

QString hijackProgressText() {
    return QCoreApplication::translate("ComponentRepair", "   检测映像劫持");
}

QString doneTitle() {
    return QCoreApplication::translate("ComponentRepair", "操作完成！");
}

QString doneHeadline() {
    return QCoreApplication::translate("ComponentRepair", "修复操作完成！");
}

QString doneBody() {
    return QCoreApplication::translate("ComponentRepair",
                                       "修复操作已成功结束！您现在可以正常使用Orvalin了！");
}

QString unfinishedTitle() {
    return QCoreApplication::translate("ComponentRepair", "操作结束");
}

QString unfinishedHeadline() {
    return QCoreApplication::translate("ComponentRepair", "修复未能全部完成！");
}

bool run(const RepairUi& ui) {
    static bool running = false;
    if (running)
        return false;
    running = true;
    // Clears the flag on every return path, so a later request can run again.
    const auto finished = qScopeGuard([] { running = false; });
    auto setTitle = [&ui](const QString& caption) {
        if (ui.setTitle)
            ui.setTitle(caption);
    };
    const platform::Config& config = platform::config();
    Downloader downloader;
    QStringList notRepaired;
    QStringList unverified; // file names whose signature failed, among the not repaired

    for (const Component& component : components()) {
        setTitle(kProductName + component.progressText);
        const QString path = platform::appPath(component.fileName);
        // The existence test comes first, so the size is only read for a file that exists; the
        // size is compared as decimal text.
        const bool wanted = !platform::fileExists(path) ||
                            fileInfo(path, FileProperty::Size) != component.expectedSize;
        if (!wanted)
            continue;
        const QString host = component.host == Host::Repair ? config.repairHost : config.webHost;
        const QString url = platform::hostUrl(host, component.downloadPath);
        // Read before the download, because the download replaces the file whose bits are to be
        // kept.
        const mode_t mode = modeAfterRepair(path);
        // A component whose signature fails is one that could not be fetched: the file in
        // place stays as it was. The popup names a component that failed; what went wrong is
        // for whoever looks into it.
        const Downloader::Result fetched =
            downloader.download(url, path, Downloader::programRequirements());
        // Zero bytes covers a failed fetch as well as an empty file; only an Unverified outcome
        // also records the file name for the signature notice.
        if (fetched.bytes == 0) { // an empty component is no repair either
            notRepaired << component.displayName;
            if (fetched.outcome == Downloader::Outcome::Unverified)
                unverified << component.fileName.mid(1); // without the leading backslash
            qWarning().noquote() << "repair:" << url << "not fetched:" << fetched.error;
        } else if (::chmod(QFile::encodeName(path).constData(), mode) != 0) {
            notRepaired << component.displayName;
            qWarning().noquote() << "repair:" << path
                                 << "cannot be made runnable:" << std::strerror(errno);
        }
    }

    setTitle(kProductName + hijackProgressText());
    // Runs whatever the downloads gave, so hijacks are cleared even when every download failed.
    const QStringList hijacksLeft = removeHijacks();

    // Without a popup callback the outcome shows only in the warnings, and run still returns true.
    if (ui.showPopup) {
        const bool repaired = notRepaired.isEmpty() && hijacksLeft.isEmpty();
        QString body = bodyFor(notRepaired, hijacksLeft);
        // The signature notice goes in front of the body, so such a file is named twice: by file
        // name here and by display name among the components.
        if (!unverified.isEmpty())
            body.prepend(
                QCoreApplication::translate("ComponentRepair",
                                            "以下文件的签名无法验证，未被替换：%1。")
                    .arg(unverified.join(QCoreApplication::translate("ComponentRepair", "、"))));
        ui.showPopup(repaired ? doneTitle() : unfinishedTitle(),
                     repaired ? doneHeadline() : unfinishedHeadline(), body);
    }
    setTitle(kProductName);
    return true;
}

QString fileInfo(const QString& path, FileProperty property) {
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    switch (property) {
    case FileProperty::Created:
        return dateText(info.birthTime());
    case FileProperty::Modified:
        return dateText(info.lastModified());
    case FileProperty::Accessed:
        return dateText(info.lastRead());
    case FileProperty::Size:
        // Plain decimal without grouping, the same form as Component::expectedSize.
        return QString::number(info.size());
    case FileProperty::Type:
        return QMimeDatabase().mimeTypeForFile(info).comment();
    }
    // Reached only for a value outside the enum.
    return {};
}

QStringList removeHijacks() {
    platform::RegistryStore store = platform::RegistryStore::localMachine();
    // Names first, deletions after: a deletion cannot make the walk skip a neighbour.
    QStringList matching;
    for (const QString& name : store.subkeys(kHijackKeyPath))
        if (kHijackNames.contains(name, Qt::CaseSensitive))
            matching << name;
    QStringList left;
    // Checked once: without full access to the key, every matching name is reported as left and no
    // deletion is tried.
    const bool changeable = store.canOpen(kHijackKeyPath, platform::RegistryStore::Access::All);
    for (const QString& name : matching)
        if (!changeable || !deleteHijackKey(name))
            left << name;
    return left;
}

bool deleteHijackKey(const QString& name) {
    // The subkey path is the hijack key, a backslash, then the exact name matched in
    // removeHijacks.
    return platform::RegistryStore::localMachine().deleteKey(kHijackKeyPath + QLatin1Char('\\') +
                                                             name);
}

} // namespace ComponentRepair
