#pragma once

#include <string>
#include <vector>

// The sending end of the same-user channel, for a program that hands work to
// the one that serves the channel (a second start of the application).
namespace TpUserChannelClient {

enum Result {
    kSent,
    // No program serves the channel here: no usable $XDG_RUNTIME_DIR, no
    // socket, or nobody listening on it.
    kNoServer,
    // A server was found but the lines did not all go (it is another user's,
    // or the connection broke).
    kFailed,
};

// Each line (one message, no newline) goes in order, paced to the channel's
// rate limit so that none is dropped.  A line longer than the channel takes
// is kFailed before anything is sent.
Result send(const std::string& channelName, const std::vector<std::string>& lines);

} // namespace TpUserChannelClient
