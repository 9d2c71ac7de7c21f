// The user's keyword list: loaded, saved as the keyword window saves it, loaded again.

#include "support/FuzzInput.h"

#include "keywords/KeywordFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = fuzz::scratchFolder() + QStringLiteral("/user.mv");
    fuzz::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList entries = KeywordFile::load(path);
    // What a save writes is what the next load gives, empty lines left out.
    if (KeywordFile::save(path, entries).ok() &&
        KeywordFile::load(path) != KeywordFile::withoutEmpty(entries) &&
        !(KeywordFile::withoutEmpty(entries).isEmpty() &&
          KeywordFile::load(path) == QStringList{QString()}))
        fuzz::fail("a saved keyword list loads otherwise");
    return 0;
}
