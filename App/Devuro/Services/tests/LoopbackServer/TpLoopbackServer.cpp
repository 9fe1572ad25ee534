/*
 * Answers HTTP/1.1 requests on four loopback ports, one plain and three with TLS under different
 * certificates. An acceptor thread starts one thread per connection, which reads a request, logs
 * it, and sends what the route for its path returns: whole, in slow pieces, cut short, held back
 * or not at all. The test and these threads share the routes, the log and the stop flag under
 * m_mutex, and m_changed wakes those who wait for a change. Stopping hangs up the connections,
 * then joins the acceptor before the connection threads.
 */
#include "TpLoopbackServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/ssl.h>

#include "TpLoopbackGuard.h"
#include "qoURLTransfer.h"

namespace {

// The limit is tested before each read, so a head can exceed it by up to one buffer before the
// connection is dropped.
const size_t kMaxHead = 64 * 1024;

// Only ASCII letters change, so the result does not depend on the locale that a test has set.
std::string lowerCased(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// A status without a phrase of its own, such as 201, is sent as "201 Status"; clients go by the
// number.
const char* reasonOf(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

int listenOnLoopback(int& port)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw std::runtime_error("loopback server: no socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, so several test programs can run at once.
    // getsockname() then gives the chosen number, in network byte order.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("loopback server: cannot listen");
    port = ntohs(address.sin_port);
    return fd;
}

} // namespace

// One accepted peer. Its own thread does the reading and writing; the server's destructor only
// hangs it up from outside, then joins the thread and frees the rest. A null ssl means the plain
// listener.
struct TpLoopbackServer::Connection
{
    int fd = -1;
    SSL* ssl = nullptr;
    int number = 0;
    std::thread thread;

    // Some bytes, 0 at the end or on an error.
    size_t readSome(char* buffer, size_t size)
    {
        if (ssl) {
            const int n = SSL_read(ssl, buffer, static_cast<int>(size));
            return n > 0 ? static_cast<size_t>(n) : 0;
        }
        // A signal may interrupt the call without any data being lost, so it is simply repeated.
        for (;;) {
            const ssize_t n = recv(fd, buffer, size, 0);
            if (n < 0 && errno == EINTR)
                continue;
            return n > 0 ? static_cast<size_t>(n) : 0;
        }
    }

    // One call may take only part of the bytes, so the loop goes on from where the last one
    // stopped. False means that the peer is gone and the connection is of no more use.
    bool writeAll(const std::string& bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            if (ssl) {
                const int n = SSL_write(ssl, bytes.data() + done, static_cast<int>(bytes.size() - done));
                if (n <= 0)
                    return false;
                done += static_cast<size_t>(n);
            } else {
                // MSG_NOSIGNAL turns a write to a closed peer into an error return. SSL_write has
                // no such flag, which is why the constructor ignores SIGPIPE for the whole
                // program.
                const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
                if (n < 0 && errno == EINTR)
                    continue;
                if (n <= 0)
                    return false;
                done += static_cast<size_t>(n);
            }
        }
        return true;
    }

    // The peer sees the end of the stream; the descriptor stays reserved
    // until the server closes it, so that no stop reaches a reused number.
    void hangUp() { shutdown(fd, SHUT_RDWR); }
};

// Gives the values in the order they were sent, or an empty list when the field is absent, so a
// test can tell a repeated field from a single one. Names match in any letter case.
std::vector<std::string> TpLoopbackServer::Request::header(const std::string& name) const
{
    std::vector<std::string> values;
    for (const auto& field : headers)
        if (lowerCased(field.first) == lowerCased(name))
            values.push_back(field.second);
    return values;
}

TpLoopbackServer::Response TpLoopbackServer::page(int status, const std::string& mediaType, const std::string& body)
{
    Response response;
    response.status = status;
    response.headers = {{"Content-Type", mediaType}};
    response.body = body;
    return response;
}

TpLoopbackServer::Response TpLoopbackServer::redirect(int status, const std::string& location)
{
    Response response;
    response.status = status;
    response.headers = {{"Location", location}};
    return response;
}

TpLoopbackServer::TpLoopbackServer()
{
    // Peers that hang up must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Installing the guard removes variables from the environment, which must not happen while
    // other threads read it, so it comes before the server's threads start.
    TpLoopbackGuard::install();
    qoURLTransfer::initialize();
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/loopback-server-XXXXXX";
    // mkdtemp() writes the folder's real name over the six X's, so it needs the string's own
    // buffer.
    if (!mkdtemp(&pattern[0]))
        throw std::runtime_error("loopback server: no folder");
    m_folder = pattern;
    m_certificates = std::make_unique<TpTestCertificates>(m_folder);
    // The plain listener gets no context, and acceptLoop() takes a null context to mean no TLS.
    m_contexts[kTLS] = m_certificates->newServerContext(TpTestCertificates::kLoopback);
    m_contexts[kSelfSigned] = m_certificates->newServerContext(TpTestCertificates::kSelfSigned);
    m_contexts[kOtherName] = m_certificates->newServerContext(TpTestCertificates::kOtherName);
    // The ports listen before the constructor returns, so a test can connect at once; the kernel
    // queues the peer until the acceptor takes it.
    for (int i = 0; i < 4; ++i)
        m_listeners[i] = listenOnLoopback(m_ports[i]);
    m_wake = eventfd(0, EFD_CLOEXEC);
    // The thread comes last because it reads the listeners, the contexts and m_wake without a
    // lock.
    m_acceptor = std::thread([this] { acceptLoop(); });
}

TpLoopbackServer::~TpLoopbackServer()
{
    {
        // The flag and the hang-ups share one lock with acceptLoop(): a connection is either
        // already in the list and hung up here, or it finds the flag set and is not served. The
        // hang-up also ends a read that a connection's thread is blocked in.
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        for (auto& connection : m_connections)
            connection->hangUp();
    }
    // Wakes the held answers and the pauses between pieces, which would otherwise keep their
    // threads from ending.
    m_changed.notify_all();
    const uint64_t one = 1;
    if (write(m_wake, &one, sizeof one) < 0) {
        // The acceptor also polls with a time-out; it sees the stop then.
    }
    m_acceptor.join();
    // No connection is added once the acceptor has ended.
    for (auto& connection : m_connections) {
        // The thread uses ssl and fd until it ends, so both may go only after the join.
        connection->thread.join();
        SSL_free(connection->ssl);
        close(connection->fd);
    }
    for (int i = 0; i < 4; ++i) {
        close(m_listeners[i]);
        SSL_CTX_free(m_contexts[i]);
    }
    close(m_wake);
    // rmdir() removes only an empty folder, so the certificates have to go first.
    m_certificates.reset();
    rmdir(m_folder.c_str());
}

std::string TpLoopbackServer::url(const std::string& path, Listener listener) const
{
    return std::string(listener == kPlain ? "http" : "https") + "://127.0.0.1:" + std::to_string(port(listener)) + path;
}

void TpLoopbackServer::route(const std::string& path, const Response& response)
{
    // The handler owns a copy of the response, so the caller may change or drop its own
    // afterwards.
    route(path, Handler([response](const Request&) { return response; }));
}

void TpLoopbackServer::route(const std::string& path, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // A second route for a path replaces the first, also while the server is running.
    m_routes[path] = std::move(handler);
}

void TpLoopbackServer::release(const std::string& path)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The path stays released: a held answer asked for later goes out at once, and a release
        // that comes before its request is not lost.
        m_released.insert(path);
    }
    m_changed.notify_all();
}

