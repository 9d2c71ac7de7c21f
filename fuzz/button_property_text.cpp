// Button properties written as "Name=Value" lines, each through its setter, then drawn.

#include "support/ButtonFixture.h"
#include "support/FuzzInput.h"

#include "button/ButtonPropertyText.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QStringList lines =
        QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)).split(u'\n');
    fuzz::ButtonFixture button;
    for (const QString& line : lines.mid(0, 32)) {
        // Pictures are file paths; the fuzzer may only name files it cannot block on.
        if (line.trimmed().startsWith(QLatin1String("picture"), Qt::CaseInsensitive) ||
            line.trimmed().startsWith(QLatin1String("mouseicon"), Qt::CaseInsensitive))
            continue;
        (void)applyButtonPropertyAssignment(button.model, line);
    }
    button.redraw();
    return 0;
}
