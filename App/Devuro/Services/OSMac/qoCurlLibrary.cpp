/*
 * Loads libcurl at run time and hands out one table of its functions. Callers go through get(),
 * whose static runs open() once; open() loads the library, binds each function by name, runs the
 * global set-up and only then publishes the table. If one of these steps fails, get() returns null
 * for the rest of the process, with no second try.
 */
#include "qoCurlLibrary.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// The soname of libcurl's interface, the same since 7.16.
constexpr const char* kLibrary = "libcurl.so.4";

// The type to cast to comes from the table's field, which takes it from curl's own header, so name
// and field must match in each call. False for a name the library lacks.
template <typename Entry>
bool bind(void* library, const char* name, Entry& entry)
{
    entry = reinterpret_cast<Entry>(dlsym(library, name));
    return entry != nullptr;
}

const qoCurlLibrary* open()
{
    void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
    qoCurlLibrary curl{};
    const bool bound = library && bind(library, "curl_global_init", curl.global_init) &&
                       bind(library, "curl_free", curl.free) && bind(library, "curl_url", curl.url) &&
                       bind(library, "curl_url_set", curl.url_set) && bind(library, "curl_url_get", curl.url_get) &&
                       bind(library, "curl_url_cleanup", curl.url_cleanup) &&
                       bind(library, "curl_easy_init", curl.easy_init) &&
                       bind(library, "curl_easy_setopt", curl.easy_setopt) &&
                       bind(library, "curl_easy_getinfo", curl.easy_getinfo) &&
                       bind(library, "curl_easy_cleanup", curl.easy_cleanup) &&
                       bind(library, "curl_slist_append", curl.slist_append) &&
                       bind(library, "curl_slist_free_all", curl.slist_free_all) &&
                       bind(library, "curl_multi_init", curl.multi_init) &&
                       bind(library, "curl_multi_add_handle", curl.multi_add_handle) &&
                       bind(library, "curl_multi_perform", curl.multi_perform) &&
                       bind(library, "curl_multi_poll", curl.multi_poll) &&
                       bind(library, "curl_multi_info_read", curl.multi_info_read) &&
                       bind(library, "curl_multi_remove_handle", curl.multi_remove_handle) &&
                       bind(library, "curl_multi_cleanup", curl.multi_cleanup);
    if (!bound) {
        // The chain stops at its first failure and makes no further dl call, so this message
        // belongs to that failure.
        const char* why = dlerror();
        std::fprintf(stderr, "Devuro: %s could not be loaded: %s\n", kLibrary, why ? why : "an entry is missing");
        return nullptr;
    }
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        std::fprintf(stderr, "Devuro: %s could not be set up\n", kLibrary);
        return nullptr;
    }
    // Kept for the process, as the library is: nothing undoes the set-up.
    static const qoCurlLibrary sOpened = curl;
    return &sOpened;
}

} // namespace

const qoCurlLibrary* qoCurlLibrary::get()
{
    // Concurrent first callers wait here for one open(); a null result is kept like a table.
    static const qoCurlLibrary* const sTheOne = open();
    return sTheOne;
}
