// The advertisement link start-up fetches. Input: the status as a decimal line, then the
// body.

#include "support/FuzzInput.h"

#include "shell/StartupLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype lineEnd = bytes.indexOf('\n');
    LinkAnswer answer;
    answer.arrived = true;
    answer.status = lineEnd < 0 ? 200 : bytes.left(lineEnd).toInt();
    answer.body = lineEnd < 0 ? bytes : bytes.mid(lineEnd + 1);
    const QString link = chooseAdLink(answer, QStringLiteral("www.example.cn"));
    if (!link.isNull() && answer.body.isEmpty())
        fuzz::fail("an empty answer changed the link");
    (void)decodeLinkBody(answer.body);
    return 0;
}
