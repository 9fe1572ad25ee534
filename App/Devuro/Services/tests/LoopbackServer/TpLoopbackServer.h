#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TpTestCertificates.h"

// The HTTP/1.1 server of the network tests, in the test's own process, bound
// to 127.0.0.1 on ephemeral ports: one plain listener and three TLS ones (the
// fixture's authority-signed certificate for 127.0.0.1, a self-signed one,
// and one for another name).  Each test scripts its routes; every request is
// logged.  Starting it installs the loopback guard.  The destructor ends
// every connection and joins every thread.
class TpLoopbackServer
{
public:
    enum Listener { kPlain, kTLS, kSelfSigned, kOtherName };

    struct Request
    {
        std::string method;
        // As sent: the path with its raw query.
        std::string target;
        // In the order sent.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        bool tls = false;
        // The connections are numbered from 1 in the order accepted.
        int connection = 0;

        // The values of the fields of that name, in any case, in order.
        std::vector<std::string> header(const std::string& name) const;
    };

    // How a route answers.
    struct Response
    {
        int status = 200;
        // Sent as given; the server adds Content-Length, or Transfer-Encoding
        // when chunked.
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // In place of body when generate is set: size bytes made piece by
        // piece by generate(offset, count).
        uint64_t generatedSize = 0;
        std::function<std::string(uint64_t offset, size_t count)> generate;
        bool chunked = false;
        size_t pieceSize = 16384;
        // Waited before each piece of the body.
        std::chrono::milliseconds pausePerPiece{0};
        // Nothing is sent until the test releases the route.
        bool held = false;
        // The connection is cut after this many bytes of the body, its whole
        // length announced.
        uint64_t cutAfter = UINT64_MAX;
        // The connection closes once the request is read, with no answer.
        bool noAnswer = false;
    };
    using Handler = std::function<Response(const Request&)>;

    static Response page(int status, const std::string& mediaType, const std::string& body);
    static Response redirect(int status, const std::string& location);

    TpLoopbackServer();
    ~TpLoopbackServer();
    TpLoopbackServer(const TpLoopbackServer&) = delete;
    TpLoopbackServer& operator=(const TpLoopbackServer&) = delete;

    int port(Listener listener = kPlain) const { return m_ports[listener]; }
    // "http://127.0.0.1:<port><path>" on the plain listener, "https://..." on
    // the others.
    std::string url(const std::string& path, Listener listener = kPlain) const;
    // The authority that signed kTLS and kOtherName, as a PEM file.
    const std::string& caBundle() const { return m_certificates->caBundle(); }

    // Requests whose path (the target up to "?") is path get this answer;
    // others get a 404 page.  Handlers run on the server's threads.
    void route(const std::string& path, const Response& response);
    void route(const std::string& path, Handler handler);
    // Lets the held answers of path go, now and from now on.
    void release(const std::string& path);

    std::vector<Request> requests() const;
    int connectionsAccepted() const;
    // Waits until count requests have been logged; false when the safety
    // limit passed first.
    bool waitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(20)) const;

private:
    struct Connection;

    void acceptLoop();
    void serve(Connection& connection);
    bool answer(Connection& connection, const Request& request);
    // Waits for the pause, or for a stop; false when the server stops.
    bool pause(std::chrono::milliseconds duration);

    std::string m_folder;
    std::unique_ptr<TpTestCertificates> m_certificates;
    SSL_CTX* m_contexts[4] = {nullptr, nullptr, nullptr, nullptr};
    int m_listeners[4] = {-1, -1, -1, -1};
    int m_ports[4] = {0, 0, 0, 0};
    int m_wake = -1;

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    bool m_stopping = false;
    std::map<std::string, Handler> m_routes;
    std::set<std::string> m_released;
    std::vector<Request> m_log;
    int m_accepted = 0;
    std::list<std::unique_ptr<Connection>> m_connections;
    std::thread m_acceptor;
};
