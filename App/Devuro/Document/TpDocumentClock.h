#pragma once

// The clock of the documents' waiting: the document task runner's sleeps
// between its idle passes, and auto-save's interval.  Tests install a clock
// that they move on, so that nothing in them waits for real time.
class TpDocumentClock
{
public:
    virtual ~TpDocumentClock();

    // Seconds of a monotonic clock; any thread.
    virtual double now();
    // Main thread: lets the milliseconds pass.
    virtual void sleep(int milliseconds);

    // The installed clock, else the system's.
    static TpDocumentClock& theOne();
    // Borrowed; null puts the system's back.
    static void install(TpDocumentClock* clock);
};
