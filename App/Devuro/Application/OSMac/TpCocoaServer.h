#pragma once

#include <functional>
#include <string>

class TpUserChannel;

// The capture program's end of the same-user channel: its two operations,
// "receiveTirlo" (a capture waits on the pasteboard) and
// "updatePromptResult <number>" (nothing to do), and the pasteboard folder
// "capture" beside the channel's socket.  The notice goes to the callback,
// which takes the capture (TpMacDevuroTirloImage of pasteboardFolder()).
// The channel outlives the server.  Main thread.
class TpCocoaServer
{
public:
    using Notice = std::function<void(TpCocoaServer& sender)>;

    TpCocoaServer(TpUserChannel& channel, Notice onReceivedTirlo);
    ~TpCocoaServer();
    TpCocoaServer(const TpCocoaServer&) = delete;
    TpCocoaServer& operator=(const TpCocoaServer&) = delete;

    // Serving, the channel listening first when it was not.  False, with a
    // log line, when the channel cannot be served (another program serves
    // it, or $XDG_RUNTIME_DIR is unusable); the program carries on.
    bool start();
    // The operations go; a channel that start opened closes.
    void stop();
    bool isStarted() const { return m_started; }

    void receiveTirlo();
    void updatePromptResult(int result);

    // Empty while stopped.
    const std::string& pasteboardFolder() const { return m_pasteboard; }

private:
    TpUserChannel& m_channel;
    Notice m_onReceivedTirlo;
    bool m_started = false;
    bool m_openedChannel = false;
    std::string m_pasteboard;
};
