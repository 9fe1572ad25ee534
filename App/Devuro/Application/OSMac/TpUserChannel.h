#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>


#include "TpChannelMessages.h"
#include "TpShellSettings.h"
#include "TpUserChannelClaim.h"

class QLocalServer;
class QLocalSocket;

// The one channel through which other programs of this user reach the
// running application: a local socket in a private folder (mode 0700) of
// $XDG_RUNTIME_DIR, named by the shell's settings, served by the holder of
// the channel's claim.  A connection whose peer is another user (SO_PEERCRED)
// is dropped unread.  A message is one line naming an operation that was set,
// with an optional argument.  Every line past kMaxMessagesPerSecond in a
// second is dropped; so are unknown operations, malformed lines and overlong
// ones (with their connection).  A peer whose first line is the greeting
// (TpChannelAnswer) is answered, that line and each after it, once the line
// was handled; one that leaves its answers unread is dropped.  At most
// kMaxConnections peers at a time; nothing is queued without bound.  Main
// thread.
class TpUserChannel
{
public:
    using Handler = std::function<void(const std::string& argument)>;
    static constexpr int kMaxConnections = 8;
    static constexpr int kMaxMessagesPerSecond = 4;

    explicit TpUserChannel(std::string name = TpShellSettings::theOne().m_channelName);
    ~TpUserChannel();
    TpUserChannel(const TpUserChannel&) = delete;
    TpUserChannel& operator=(const TpUserChannel&) = delete;

    // Makes the channel's private folder, takes its claim and listens on its
    // socket.  False, with one log line, when $XDG_RUNTIME_DIR is unusable
    // (unset, not a folder, another user's, open to others) or another
    // process serves the channel.
    bool listen();
    // The same under a claim of this channel's name taken before, which the
    // caller keeps past the channel's close (the program holds its claim
    // until it ends).  False, with its problem logged, when it is not held.
    bool listen(const TpUserChannelClaim& claim);
    // Stops listening and drops the peers; releases the claim listen() took.
    void close();
    bool isListening() const;
    // The channel's private folder (UTF-8); empty until listen found it.
    const std::string& folder() const { return m_folder; }

    void setOperation(const std::string& name, Handler handler);
    void removeOperation(const std::string& name);
    bool hasOperations() const { return !m_operations.empty(); }

    // Seconds of a steady clock, for the rate limit; tests give a fake one.
    void setClock(std::function<double()> clock) { m_clock = std::move(clock); }

private:
    struct Peer
    {
        TpChannelLineReader reader;
        bool spoke = false;   // a line of it was read
        bool greeted = false; // its first line was the greeting: it is answered
    };

    void accept();
    void read(QLocalSocket* socket);
    TpChannelAnswer::Answer take(Peer& peer, const std::string& line);
    TpChannelAnswer::Answer dispatch(const std::string& line);
    void answer(QLocalSocket* socket, TpChannelAnswer::Answer answer);
    void drop(QLocalSocket* socket);

    std::string m_name;
    std::string m_folder;
    TpUserChannelClaim m_ownClaim; // the claim listen() took
    std::unique_ptr<QLocalServer> m_server;
    std::map<QLocalSocket*, Peer> m_peers;
    std::map<std::string, Handler> m_operations;
    std::vector<double> m_recent; // times of the messages taken in the last second
    bool m_flooded = false;       // the drops of this flood were logged
    std::function<double()> m_clock;
};
