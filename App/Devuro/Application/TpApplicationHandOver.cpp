#include "TpApplicationHandOver.h"

#include <vector>

#include "TpChannelMessages.h"
#include "TpCommandLine.h"
#include "TpShellSettings.h"
#include "TpUserChannelClient.h"

namespace TpApplicationHandOver {

Result toRunningProgram(const TpCommandLine& line, const std::string& channelName)
{
    if (!line.m_recordingFile.empty())
        return TpUserChannelClient::send(channelName, {}) == TpUserChannelClient::kNoServer ? kNoneRunning : kRefused;

    std::vector<std::string> lines;
    for (const std::string& file : line.m_files)
        lines.push_back("openFile " + TpChannelMessage::encodeArgument(file));
    if (lines.empty())
        lines.push_back("showWindow");
    // A channel that is there but did not take everything is no program to
    // rely on: this start runs on its own.
    return TpUserChannelClient::send(channelName, lines) == TpUserChannelClient::kSent ? kHandedOver : kNoneRunning;
}

Result toRunningProgram(const TpCommandLine& line)
{
    return toRunningProgram(line, TpShellSettings::theOne().m_channelName);
}

} // namespace TpApplicationHandOver
