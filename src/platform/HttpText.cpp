/*
 * Fetches a whole response into memory with a blocking HttpReader, letting one timeout bound the
 * connection, any body stall and the whole transfer, and reports the status, the body and an error
 * text together.
 */
#include "platform/HttpText.h"

#include "platform/HttpReader.h"

namespace platform {

namespace {
// Nothing this program fetches as text comes near this; a larger answer is no text of ours.
constexpr qsizetype maxBody = 16 * 1024 * 1024;
} // namespace

HttpTextResult fetchText(const QString& url, int timeoutMs) {
    HttpReader::Options options;
    options.connectTimeoutMs = timeoutMs;
    options.stallTimeoutMs = timeoutMs;
    options.totalTimeoutMs = timeoutMs;
    HttpReader reader(options);

    HttpTextResult result;
    if (!reader.isValid() || !reader.open(url)) {
        result.error = reader.errorString();
        return result;
    }
    result.status = reader.statusCode();
    char buffer[16 * 1024];
    for (;;) {
        const qint64 count = reader.read(buffer, sizeof buffer);
        if (count == 0) {
            result.complete = true;
            break;
        }
        if (count < 0) {
            result.error = reader.errorString();
            break;
        }
        // The size is checked before appending, so the body never passes maxBody: with 10 KiB left
        // under the limit, a 16 KiB piece stops the loop and keeps the body as it was.
        if (result.body.size() + count > maxBody) {
            result.error = QStringLiteral("the answer is larger than %1 bytes").arg(maxBody);
            break;
        }
        result.body.append(buffer, count);
    }
    // A 404 that arrives whole gives complete true, ok false and the error "HTTP status 404"; a
    // cut-off body keeps its status and the reader's error.
    result.ok = result.complete && reader.isSuccessStatus();
    if (result.complete && !result.ok)
        result.error = QStringLiteral("HTTP status %1").arg(result.status);
    return result;
}

} // namespace platform
