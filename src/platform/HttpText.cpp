#include "platform/HttpText.h"

#include <curl/curl.h>

#include <memory>

namespace platform {

namespace {

constexpr qsizetype maxBody = 16 * 1024 * 1024;

size_t collect(char* data, size_t size, size_t count, void* userdata) {
    auto* body = static_cast<QByteArray*>(userdata);
    const size_t bytes = size * count;
    if (body->size() + static_cast<qsizetype>(bytes) > maxBody)
        return 0; // aborts the transfer: nothing this program fetches as text is that large
    body->append(data, static_cast<qsizetype>(bytes));
    return bytes;
}

void ensureCurlGlobal() {
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)initialised;
}

} // namespace

HttpTextResult fetchText(const QString& url, int timeoutMs) {
    ensureCurlGlobal();
    HttpTextResult result;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        result.error = QStringLiteral("cannot create an HTTP request");
        return result;
    }
    const QByteArray address = url.toUtf8();
    char errorBuffer[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl.get(), CURLOPT_URL, address.constData());
    curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(curl.get(), CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl.get(), CURLOPT_USERAGENT, "Orvalin");

    const CURLcode code = curl_easy_perform(curl.get());
    long status = 0;
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &status);
    result.status = static_cast<int>(status);
    if (code != CURLE_OK) {
        result.error =
            QString::fromLocal8Bit(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
        return result;
    }
    result.complete = true;
    result.ok = status >= 200 && status < 300;
    if (!result.ok)
        result.error = QStringLiteral("HTTP status %1").arg(status);
    return result;
}

} // namespace platform
