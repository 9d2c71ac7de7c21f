// The hidden and system flags read from a file's "user.DOSATTRIB" attribute, as other
// systems write it. Input: the attribute's raw value.

#include "support/FuzzInput.h"

#include "platform/FileAttributes.h"

#include <QFile>

#include <sys/xattr.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFolder() + QStringLiteral("/flagged.mv");
    fuzz::writeFile(path, "x");
    const QByteArray native = QFile::encodeName(path);
    if (::setxattr(native.constData(), "user.DOSATTRIB", data, size, 0) != 0)
        return 0; // too large for the file system, or attributes unsupported here
    const platform::DosAttributes read = platform::dosAttributes(path);
    if (platform::fileExists(path) == (read.hidden || read.system))
        fuzz::fail("a hidden file counts as present or a plain one as absent");

    // Turning both flags over keeps the other bits and reads back as written.
    const platform::DosAttributes flipped{!read.hidden, !read.system};
    if (platform::setDosAttributes(path, flipped)) {
        const platform::DosAttributes again = platform::dosAttributes(path);
        if (again.hidden != flipped.hidden || again.system != flipped.system)
            fuzz::fail("the flags written do not read back");
    }
    return 0;
}
