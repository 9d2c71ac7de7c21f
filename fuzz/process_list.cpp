// The process list as read from /proc, where any process chooses its own command line and
// short name. Input parts: stat, cmdline, comm, the executable link's target, a name to look
// for (a missing part is a missing file).

#include "support/FuzzInput.h"

#include "platform/ProcessList.h"

#include <QDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QList<QByteArray> parts = fuzz::splitParts(data, size);
    const QString root = fuzz::scratchFolder() + QStringLiteral("/proc");
    const QString pidDir = root + QStringLiteral("/4242");
    QDir().mkpath(pidDir);
    const char* const files[] = {"stat", "cmdline", "comm"};
    for (int i = 0; i < 3; ++i) {
        const QString path = pidDir + u'/' + QLatin1String(files[i]);
        if (i < parts.size())
            fuzz::writeFile(path, parts[i]);
        else
            fuzz::removeFile(path);
    }
    const QString exe = pidDir + QStringLiteral("/exe");
    QFile::remove(exe);
    if (parts.size() > 3 && !parts[3].isEmpty() && !parts[3].contains('\0'))
        QFile::link(QFile::decodeName(parts[3]), exe);
    const QString wanted = parts.size() > 4 ? QString::fromUtf8(parts[4]) : QStringLiteral("x.exe");

    const platform::Result<bool> found = platform::anyProcess(
        root, [&](const auto& entry) { return platform::processHasName(entry, wanted); });
    if (!found)
        fuzz::fail("the stand-in process list could not be read");
    return 0;
}
