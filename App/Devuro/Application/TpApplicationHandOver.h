#pragma once

#include <string>

struct TpCommandLine;

// One program per user session: a second start hands its files to the one
// that serves the user's channel, or, without files, asks it to show its
// window.  A test run needs a program of its own and is refused beside a
// running one.
namespace TpApplicationHandOver {

enum Result {
    kNoneRunning, // this start is the program
    kHandedOver,  // the running program has the request; this start ends
    kRefused,     // a test recording was named while a program runs
};

Result toRunningProgram(const TpCommandLine& line, const std::string& channelName);
// Over the shell's channel.
Result toRunningProgram(const TpCommandLine& line);

} // namespace TpApplicationHandOver
