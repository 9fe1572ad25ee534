#pragma once

#include <string>

#include "TpUserChannelClaim.h"
#include "TpUserChannelClient.h"

struct TpCommandLine;

// One program per user session: the start that takes the channel's claim is
// the program; a start that finds it taken hands its files to the program
// that holds it, or, without files, asks it to show its window, and ends.
// It waits for that program to answer (a program still starting answers once
// its loop runs), and takes the claim over when the holder goes meanwhile (a
// crash, a quit).  A test run needs a program of its own and is refused
// beside a running one.
namespace TpApplicationHandOver {

enum Result {
    kNoneRunning, // this start is the program
    kHandedOver,  // the running program took every request; this start ends
    kRefused,     // a test recording was named while a program runs
    kNoAnswer,    // a program holds the claim but did not answer in time
    kNotTaken,    // the running program turned a request away
};

// How long a start waits for the holder of the claim: a start-up on a loaded
// machine takes seconds, and nothing else may use the auto-save folder
// meanwhile.
constexpr double kPatienceSeconds = 60;
// Between two tries while the holder does not listen yet.
constexpr double kRetrySeconds = 0.05;

struct Start
{
    Result result = kNoneRunning;
    // The program's claim, held until it ends; not held when the channel is
    // unusable (the program then runs without one) or the start ends.
    TpUserChannelClaim claim;
};

Start toRunningProgram(const TpCommandLine& line, const std::string& channelName,
                       TpUserChannelClient::Clock& clock = TpUserChannelClient::Clock::steady());
// Over the shell's channel.
Start toRunningProgram(const TpCommandLine& line);

} // namespace TpApplicationHandOver
