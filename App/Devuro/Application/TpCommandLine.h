#pragma once

#include <string>
#include <vector>

class TpTestHarness;

// The program's command line, read before any Qt object exists: help and
// version, the test harness's options with their numbers checked, and the
// files to open.  The platform flag with its value and Qt's own options
// (with theirs) are left to Qt: the option parser never sees them.  An
// unknown option, or one without its value, is reported by the parser on
// standard error; the program then prints the usage and ends.
struct TpCommandLine
{
    enum Outcome {
        kRun,
        kHelp,    // help wins over version
        kVersion,
        kBadValue, // m_message says which; the program ends with status 2
        kBadOption // the parser said which; usage, and status 2
    };

    Outcome m_outcome = kRun;
    std::string m_message;

    std::string m_recordingFile;
    std::string m_saveImageFile;
    // Each pair counts only when both of its numbers were given.
    long m_canvasWidth = 0, m_canvasHeight = 0;
    long m_windowWidth = 0, m_windowHeight = 0;
    bool m_speedGiven = false;
    long m_speed = 0;
    bool m_loopGiven = false;
    long m_loopCount = 0;
    // The arguments that are not options, as absolute paths.
    std::vector<std::string> m_files;

    static TpCommandLine parse(int argc, char** argv);
    // The last part of argv[0], the program's name in messages.
    static std::string programName(const char* argv0);
    static std::string usage(const std::string& program);
    // "program: message" and the pointer to --help, for standard error.
    std::string errorText(const std::string& program) const;

    // What was given, into the harness.
    void applyTo(TpTestHarness& harness) const;
};
