#pragma once

#include <string>

// The sending end of the same-user channel, for a program that hands work to
// the one that serves the channel (a second start of the application).  It
// greets, then sends one line at a time and waits for the channel's answer
// to each: a line has arrived once it was answered.  Every wait ends at a
// deadline of the client's clock.
class TpUserChannelClient
{
public:
    // What the waits read and do: the steady clock, poll(2) and a sleep by
    // default; tests give a clock they drive.
    class Clock
    {
    public:
        virtual ~Clock() = default;
        // Seconds.
        virtual double now() = 0;
        // Until fd has the poll(2) events or the clock reaches until;
        // whether it has them (an end of the connection counts).
        virtual bool wait(int fd, short events, double until) = 0;
        virtual void pause(double seconds) = 0;

        static Clock& steady();
    };

    enum Outcome {
        kDone,
        // Nobody listens on the channel here: no usable $XDG_RUNTIME_DIR,
        // no socket, one left by a crash, or a listener with a full queue.
        kNoServer,
        // Nothing came back by the deadline.
        kNoAnswer,
        // The connection ended before the answer (the server closed, went
        // away or dropped this peer).
        kBroken,
        // The server is another user's, or turned the line away (no
        // operation of it, or longer than the channel takes).
        kRefused,
    };

    explicit TpUserChannelClient(std::string channelName, Clock& clock = Clock::steady());
    ~TpUserChannelClient();
    TpUserChannelClient(const TpUserChannelClient&) = delete;
    TpUserChannelClient& operator=(const TpUserChannelClient&) = delete;

    // Connects and greets; kDone once the channel answered the greeting.
    Outcome connect(double deadline);
    // One line (a message, no newline) of a connected client.  A line the
    // channel's rate turned away goes again a second later.
    Outcome send(const std::string& line, double deadline);

private:
    Outcome exchange(const std::string& line, double deadline, bool& busy);
    void disconnect();

    std::string m_name;
    Clock& m_clock;
    int m_fd = -1;
    std::string m_received; // the start of an answer line
};
