// The skin file, a style sheet every skinned window loads and applies.

#include "support/FuzzInput.h"
#include "support/GuiApplication.h"

#include "shell/ui/Skin.h"

#include <QWidget>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFolder() + QStringLiteral("/Main.skn");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    Skin skin;
    // A skin that the loader rejects ends the run; only a skin that loaded must also apply.
    if (!skin.load(path))
        return 0;
    QWidget window;
    // The window gets a child label, so the sheet is applied to a window that has a child.
    SkinLabel label(QStringLiteral("状态"), &window);
    if (!skin.apply(&window))
        fuzz::fail("a loaded skin did not apply");
    // Polishing both widgets applies the sheet's rules to each of them.
    window.ensurePolished();
    label.ensurePolished();
    return 0;
}
