#include "TpUserChannelClient.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include "TpChannelMessages.h"
#include "TpPrivateFolder.h"
#include "TpShellSettings.h"
#include "TpUserChannel.h"

namespace TpUserChannelClient {

namespace {

bool writeAll(int fd, const std::string& bytes)
{
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.data() + written, bytes.size() - written, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += size_t(n);
    }
    return true;
}

// Just over the channel's window of one second.
void waitForTheRateWindow()
{
    timespec pause{1, 100 * 1000 * 1000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

} // namespace

Result send(const std::string& channelName, const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
        if (line.size() > TpChannelLineReader::kMaxLine)
            return kFailed;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime || !TpShellSettings::isChannelName(channelName))
        return kNoServer;
    const std::string folder = std::string(runtime) + "/" + channelName;
    if (!TpPrivateFolder::whyNotPrivate(runtime).empty() || !TpPrivateFolder::whyNotPrivate(folder).empty())
        return kNoServer;
    const std::string socketPath = folder + "/socket";
    sockaddr_un address{};
    if (socketPath.size() >= sizeof address.sun_path)
        return kNoServer;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);

    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return kNoServer;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return kNoServer;
    }
    ucred peer{};
    socklen_t length = sizeof peer;
    Result result = kSent;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        result = kFailed;
    for (size_t i = 0; result == kSent && i < lines.size(); ++i) {
        if (i > 0 && i % TpUserChannel::kMaxMessagesPerSecond == 0)
            waitForTheRateWindow();
        if (!writeAll(fd, lines[i] + "\n"))
            result = kFailed;
    }
    close(fd);
    return result;
}

} // namespace TpUserChannelClient
