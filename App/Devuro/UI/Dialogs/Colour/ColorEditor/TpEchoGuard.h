#pragma once

// Holds a re-entrancy flag set for its scope, so that an early return or an
// exception cannot leave it set and the editor deaf to every later change.
class TpEchoGuard
{
public:
    explicit TpEchoGuard(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~TpEchoGuard() { m_flag = m_was; }
    TpEchoGuard(const TpEchoGuard&) = delete;
    TpEchoGuard& operator=(const TpEchoGuard&) = delete;

private:
    bool& m_flag;
    bool m_was;
};
