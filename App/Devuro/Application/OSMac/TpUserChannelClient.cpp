/*
 * Reaches a server over a Unix socket found under the runtime directory and the channel name, and
 * trades one line for one answer at a time. connect() has to succeed before send() can work; both
 * go through exchange(), which writes a line and reads up to the next newline. m_fd is -1 while
 * there is no connection, and m_received holds bytes that were read but not yet used as an answer.
 * Deadlines are absolute times of m_clock, so the writes, reads and repeats of one call share a
 * single limit.
 */
#include "TpUserChannelClient.h"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TpChannelMessages.h"
#include "TpPrivateFolder.h"
#include "TpShellSettings.h"

namespace {

// Just over the channel's rate window of one second.
constexpr double kRateWindowSeconds = 1.1;
// Longer than any answer.
constexpr size_t kMaxAnswer = 16;

class SteadyClock : public TpUserChannelClient::Clock
{
public:
    double now() override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    bool wait(int fd, short events, double until) override
    {
        for (;;) {
            // Rounded up to whole milliseconds: 0.2 ms left becomes 1, not 0, so the poll does not
            // give up just before the deadline. A deadline already past gives 0 or less, which
            // polls once without waiting.
            const double left = std::ceil((until - now()) * 1000);
            pollfd watched{fd, events, 0};
            const int ready = poll(&watched, 1, left <= 0 ? 0 : left >= INT_MAX ? INT_MAX : int(left));
            if (ready > 0)
                return true;
            if (ready == 0)
                return false;
            // An interrupted poll goes round again with the time left worked out anew, so signals
            // do not stretch the wait.
            if (errno != EINTR)
                return true; // the read or write that follows says what is wrong
        }
    }

    void pause(double seconds) override
    {
        // Splits whole seconds from nanoseconds: 1.1 becomes 1 s and about 100,000,000 ns. When a
        // signal interrupts the sleep, nanosleep() puts the remainder back into the same variable
        // and the loop sleeps just that.
        timespec pause{time_t(seconds), long((seconds - std::floor(seconds)) * 1e9)};
        while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
        }
    }
};

} // namespace

TpUserChannelClient::Clock& TpUserChannelClient::Clock::steady()
{
    static SteadyClock clock;
    return clock;
}

TpUserChannelClient::TpUserChannelClient(std::string channelName, Clock& clock)
    : m_name(std::move(channelName)), m_clock(clock)
{
}

TpUserChannelClient::~TpUserChannelClient()
{
    disconnect();
}

void TpUserChannelClient::disconnect()
{
    if (m_fd >= 0)
        close(m_fd);
    m_fd = -1;
    m_received.clear();
}

TpUserChannelClient::Outcome TpUserChannelClient::connect(double deadline)
{
    disconnect();
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    // The name is checked before it becomes part of a path.
    if (!runtime || !*runtime || !TpShellSettings::isChannelName(m_name))
        return kNoServer;
    const std::string folder = std::string(runtime) + "/" + m_name;
    if (!TpPrivateFolder::whyNotPrivate(runtime).empty() || !TpPrivateFolder::whyNotPrivate(folder).empty())
        return kNoServer;
    const std::string socketPath = folder + "/socket";
    sockaddr_un address{};
    // A length equal to the array is refused too, because the copy below includes the terminating
    // zero.
    if (socketPath.size() >= sizeof address.sun_path)
        return kNoServer;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    // Not blocking: a listener whose queue is full would hold the connect
    // past any deadline.
    m_fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_fd < 0)
        return kNoServer;
    if (::connect(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        disconnect();
        return kNoServer;
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    // Asked before the first byte is written, so a server run by another user does not even get
    // the greeting.
    if (getsockopt(m_fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid()) {
        disconnect();
        return kRefused;
    }
    bool busy = false; // the rate does not count the greeting
    const Outcome greeted = exchange(TpChannelAnswer::kGreeting, deadline, busy);
    if (greeted != kDone)
        disconnect();
    return greeted;
}

TpUserChannelClient::Outcome TpUserChannelClient::send(const std::string& line, double deadline)
{
    if (m_fd < 0)
        return kBroken;
    // Turned away before anything is written, so the connection stays usable, unlike after a
    // refusal by the server.
    if (line.size() > TpChannelLineReader::kMaxLine)
        return kRefused;
    for (;;) {
        bool busy = false;
        const Outcome outcome = exchange(line, deadline, busy);
        // The connection is closed after every failed exchange: an answer arriving late would
        // otherwise be taken for the answer to the next line.
        if (outcome != kDone) {
            disconnect();
            return outcome;
        }
        if (!busy)
            return kDone;
        // Gives up at once when the pause would reach the deadline: at 10.0 with a deadline of
        // 11.0, 11.1 is too late. The busy answer was read whole, so the connection stays open.
        if (m_clock.now() + kRateWindowSeconds >= deadline)
            return kNoAnswer;
        m_clock.pause(kRateWindowSeconds);
    }
}

// A busy answer returns kDone with busy set; the caller must look at the flag before it takes the
// line as accepted.
TpUserChannelClient::Outcome TpUserChannelClient::exchange(const std::string& line, double deadline, bool& busy)
{
    const std::string bytes = line + "\n";
    size_t written = 0;
    while (written < bytes.size()) {
        // May take just part of the line, hence the offset. MSG_NOSIGNAL turns a closed peer into
        // an error here instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(m_fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n > 0) {
            written += size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            if (!m_clock.wait(m_fd, POLLOUT, deadline))
                return kNoAnswer;
        } else if (n == 0 || errno != EINTR) {
            return kBroken;
        }
    }

    for (;;) {
        // Searched before reading, since an earlier read may already have brought the whole
        // answer.
        const size_t end = m_received.find('\n');
        if (end != std::string::npos) {
            TpChannelAnswer::Answer answer = TpChannelAnswer::kRefused;
            const bool read = TpChannelAnswer::parse(m_received.substr(0, end), answer);
            m_received.erase(0, end + 1);
            busy = read && answer == TpChannelAnswer::kBusy;
            return read && answer != TpChannelAnswer::kRefused ? kDone : kRefused;
        }
        // Bounds the buffer: at most 16 bytes without a newline pass here and one read adds at
        // most 16, so it never exceeds 32.
        if (m_received.size() > kMaxAnswer)
            return kRefused;
        char chunk[kMaxAnswer];
        const ssize_t n = recv(m_fd, chunk, sizeof chunk, 0);
        if (n > 0) {
            m_received.append(chunk, size_t(n));
        } else if (n < 0 && errno == EAGAIN) {
            if (!m_clock.wait(m_fd, POLLIN, deadline))
                return kNoAnswer;
        } else if (n == 0 || errno != EINTR) {
            return kBroken;
        }
    }
}
