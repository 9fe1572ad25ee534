/*
 * Runs one HTTP or HTTPS request from start to finish on the calling thread. An address must pass
 * the scheme and host check and the network guard before any handle is made; then an easy handle
 * is configured and driven by a multi handle in a polling loop. The libcurl callbacks run inside
 * multi_perform on that same thread, so the state they share with the loop needs no lock. After
 * the loop, the flags in that state are weighed together with libcurl's own result code to choose
 * the outcome.
 */
#include "qoURLTransfer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>

#include "HfURISyntax.h"
#include "qoCurlLibrary.h"
#include "qoNetworkGuard.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the callbacks of one transfer share.
struct TransferState
{
    // Keeps a reference, not a copy, so the request must outlive the state; within perform it
    // does.
    explicit TransferState(const qoURLTransfer::Request& r) : request(r) {}

    const qoURLTransfer::Request& request;
    std::string body;
    // Counted apart from body.size(), since a body handed to a sink never enters the string and
    // the cap still has to hold.
    uint64_t received = 0;
    bool tooLarge = false;
    bool sinkFailed = false;
    bool bodyBegan = false;
    // Starts at construction, so a server that never answers is timed from the beginning of the
    // transfer.
    Clock::time_point lastActivity = Clock::now();
};

// Returning anything but the byte count makes libcurl end with CURLE_WRITE_ERROR. Three different
// cases end that way here, so each sets its own flag first for perform to tell them apart.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    TransferState& state = *static_cast<TransferState*>(user);
    const size_t bytes = size * count;
    state.lastActivity = Clock::now();
    if (state.request.dropBody) {
        state.bodyBegan = true;
        return CURL_WRITEFUNC_ERROR;
    }
    // Checked before the piece is stored. With a cap of 100 and 60 bytes received, a piece of 40
    // passes at exactly 100, while one of 41 fails and frees what was held.
    if (state.request.bodyCap > 0 && state.received + bytes > static_cast<uint64_t>(state.request.bodyCap)) {
        state.tooLarge = true;
        state.body.clear();
        return CURL_WRITEFUNC_ERROR;
    }
    state.received += bytes;
    if (state.request.sink) {
        if (!state.request.sink(data, bytes)) {
            state.sinkFailed = true;
            return CURL_WRITEFUNC_ERROR;
        }
        return bytes;
    }
    state.body.append(data, bytes);
    return bytes;
}

// Header lines count as progress too, so a slow run of redirects or long headers does not trip the
// time-out.
size_t onHeader(char*, size_t size, size_t count, void* user)
{
    static_cast<TransferState*>(user)->lastActivity = Clock::now();
    return size * count;
}

// The peer as "address:port", IPv6 addresses in brackets.
std::string peerText(const struct curl_sockaddr& address)
{
    char text[INET6_ADDRSTRLEN] = "";
    if (address.family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(&address.addr);
        inet_ntop(AF_INET, &in->sin_addr, text, sizeof text);
        // The port is stored in network byte order; without ntohs, 443 would read as 47873 on a
        // little-endian machine.
        return std::string(text) + ":" + std::to_string(ntohs(in->sin_port));
    }
    if (address.family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(&address.addr);
        inet_ntop(AF_INET6, &in6->sin6_addr, text, sizeof text);
        return "[" + std::string(text) + "]:" + std::to_string(ntohs(in6->sin6_port));
    }
    return "?";
}

// Runs for each connection libcurl opens, those for redirects included, so the guard also sees
// peers that the first address did not reveal. A refusal makes that connection attempt fail.
// SOCK_CLOEXEC keeps the socket from leaking into programs the process starts.
curl_socket_t onOpenSocket(void*, curlsocktype, struct curl_sockaddr* address)
{
    qoNetworkGuard* guard = qoNetworkGuard::installed();
    if (guard && !guard->allowConnection(peerText(*address)))
        return CURL_SOCKET_BAD;
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Cuts the parameters, trims blanks and folds ASCII letters: " Text/HTML ; charset=utf-8" gives
// "text/html". A null or blank header gives an empty string.
std::string mediaTypeOf(const char* contentType)
{
    std::string type = contentType ? contentType : "";
    type = type.substr(0, type.find(';'));
    const size_t first = type.find_first_not_of(" \t");
    const size_t last = type.find_last_not_of(" \t");
    type = first == std::string::npos ? std::string() : type.substr(first, last - first + 1);
    for (char& c : type)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return type;
}

// This deleter and the three below go through the loaded library table, as nothing here calls
// libcurl's functions directly. unique_ptr skips them for a null handle.
struct EasyDeleter
{
    void operator()(CURL* easy) const { qoCurlLibrary::get()->easy_cleanup(easy); }
};
struct MultiDeleter
{
    void operator()(CURLM* multi) const { qoCurlLibrary::get()->multi_cleanup(multi); }
};
struct ListDeleter
{
    void operator()(curl_slist* list) const { qoCurlLibrary::get()->slist_free_all(list); }
};
struct UrlDeleter
{
    void operator()(CURLU* url) const { qoCurlLibrary::get()->url_cleanup(url); }
};

// The negated test also catches NaN, for which every comparison is false. Zero, negative and
// non-finite values become 60 seconds, 2.5 becomes 2500 ms, and the ceiling keeps the conversion
// to an integer from overflowing.
std::chrono::milliseconds millisecondsOf(double seconds)
{
    if (!(seconds > 0) || !std::isfinite(seconds))
        seconds = 60;
    return std::chrono::milliseconds(static_cast<long long>(std::min(seconds, 1.0e9) * 1000));
}

} // namespace

