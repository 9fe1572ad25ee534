#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// One HTTP or HTTPS transfer over libcurl on the calling thread, with the
// rules every transfer of the program keeps:
// - only http and https addresses with a host are fetched, and redirects are
//   followed only to http and https, at most five;
// - TLS peers are always verified, certificate and host name, against the
//   system's authorities or the settings' CA bundle;
// - nothing is cached, and a body beyond its cap fails the transfer;
// - the transfer gives up after its time-out without progress, and stops
//   within about 50 ms of its cancel flag being set;
// - the installed network guard is asked first.
class qoURLTransfer
{
public:
    struct Request
    {
        std::string address;
        std::string method = "GET";
        // Sent as given, in order, in place of libcurl's own fields of those names.
        std::vector<std::pair<std::string, std::string>> headers;
        // Sent with POST and PUT.
        std::string body;
        // Seconds without progress.
        double timeout = 60;
        // The largest body held; 0 for none.
        int64_t bodyCap = 0;
        // The body is not wanted: the transfer ends once the final response begins.
        bool dropBody = false;
        // Borrowed; the transfer stops when it turns true.
        const std::atomic<bool>* cancel = nullptr;
        // A PEM file of the authorities to trust in place of the system's.
        std::string caBundle;
        // Only https, also for every redirect: an http address is refused.
        bool httpsOnly = false;
        // An answer outside 200 to 299 fails the transfer.
        bool failOnError = false;
        // When set, the body goes here piece by piece instead of being held
        // (the cap still counts); returning false fails the transfer.
        std::function<bool(const char* data, size_t size)> sink;
    };

    enum Outcome {
        kCompleted, // a response arrived whole
        kRefused,   // not an address the program fetches, or the guard said no
        kFailed,    // no response, a broken one, a refused redirect or peer
        kTooLarge,  // the body passed its cap
        kTimedOut,
        kCancelled,
    };

    struct Result
    {
        Outcome outcome = kRefused;
        // The final response's status; 0 unless the transfer completed or its
        // body passed the cap.
        long status = 0;
        // Empty unless the transfer completed.
        std::string body;
        // The response's media type without parameters, lower-cased.
        std::string mediaType;
        // Where the final response came from, after redirects.
        std::string effectiveAddress;
    };

    static Result perform(const Request& request);

    // Whether address is an http or https address with a host, read so by
    // the program and by libcurl alike.
    static bool isFetchable(const std::string& address);

    // Opens libcurl and sets it up, once for the process (a transfer does it
    // too when nothing did before it); false when it cannot be opened.  An
    // object that transfers on threads of its own and ends at process exit
    // calls it first, on the main thread: libcurl's TLS library cleans up at
    // exit in the reverse order of its set-up, so after that object has
    // ended.  Opened, libcurl stays for the life of the process.
    static bool initialize();
};
