#pragma once

#include <functional>
#include <string>
#include <vector>

// The one log of calls that the shell's fakes share: each call as the shell's
// design writes it ("TpSelectNew::cancel()", "qoPlaybackManager::addAction(
// TpFlipAction(true, false))"), in the order made, so that tables of expected
// calls read like the design.
class TpCallLog
{
public:
    void add(std::string call);
    const std::vector<std::string>& calls() const { return m_calls; }
    void clear() { m_calls.clear(); }

    // Sees each call before it is kept and may add to its text (a test notes
    // whether a lock is held, for instance).
    std::function<void(std::string& call)> annotate;

private:
    std::vector<std::string> m_calls;
};
