// A fetched web page decoded by the character set it declares.

#include "support/FuzzInput.h"

#include "update/PageText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray body(reinterpret_cast<const char*>(data), qsizetype(size));
    const QByteArray charset = declaredCharset(body);
    if (charset != charset.toLower())
        fuzz::fail("the declared character set is not lower-cased");
    (void)decodePage(body);
    return 0;
}
