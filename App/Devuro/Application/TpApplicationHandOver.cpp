#include "TpApplicationHandOver.h"

#include <vector>

#include "TpChannelMessages.h"
#include "TpCommandLine.h"
#include "TpShellSettings.h"

namespace TpApplicationHandOver {

Start toRunningProgram(const TpCommandLine& line, const std::string& channelName, TpUserChannelClient::Clock& clock)
{
    std::vector<std::string> lines;
    for (const std::string& file : line.m_files)
        lines.push_back("openFile " + TpChannelMessage::encodeArgument(file));
    if (lines.empty())
        lines.push_back("showWindow");

    const double deadline = clock.now() + kPatienceSeconds;
    size_t next = 0; // the first line not taken yet
    for (;;) {
        Start start;
        start.claim = TpUserChannelClaim::take(channelName);
        // Without a usable channel nothing can be handed over: this start
        // runs, and the auto-save folder's own lock keeps it out of another
        // program's copy.
        if (start.claim.state() != TpUserChannelClaim::kHeldElsewhere)
            return start;
        start.claim.release();
        if (!line.m_recordingFile.empty()) {
            start.result = kRefused;
            return start;
        }

        TpUserChannelClient client(channelName, clock);
        TpUserChannelClient::Outcome outcome = client.connect(deadline);
        while (outcome == TpUserChannelClient::kDone && next < lines.size()) {
            outcome = client.send(lines[next], deadline);
            if (outcome == TpUserChannelClient::kDone)
                ++next;
        }
        switch (outcome) {
        case TpUserChannelClient::kDone:
            start.result = kHandedOver;
            return start;
        case TpUserChannelClient::kRefused:
            start.result = kNotTaken;
            return start;
        case TpUserChannelClient::kNoAnswer:
            start.result = kNoAnswer;
            return start;
        case TpUserChannelClient::kNoServer: // the holder does not listen yet, or has just gone
        case TpUserChannelClient::kBroken:   // it closed: it is ending, or dropped this peer
            break;
        }
        if (clock.now() + kRetrySeconds >= deadline) {
            start.result = kNoAnswer;
            return start;
        }
        clock.pause(kRetrySeconds);
    }
}

Start toRunningProgram(const TpCommandLine& line)
{
    return toRunningProgram(line, TpShellSettings::theOne().m_channelName);
}

} // namespace TpApplicationHandOver
