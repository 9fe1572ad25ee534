#pragma once

// The platform's hook through which a replay drains the user-interface events
// that arrive while it runs: they are taken and dropped, not dispatched, so
// that the user's input does not mix with the recorded one.  The one way
// through is the user's request to stop the replay, which the pump reports.
// Until the canvas view installs its pump, nothing is pumped.
class qoMessagePump
{
public:
    virtual ~qoMessagePump();

    // Drains what is pending without waiting; true when the user asked to
    // stop the replay.
    virtual bool pumpMessages() = 0;

    // The installed pump, else one that pumps nothing.
    static qoMessagePump* instance();
    // Borrowed; null removes it.
    static void install(qoMessagePump* pump);

private:
    static qoMessagePump* sm_installed;
};
