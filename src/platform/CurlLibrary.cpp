/*
 * Opens libcurl at run time, resolves every function the transfers use into a CurlLibrary table,
 * then runs libcurl's global initialisation. The work goes through RuntimeLibrary: open() loads
 * the soname, resolve() fills each table member, and open() sets ok only after all of them
 * resolved and global initialisation succeeded. curlLibrary() keeps the result in a function-local
 * static, so later calls get the same table or the same failure.
 */
#include "platform/CurlLibrary.h"

#include "platform/RuntimeLibrary.h"

namespace platform {

namespace {

// The soname every libcurl since 7.16 carries; the package depends on the matching libcurl4.
constexpr const char* kSoname = "libcurl.so.4";

using Opened = RuntimeLibrary<CurlLibrary>;

Opened open() {
    Opened opened;
    // Never closed: libcurl and its TLS library keep global state until the program ends.
    void* handle = opened.open(kSoname);
    // A failed load returns at once with ok left false.
    if (!handle)
        return opened;
    CurlLibrary& c = opened.table;
    // curl_global_init is called only once, here, so it goes into a local and not into the table.
    decltype(&::curl_global_init) globalInit = nullptr;
    const QString hint = QStringLiteral(" (libcurl 7.83 or later is needed)");
    // Each look-up passes the same handle and soname, and a hint naming the libcurl version
    // needed.
    auto resolve = [&](const char* name, auto& function) {
        return opened.resolve(handle, kSoname, name, function, hint);
    };
    // The && chain stops at the first function that does not resolve, so later names are not
    // looked up and ok stays false.
    const bool complete =
        resolve("curl_global_init", globalInit) && resolve("curl_easy_init", c.easy_init) &&
        resolve("curl_easy_setopt", c.easy_setopt) &&
        resolve("curl_easy_perform", c.easy_perform) &&
        resolve("curl_easy_getinfo", c.easy_getinfo) &&
        resolve("curl_easy_header", c.easy_header) && resolve("curl_easy_pause", c.easy_pause) &&
        resolve("curl_easy_reset", c.easy_reset) && resolve("curl_easy_cleanup", c.easy_cleanup) &&
        resolve("curl_easy_strerror", c.easy_strerror) &&
        resolve("curl_multi_init", c.multi_init) &&
        resolve("curl_multi_add_handle", c.multi_add_handle) &&
        resolve("curl_multi_remove_handle", c.multi_remove_handle) &&
        resolve("curl_multi_perform", c.multi_perform) &&
        resolve("curl_multi_poll", c.multi_poll) &&
        resolve("curl_multi_info_read", c.multi_info_read) &&
        resolve("curl_multi_cleanup", c.multi_cleanup) &&
        resolve("curl_slist_append", c.slist_append) &&
        resolve("curl_slist_free_all", c.slist_free_all);
    if (!complete)
        return opened;
    // Global initialisation runs only once every function has resolved. A failing CURLcode is
    // reported by its number.
    if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        opened.error = QStringLiteral("%1 could not be initialised (error %2)")
                           .arg(QLatin1String(kSoname))
                           .arg(int(code));
        return opened;
    }
    opened.ok = true;
    return opened;
}

} // namespace

const CurlLibrary* curlLibrary(QString* error) {
    // The language initialises a function-local static once, even under concurrent first calls. A
    // failed load is therefore never retried.
    static const Opened opened = open(); // once, whichever thread asks first
    return opened.get(error);
}

} // namespace platform