std::vector<TpLoopbackServer::Request> TpLoopbackServer::requests() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The caller gets a copy, which it can read without the lock while connections go on logging.
    return m_log;
}

// Counts connections and not requests, so two requests over a kept connection count once. A peer
// that fails the TLS handshake is counted as well.
int TpLoopbackServer::connectionsAccepted() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_accepted;
}

// The count covers the whole log and not just new requests; if it is already reached, the call
// returns at once. False means that the limit ran out.
bool TpLoopbackServer::waitForRequests(size_t count, std::chrono::milliseconds limit) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, limit, [&] { return m_log.size() >= count; });
}

// True when the full time has passed, false when the server is stopping. Requests and releases
// also signal m_changed, and the predicate lets the wait go on after those.
bool TpLoopbackServer::pause(std::chrono::milliseconds duration)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return !m_changed.wait_for(lock, duration, [this] { return m_stopping; });
}

void TpLoopbackServer::acceptLoop()
{
    pollfd watched[5];
    for (int i = 0; i < 4; ++i)
        watched[i] = {m_listeners[i], POLLIN, 0};
    watched[4] = {m_wake, POLLIN, 0};
    for (;;) {
        // The time-out of one second bounds how long a stop can go unseen if the write to m_wake
        // fails.
        if (poll(watched, 5, 1000) < 0 && errno != EINTR)
            return;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping)
                return;
        }
        for (int i = 0; i < 4; ++i) {
            if (!(watched[i].revents & POLLIN))
                continue;
            const int fd = accept4(m_listeners[i], nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // The lock is held until the thread has started, so the destructor never finds a
            // connection in the list that has no thread to join.
            std::lock_guard<std::mutex> lock(m_mutex);
            // A connection that comes in while the server stops is not served.
            if (m_stopping) {
                close(fd);
                return;
            }
            auto connection = std::make_unique<Connection>();
            connection->fd = fd;
            connection->number = ++m_accepted;
            if (m_contexts[i]) {
                connection->ssl = SSL_new(m_contexts[i]);
                SSL_set_fd(connection->ssl, fd);
            }
            // The list holds pointers, so this reference stays good when the list grows and moves
            // them.
            Connection& started = *connection;
            m_connections.push_back(std::move(connection));
            started.thread = std::thread([this, &started] { serve(started); });
        }
    }
}