bool qoURLTransfer::initialize()
{
    return qoCurlLibrary::get() != nullptr;
}

bool qoURLTransfer::isFetchable(const std::string& address)
{
    // The program's own reading of the address and libcurl's must agree on
    // an http or https scheme and on one host: libcurl alone would take
    // "http:///x" or "http:x" for the host "x".
    const hef::HfURISyntax uri(qoString::CString(address.data(), static_cast<int>(address.size())));
    const std::string scheme(uri.getScheme().asChar(), uri.getScheme().length());
    const std::string host(uri.getHost().asChar(), uri.getHost().length());
    // A NUL inside the address would end it early at c_str() below, so libcurl would judge a
    // shorter address than the program did.
    if ((scheme != "http" && scheme != "https") || host.empty() || address.find('\0') != std::string::npos)
        return false;
    const qoCurlLibrary* curl = qoCurlLibrary::get();
    if (!curl)
        return false;
    std::unique_ptr<CURLU, UrlDeleter> url(curl->url());
    if (!url || curl->url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    // Both start null, so freeing them below is harmless when a lookup fails or the second is
    // never made.
    char* curlScheme = nullptr;
    char* curlHost = nullptr;
    bool agreed = false;
    if (curl->url_get(url.get(), CURLUPART_SCHEME, &curlScheme, 0) == CURLUE_OK &&
        curl->url_get(url.get(), CURLUPART_HOST, &curlHost, 0) == CURLUE_OK) {
        std::string theirs = curlHost;
        for (char& c : theirs)
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
        // libcurl gives an IPv6 host in its brackets, so the host is accepted with or without
        // them.
        agreed = scheme == curlScheme && (theirs == host || theirs == "[" + host + "]");
    }
    curl->free(curlScheme);
    curl->free(curlHost);
    return agreed;
}

qoURLTransfer::Result qoURLTransfer::perform(const Request& request)
{
    Result result;
    // The result starts out as kRefused, so these early returns report a refusal; from the kFailed
    // assignment below, an early return means the transfer itself could not be set up.
    if (!isFetchable(request.address) || (request.httpsOnly && request.address.compare(0, 8, "https://") != 0))
        return result;
    if (qoNetworkGuard* guard = qoNetworkGuard::installed())
        if (!guard->allowTransfer(request.address))
            return result;
    result.outcome = kFailed;
    // Fetchable, so the library is open.
    const qoCurlLibrary* curl = qoCurlLibrary::get();
    // The handle refers to the field list until it is cleaned up.
    std::unique_ptr<curl_slist, ListDeleter> headerList;
    // Locals are destroyed in reverse order: the multi handle first, then the easy handle, then
    // the field list it points to. Moving these declarations changes that order.
    std::unique_ptr<CURL, EasyDeleter> easy(curl->easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl->multi_init());
    if (!easy || !multi)
        return result;
    TransferState state(request);
    CURL* e = easy.get();
    curl->easy_setopt(e, CURLOPT_URL, request.address.c_str());
    // Transfers may run on any thread, and libcurl's signal-based time-outs are not fit for a
    // threaded program.
    curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    const char* protocols = request.httpsOnly ? "https" : "http,https";
    curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, protocols);
    curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    if (request.failOnError)
        curl->easy_setopt(e, CURLOPT_FAILONERROR, 1L);
    curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl->easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.caBundle.empty()) {
        curl->easy_setopt(e, CURLOPT_CAINFO, request.caBundle.c_str());
        // CAINFO replaces the bundle file alone; clearing CAPATH keeps a default certificate
        // directory from being trusted beside it.
        curl->easy_setopt(e, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(millisecondsOf(request.timeout).count()));
    curl->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &onOpenSocket);
    curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &onBody);
    curl->easy_setopt(e, CURLOPT_WRITEDATA, &state);
    curl->easy_setopt(e, CURLOPT_HEADERFUNCTION, &onHeader);
    curl->easy_setopt(e, CURLOPT_HEADERDATA, &state);
    // Stops a response whose declared length exceeds the cap before its body arrives; onBody
    // covers bodies that declare none.
    if (request.bodyCap > 0 && !request.dropBody)
        curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.bodyCap));

    if (request.method == "POST" || request.method == "PUT") {
        // The explicit size lets a body contain NUL bytes. POSTFIELDS does not copy, so the
        // request's body must stay unchanged until the transfer ends. It also selects POST, and
        // PUT then replaces just the verb.
        curl->easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl->easy_setopt(e, CURLOPT_POSTFIELDS, request.body.c_str());
        if (request.method == "PUT")
            curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, "PUT");
    } else if (request.method != "GET") {
        curl->easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    }
    curl_slist* headers = nullptr;
    for (const auto& field : request.headers) {
        // "Name;" is libcurl's way of sending a field with an empty value.
        const std::string line = field.first + (field.second.empty() ? ";" : ": " + field.second);
        // slist_append copies the text, so the temporary line may go.
        headers = curl->slist_append(headers, line.c_str());
    }
    // A body goes out at once, without waiting for the server's go-ahead.
    headers = curl->slist_append(headers, "Expect:");
    headerList.reset(headers);
    curl->easy_setopt(e, CURLOPT_HTTPHEADER, headers);

    // The multi interface waits at most 50 ms at a time, so that the cancel
    // flag and the time-out are looked at often even while nothing arrives.
    const std::chrono::milliseconds timeout = millisecondsOf(request.timeout);
    curl->multi_add_handle(multi.get(), e);
    int running = 1;
    bool cancelled = false;
    bool timedOut = false;
    curl_off_t sentBefore = 0;
    while (running) {
        if (curl->multi_perform(multi.get(), &running) != CURLM_OK)
            break;
        // Tested before the cancel flag, so a transfer that has just finished keeps its result
        // even if the flag was set meanwhile.
        if (!running)
            break;
        if (request.cancel && request.cancel->load()) {
            cancelled = true;
            break;
        }
        // No callback reports sent bytes, so upload progress is found by comparing the count with
        // the previous round's. Without this, a long upload would look stalled.
        curl_off_t sent = 0;
        curl->easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent != sentBefore) {
            sentBefore = sent;
            state.lastActivity = Clock::now();
        }
        // Measures silence, not total duration: with 60 seconds, a ten-minute download passes as
        // long as no gap exceeds a minute.
        if (Clock::now() - state.lastActivity > timeout) {
            timedOut = true;
            break;
        }
        curl->multi_poll(multi.get(), nullptr, 0, 50, nullptr);
    }
    // Stays in place when the loop ends without a completion message, so an error from
    // multi_perform falls through to kFailed.
    CURLcode code = CURLE_FAILED_INIT;
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi.get(), &left))
        if (message->msg == CURLMSG_DONE && message->easy_handle == e)
            code = message->data.result;
    long status = 0;
    curl->easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    // These strings belong to the easy handle and are copied into the result while it is alive.
    char* contentType = nullptr;
    curl->easy_getinfo(e, CURLINFO_CONTENT_TYPE, &contentType);
    char* effective = nullptr;
    curl->easy_getinfo(e, CURLINFO_EFFECTIVE_URL, &effective);
    result.mediaType = mediaTypeOf(contentType);
    result.effectiveAddress = effective ? effective : "";
    curl->multi_remove_handle(multi.get(), e);

    // The order matters. A cancelled or stalled transfer has no final code, and an overrun or a
    // failed sink must be recognised before the write error that a dropped body turns into
    // success.
    if (cancelled) {
        result.outcome = kCancelled;
    } else if (timedOut) {
        result.outcome = kTimedOut;
    } else if (state.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        result.outcome = kTooLarge;
        result.status = status;
    } else if (state.sinkFailed) {
        result.outcome = kFailed;
    } else if (code == CURLE_OK || (request.dropBody && state.bodyBegan && code == CURLE_WRITE_ERROR)) {
        result.outcome = kCompleted;
        result.status = status;
        result.body.swap(state.body);
    }
    if (result.outcome != kCompleted)
        result.effectiveAddress.clear();
    return result;
}
