// The button property file: every control's stored properties loaded into a button and
// drawn, then saved and loaded again.

#include "support/ButtonFixture.h"
#include "support/FuzzInput.h"

#include "button/ButtonProperties.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ButtonPropertyFile file;
    if (!file.fromJson(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size))))
        return 0;
    for (const QString& name : file.names()) {
        fuzz::ButtonFixture button;
        button.model.readProperties(file.bag(name));
        button.redraw();
    }
    ButtonPropertyFile again;
    if (!again.fromJson(file.toJson()) || again.names() != file.names())
        fuzz::fail("a file loaded does not load again once saved");
    return 0;
}
