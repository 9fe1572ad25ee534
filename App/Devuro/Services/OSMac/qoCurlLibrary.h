#pragma once

#include <curl/curl.h>

// libcurl, opened on demand rather than linked: a start makes no transfer,
// and libcurl with the two dozen libraries it needs (TLS, Kerberos, LDAP,
// SSH) would otherwise be a good part of the dynamic loading of every start.
// The entries are the library's own, under its names without "curl_".
struct qoCurlLibrary
{
    // The library, opened and set up process-wide (curl_global_init) on the
    // first call from any thread (libcurl's set-up is thread-safe from 7.84,
    // and the build asks for a later one).  The table is never freed and the
    // library never closed, so that a thread still transferring while the
    // process ends never reaches a closed one.  Null when it cannot be
    // opened, which is reported once.
    static const qoCurlLibrary* get();

    decltype(&::curl_global_init) global_init;
    decltype(&::curl_free) free;
    decltype(&::curl_url) url;
    decltype(&::curl_url_set) url_set;
    decltype(&::curl_url_get) url_get;
    decltype(&::curl_url_cleanup) url_cleanup;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};
