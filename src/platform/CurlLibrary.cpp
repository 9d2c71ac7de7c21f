#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace platform {

namespace {

// The soname every libcurl since 7.16 carries; the package depends on the matching libcurl4.
constexpr const char* kSoname = "libcurl.so.4";

struct Opened {
    CurlLibrary library{};
    QString error;
    bool ok = false;
};

template <typename Function>
bool resolve(void* handle, const char* name, Function& function, QString& error) {
    function = reinterpret_cast<Function>(dlsym(handle, name));
    if (!function)
        error = QStringLiteral("%1 lacks %2 (libcurl 7.83 or later is needed)")
                    .arg(QLatin1String(kSoname), QLatin1String(name));
    return function != nullptr;
}

Opened open() {
    Opened opened;
    // Never closed: libcurl and its TLS library keep global state until the program ends.
    void* handle = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        opened.error = QStringLiteral("cannot load %1: %2")
                           .arg(QLatin1String(kSoname), QString::fromLocal8Bit(dlerror()));
        return opened;
    }
    CurlLibrary& c = opened.library;
    decltype(&::curl_global_init) globalInit = nullptr;
    QString& e = opened.error;
    const bool complete = resolve(handle, "curl_global_init", globalInit, e) &&
                          resolve(handle, "curl_easy_init", c.easy_init, e) &&
                          resolve(handle, "curl_easy_setopt", c.easy_setopt, e) &&
                          resolve(handle, "curl_easy_perform", c.easy_perform, e) &&
                          resolve(handle, "curl_easy_getinfo", c.easy_getinfo, e) &&
                          resolve(handle, "curl_easy_header", c.easy_header, e) &&
                          resolve(handle, "curl_easy_pause", c.easy_pause, e) &&
                          resolve(handle, "curl_easy_reset", c.easy_reset, e) &&
                          resolve(handle, "curl_easy_cleanup", c.easy_cleanup, e) &&
                          resolve(handle, "curl_easy_strerror", c.easy_strerror, e) &&
                          resolve(handle, "curl_multi_init", c.multi_init, e) &&
                          resolve(handle, "curl_multi_add_handle", c.multi_add_handle, e) &&
                          resolve(handle, "curl_multi_remove_handle", c.multi_remove_handle, e) &&
                          resolve(handle, "curl_multi_perform", c.multi_perform, e) &&
                          resolve(handle, "curl_multi_poll", c.multi_poll, e) &&
                          resolve(handle, "curl_multi_info_read", c.multi_info_read, e) &&
                          resolve(handle, "curl_multi_cleanup", c.multi_cleanup, e) &&
                          resolve(handle, "curl_slist_append", c.slist_append, e) &&
                          resolve(handle, "curl_slist_free_all", c.slist_free_all, e);
    if (!complete)
        return opened;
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
    static const Opened opened = open(); // once, whichever thread asks first
    if (!opened.ok && error)
        *error = opened.error;
    return opened.ok ? &opened.library : nullptr;
}

} // namespace platform
