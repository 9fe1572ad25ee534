#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TempTree.h"
#include "TpUserChannelClient.h"
#include "qoLogWriter.h"

// Fixtures of the shell's tests.  Every test program runs inside one
// QApplication, on the offscreen platform unless the environment names another.

// Sets (or, with null, unsets) an environment variable until destroyed.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const char* value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name, m_old;
    bool m_had = false;
};

// Takes the application's log while it lives.
class LogCapture : public qoLogWriter
{
public:
    LogCapture();
    ~LogCapture() override;
    void log(const char* category, const char* format, va_list arguments) override;
    void wlog(const char* category, const wchar_t* format, va_list arguments) override;

    std::vector<std::string> lines;
    // Lines holding the text.
    int count(const std::string& text) const;

private:
    qoLogWriter* m_previous;
};

// The user's folders of a test: HOME and the XDG folders inside a fresh
// temporary folder, the product configuration made over them, the resource
// folder "Resources" inside it.  Everything goes back at the end.
class ShellFolders : public TempTree
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The folders as the configuration resolves them.
    std::string prefFolder() const;   // .../config/Brenvik/Inkmoor/8.0/Zarin
    std::string sharedFolder() const; // .../data/Brenvik/Inkmoor/8.0/Shared

    std::vector<std::unique_ptr<ScopedEnv>> m_env;
};

// A private $XDG_RUNTIME_DIR, "run" (mode 0700) inside a fresh temporary
// folder, for the tests of the user's channel.
class RuntimeFolder : public TempTree
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::unique_ptr<ScopedEnv> m_runtime;
};

// A clock of the channel's client that the test drives: a wait takes what has
// come already and otherwise runs the clock to its end at once; a pause
// passes at once, after the hook (given the count of pauses so far).
class DrivenChannelClock : public TpUserChannelClient::Clock
{
public:
    double now() override { return m_now; }
    bool wait(int fd, short events, double until) override;
    void pause(double seconds) override;

    std::function<void(int pause)> onPause;
    int pauses = 0;

private:
    double m_now = 1000;
};

// A program of the PATH that a test puts in place of a desktop tool: it writes
// its arguments, one a line, to a file, and exits with the given status.
class StandInProgram
{
public:
    StandInProgram(const std::string& folder, const std::string& name, int exitStatus);
    std::vector<std::string> arguments() const; // empty when never run
    bool ran() const;

private:
    std::string m_record;
    std::unique_ptr<ScopedEnv> m_path;
};

// Every user preference back at its default.
void resetAllPreferences();

// Runs the event loop until done() holds or the time is up (a safety net only:
// the tests wait for events, never for time); done() at the end.
bool runEventLoopUntil(const std::function<bool()>& done, int timeoutMilliseconds);

// Runs a program of the PATH with its arguments, without a shell, keeping the
// event loop turning meanwhile (the program may ask this process for the
// clipboard); its exit status, or -1.  Standard output goes to out.
int runWithEvents(const std::vector<std::string>& arguments, std::string* out = nullptr);

std::string readText(const std::string& path); // "" when missing
