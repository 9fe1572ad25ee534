/*
 * Decides which process may serve a channel, by an flock on a file in the channel's folder. take()
 * goes from the environment to the folder to the lock, and each step that fails returns a claim
 * whose state and problem tell why. The open descriptor stands for the lock: a move hands it on,
 * and release() closes it.
 */
#include "TpUserChannelClaim.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

#include "TpPrivateFolder.h"
#include "TpShellSettings.h"

TpUserChannelClaim::~TpUserChannelClaim()
{
    release();
}

// The source is left with -1, so its destructor does not close the lock that has moved.
TpUserChannelClaim::TpUserChannelClaim(TpUserChannelClaim&& other) noexcept
    : m_state(std::exchange(other.m_state, kNone)), m_lock(std::exchange(other.m_lock, -1)),
      m_name(std::move(other.m_name)), m_folder(std::move(other.m_folder)), m_problem(std::move(other.m_problem))
{
}

TpUserChannelClaim& TpUserChannelClaim::operator=(TpUserChannelClaim&& other) noexcept
{
    if (this != &other) {
        // Frees the lock held so far, whose descriptor would otherwise be lost.
        release();
        m_state = std::exchange(other.m_state, kNone);
        m_lock = std::exchange(other.m_lock, -1);
        m_name = std::move(other.m_name);
        m_folder = std::move(other.m_folder);
        m_problem = std::move(other.m_problem);
    }
    return *this;
}

TpUserChannelClaim TpUserChannelClaim::take(const std::string& name)
{
    TpUserChannelClaim claim;
    claim.m_name = name;
    // Holds for each early return until the lock itself is tried.
    claim.m_state = kUnusable;
    const std::string quoted = "The channel \"" + name + "\"";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string runtimeFolder = runtime ? runtime : "";
    if (runtimeFolder.empty()) {
        claim.m_problem = quoted + " is not served: XDG_RUNTIME_DIR is not set";
        return claim;
    }
    std::string problem = TpPrivateFolder::whyNotPrivate(runtimeFolder);
    if (!problem.empty()) {
        claim.m_problem = quoted + " is not served: XDG_RUNTIME_DIR " + runtimeFolder + " is unusable, " + problem;
        return claim;
    }
    // Checked before the name becomes part of a path.
    if (!TpShellSettings::isChannelName(name)) {
        claim.m_problem = quoted + " is not served: that is no plain name";
        return claim;
    }
    const std::string folder = runtimeFolder + "/" + name;
    // No start could reach a socket whose path does not fit an address: the
    // channel is unusable rather than held by one that never answers.
    if ((folder + "/socket").size() >= sizeof(sockaddr_un::sun_path)) {
        claim.m_problem = quoted + " is not served: its socket's path " + folder + "/socket is too long";
        return claim;
    }
    problem = TpPrivateFolder::make(folder);
    if (!problem.empty()) {
        claim.m_problem = "The channel's folder " + folder + " is unusable: " + problem;
        return claim;
    }
    claim.m_folder = folder;

    const std::string lockFile = folder + "/lock";
    // O_CLOEXEC keeps programs started from here from inheriting the descriptor, which would hold
    // the lock after this process ended.
    const int lock = open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (lock < 0) {
        claim.m_problem = "The channel's lock " + lockFile + " cannot be opened";
        return claim;
    }
    if (flock(lock, LOCK_EX | LOCK_NB) != 0) {
        close(lock);
        claim.m_state = kHeldElsewhere;
        claim.m_problem = quoted + " is served by another program already";
        return claim;
    }
    claim.m_lock = lock;
    claim.m_state = kHeld;
    return claim;
}

void TpUserChannelClaim::release()
{
    if (m_lock >= 0)
        close(m_lock);
    m_lock = -1;
    // A failed claim keeps its state, and its problem stays readable.
    if (m_state == kHeld)
        m_state = kNone;
}