void TpLoopbackServer::serve(Connection& connection)
{
    // The handshake runs on the connection's own thread, so a slow peer does not hold up the
    // acceptor. A peer that rejects the certificate ends here, and no request is logged.
    if (connection.ssl && SSL_accept(connection.ssl) != 1) {
        connection.hangUp();
        return;
    }
    // Bytes read beyond one request stay here for the next one on the same connection.
    std::string pending;
    char buffer[16384];
    for (;;) {
        // The head of the next request.
        size_t end;
        while ((end = pending.find("\r\n\r\n")) == std::string::npos) {
            // Anything but a request (a TLS hello spoken to the plain
            // listener) is refused at once.
            if (!pending.empty() && !(pending[0] >= 'A' && pending[0] <= 'Z')) {
                connection.writeAll("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                connection.hangUp();
                return;
            }
            if (pending.size() > kMaxHead)
                break;
            const size_t n = connection.readSome(buffer, sizeof buffer);
            if (n == 0) {
                connection.hangUp();
                return;
            }
            pending.append(buffer, n);
        }
        // Reached when the head passed its limit without a blank line.
        if (end == std::string::npos) {
            connection.hangUp();
            return;
        }
        Request request;
        request.tls = connection.ssl != nullptr;
        request.connection = connection.number;
        const std::string head = pending.substr(0, end);
        // The four bytes are the blank line's "\r\n\r\n"; what remains is the start of the body.
        pending.erase(0, end + 4);
        size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        // For "GET /echo HTTP/1.1" the spaces are at 3 and 9, so the target is the 5 characters
        // from 4. With a single space both searches find the same place, and the line is refused.
        const size_t space1 = requestLine.find(' ');
        const size_t space2 = requestLine.rfind(' ');
        if (space1 == std::string::npos || space2 == space1) {
            connection.writeAll("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            connection.hangUp();
            return;
        }
        request.method = requestLine.substr(0, space1);
        request.target = requestLine.substr(space1 + 1, space2 - space1 - 1);
        // A head without fields has no line end, so the loop is skipped. A line without a colon is
        // passed over.
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            const std::string line = head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos)
                continue;
            // Blanks before the value are dropped; a field with nothing behind its colon is kept
            // with an empty value.
            const size_t value = line.find_first_not_of(" \t", colon + 1);
            request.headers.emplace_back(line.substr(0, colon),
                                         value == std::string::npos ? std::string() : line.substr(value));
        }
        const std::vector<std::string> lengths = request.header("Content-Length");
        // The body's length comes from the first Content-Length alone, and without one the body is
        // taken as empty.
        const size_t length = lengths.empty() ? 0 : std::strtoul(lengths.front().c_str(), nullptr, 10);
        while (pending.size() < length) {
            const size_t n = connection.readSome(buffer, sizeof buffer);
            if (n == 0) {
                connection.hangUp();
                return;
            }
            pending.append(buffer, n);
        }
        request.body = pending.substr(0, length);
        pending.erase(0, length);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The request is logged before it is answered, so a test that has its answer finds the
            // request in the log, and one that is held or never answered can still be waited for.
            m_log.push_back(request);
        }
        m_changed.notify_all();
        bool closing = false;
        for (const std::string& value : request.header("Connection"))
            closing |= lowerCased(value) == "close";
        if (!answer(connection, request) || closing) {
            connection.hangUp();
            return;
        }
    }
}

