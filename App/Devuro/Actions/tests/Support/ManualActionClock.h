#pragma once

#include "qoActionClock.h"

// The action clock of the tests: time stands still until the test moves it,
// or until the code under test sleeps, which moves it by the time slept.
// Installed while it lives, starting at 0.  Code that reads it over and over
// without sleeping would wait for ever, so that aborts the test program.
class ManualActionClock : public qoActionClock
{
public:
    ManualActionClock();
    ~ManualActionClock() override; // puts the system clock back
    ManualActionClock(const ManualActionClock&) = delete;
    ManualActionClock& operator=(const ManualActionClock&) = delete;

    double seconds() override;
    void sleep(int milliseconds) override;

    void advance(double seconds)
    {
        m_now += seconds;
        m_readingsSinceSleep = 0;
    }
    double now() const { return m_now; }
    int sleeps() const { return m_sleeps; }
    // Time each reading takes, as a loop that reads the clock without
    // sleeping would spend it; 0 unless set.
    void setReadingCost(double seconds) { m_readingCost = seconds; }

    // The manual clock installed now; null when none is.
    static ManualActionClock* installed() { return sm_installed; }

private:
    double m_now = 0;
    double m_readingCost = 0;
    int m_sleeps = 0;
    int m_readingsSinceSleep = 0;
    static ManualActionClock* sm_installed;
};
