#pragma once

#include <csignal>
#include <functional>
#include <memory>

class QSocketNotifier;

// SIGTERM and SIGINT (a logout, kill, Ctrl-C) as an orderly quit, not a
// crash: their handler writes one byte to a pipe, and the main loop, watching
// the pipe's other end, asks the program to quit through its normal path (the
// window controller's close with its save prompts, then shutdown).  One
// object at a time; the signals' previous handling comes back when it goes.
// Main thread.
class TpQuitSignals
{
public:
    explicit TpQuitSignals(std::function<void()> quitRequested);
    ~TpQuitSignals();
    TpQuitSignals(const TpQuitSignals&) = delete;
    TpQuitSignals& operator=(const TpQuitSignals&) = delete;

    // False when the pipe could not be made or another object is installed.
    bool isInstalled() const { return m_notifier != nullptr; }

private:
    static void onSignal(int signal);
    void onReadable();

    std::function<void()> m_quitRequested;
    int m_readEnd = -1;
    int m_writeEnd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    struct sigaction m_previousTerm{};
    struct sigaction m_previousInt{};
};
