// A raw server answer (status line, head, body; any bytes) as the text fetch and the
// downloader read it, and the length header as the downloader reads it.

#include "support/FuzzInput.h"
#include "support/LoopbackServer.h"

#include "platform/EventPump.h"
#include "platform/HttpText.h"
#include "update/Downloader.h"

#include <QFile>

namespace {

fuzz::LoopbackServer& server() {
    static fuzz::LoopbackServer instance;
    return instance;
}

const QByteArray kOldContent = "old content";

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    server();
    platform::setEventPump([] {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray response(reinterpret_cast<const char*>(data), qsizetype(size));
    server().setResponse(response);
    (void)Downloader::lengthFromHeader(response);

    const platform::HttpTextResult text = platform::fetchText(server().url("/ad.txt"), 2000);
    if (text.ok && !text.complete)
        fuzz::fail("a cut answer was taken as text");

    const QString target = fuzz::scratchFolder() + QStringLiteral("/download.bin");
    fuzz::writeFile(target, kOldContent);
    Downloader downloader;
    platform::HttpReader::Options options;
    options.connectTimeoutMs = 2000;
    options.headTimeoutMs = 2000;
    options.stallTimeoutMs = 2000;
    options.maxRedirects = 3;
    downloader.setTransferOptions(options);
    const Downloader::Result received = downloader.download(server().url("/file.exe"), target);

    QFile file(target);
    if (!file.open(QIODevice::ReadOnly))
        fuzz::fail("the target is gone");
    const QByteArray content = file.readAll();
    if (received.completed()) {
        if (content.size() != received.bytes)
            fuzz::fail("the target does not hold the bytes counted");
        // What the text fetch got from the same answer is the whole body.
        if (text.ok && content != text.body)
            fuzz::fail("the download and the text fetch disagree on the body");
    } else if (content != kOldContent) {
        fuzz::fail("a failed download changed the target");
    }
    return 0;
}
