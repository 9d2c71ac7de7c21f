#pragma once

#include <curl/curl.h>

#include <QString>

namespace platform {

// libcurl, opened the first time a transfer needs it instead of being linked to the program.
// Linked, it and the TLS, Kerberos, LDAP and SSH libraries it brings cost every start about
// 10 ms before the first window, and about 8 MiB; opened here, only a process that transfers
// pays for it. The program's text fetches run in a child process (Environment::fetchHelper),
// so the windows' process loads it only for the downloads of the update and repair.
//
// The members have libcurl's own signatures; call them as the functions of the same name.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_perform) easy_perform;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_header) easy_header;
    decltype(&::curl_easy_pause) easy_pause;
    decltype(&::curl_easy_reset) easy_reset;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// The library, opened and globally initialised once for the whole program (safe from any
// thread); nullptr when it cannot be opened or lacks a function, with the reason in *error.
// It stays loaded until the program ends.
const CurlLibrary* curlLibrary(QString* error = nullptr);

} // namespace platform
