#pragma once

#include <string>

// Which process of the user is the program of a channel: the one holding the
// lock file "lock" (flock) in the channel's private folder of
// $XDG_RUNTIME_DIR.  The lock goes with the process, however it ends, so a
// socket that a killed program left is stale once the claim can be taken.
// A second lock in the same process on the same file fails as another
// process's would.
class TpUserChannelClaim
{
public:
    enum State {
        kNone,          // nothing tried (a claim moved from, or released)
        kHeld,          // this object holds the lock
        kHeldElsewhere, // another program holds it
        kUnusable,      // no usable $XDG_RUNTIME_DIR, channel folder or socket path
    };

    TpUserChannelClaim() = default;
    ~TpUserChannelClaim();
    TpUserChannelClaim(TpUserChannelClaim&& other) noexcept;
    TpUserChannelClaim& operator=(TpUserChannelClaim&& other) noexcept;
    TpUserChannelClaim(const TpUserChannelClaim&) = delete;
    TpUserChannelClaim& operator=(const TpUserChannelClaim&) = delete;

    // Makes the channel's private folder when missing and tries the lock,
    // without waiting.  $XDG_RUNTIME_DIR must be a private folder of the user
    // and the name a plain one (TpShellSettings::isChannelName).
    static TpUserChannelClaim take(const std::string& name);

    State state() const { return m_state; }
    bool isHeld() const { return m_state == kHeld; }
    const std::string& name() const { return m_name; }
    // The channel's private folder (UTF-8); empty while unusable.
    const std::string& folder() const { return m_folder; }
    // Why the claim is not held, as one sentence for the log; empty when held.
    const std::string& problem() const { return m_problem; }

    void release();

private:
    State m_state = kNone;
    int m_lock = -1;
    std::string m_name;
    std::string m_folder;
    std::string m_problem;
};