// Returns true when the connection can carry another request; on false, serve() hangs up.
bool TpLoopbackServer::answer(Connection& connection, const Request& request)
{
    // "/echo?a=1" looks up "/echo"; without a '?' the whole target is the path.
    const std::string path = request.target.substr(0, request.target.find('?'));
    // The handler is copied out and run without the lock, so it may call the server itself, and
    // replacing its route meanwhile does no harm.
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_routes.find(path);
        if (found != m_routes.end())
            handler = found->second;
    }
    const Response response = handler ? handler(request) : page(404, "text/plain", "no such route\n");
    if (response.noAnswer)
        return false;
    if (response.held) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The wait releases the lock, so other connections are served while this answer is held.
        m_changed.wait(lock, [&] { return m_stopping || m_released.count(path); });
        if (m_stopping)
            return false;
    }
    const bool generated = static_cast<bool>(response.generate);
    const uint64_t size = generated ? response.generatedSize : response.body.size();
    std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + reasonOf(response.status) + "\r\n";
    for (const auto& field : response.headers)
        head += field.first + ": " + field.second + "\r\n";
    // A chunked answer gives no length in its head. Otherwise the full size is announced even if
    // the body will be cut, so the client can tell that bytes are missing.
    head += response.chunked ? "Transfer-Encoding: chunked\r\n" : "Content-Length: " + std::to_string(size) + "\r\n";
    head += "\r\n";
    if (!connection.writeAll(head))
        return false;
    const size_t pieceSize = response.pieceSize ? response.pieceSize : 16384;
    for (uint64_t offset = 0; offset < size;) {
        // The pause also comes before the first piece, when the head has already been sent.
        if (response.pausePerPiece.count() && !pause(response.pausePerPiece))
            return false;
        // The minimum is taken in 64 bits, so a generated body of more than 4 GB keeps its size
        // before the result is narrowed.
        const size_t count = static_cast<size_t>(std::min<uint64_t>(pieceSize, size - offset));
        std::string piece = generated ? response.generate(offset, count) : response.body.substr(offset, count);
        // A generated piece is made to fit exactly, filled with zero bytes or shortened, so that
        // the offsets and the announced length hold.
        piece.resize(count);
        bool cut = false;
        // With a body of 100 bytes, pieces of 40 and cutAfter 50, the first piece goes out whole,
        // the second shrinks to 10 bytes, and the connection is dropped after 50.
        if (response.cutAfter < offset + count) {
            piece.resize(static_cast<size_t>(response.cutAfter > offset ? response.cutAfter - offset : 0));
            cut = true;
        }
        char frame[32];
        // A chunk starts with its size in hexadecimal: 16384 bytes give "4000".
        std::snprintf(frame, sizeof frame, "%zx\r\n", piece.size());
        const std::string bytes = response.chunked ? frame + piece + "\r\n" : piece;
        // An empty piece is not written, because as a chunk of size 0 it would tell the client
        // that the body is complete and hide the cut.
        if ((!piece.empty() && !connection.writeAll(bytes)) || cut)
            return false;
        offset += count;
    }
    if (response.chunked && !connection.writeAll("0\r\n\r\n"))
        return false;
    return response.cutAfter >= size;
}
