/*
 * Serves two operations on a user channel that others may share, from start until stop or
 * destruction. Starting opens the channel if needed, makes the capture folder, and registers the
 * operations last, so a failed start leaves none behind.
 */
#include "TpCocoaServer.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "TpOutsideXMLFile.h"
#include "TpPrivateFolder.h"
#include "TpUserChannel.h"
#include "qoLog.h"

namespace {

bool readInt(const std::string& text, int& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would refuse a good
    // number.
    errno = 0;
    const long number = std::strtol(text.c_str(), &end, 10);
    // "12x" leaves end at the x and is refused; the limits matter where long is wider than int.
    if (errno || *end || number < INT_MIN || number > INT_MAX)
        return false;
    value = int(number);
    return true;
}

} // namespace

TpCocoaServer::TpCocoaServer(TpUserChannel& channel, Notice onReceivedTirlo)
    : m_channel(channel), m_onReceivedTirlo(std::move(onReceivedTirlo))
{
}

TpCocoaServer::~TpCocoaServer()
{
    stop();
}

bool TpCocoaServer::start()
{
    if (m_started)
        return true;
    if (!m_channel.isListening()) {
        if (!m_channel.listen())
            return false;
        m_openedChannel = true;
    }
    const std::string pasteboard = m_channel.folder() + "/capture";
    const std::string problem = TpPrivateFolder::make(pasteboard);
    if (!problem.empty()) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "Captures are not received: the pasteboard %s is unusable, %s",
                   pasteboard.c_str(), problem.c_str());
        // A channel that was already listening stays open.
        if (m_openedChannel)
            m_channel.close();
        m_openedChannel = false;
        return false;
    }
    // The handlers hold this, so they must be removed before the server goes; the destructor's
    // stop does that.
    m_channel.setOperation("receiveTirlo", [this](const std::string& argument) {
        if (argument.empty())
            receiveTirlo();
    });
    m_channel.setOperation("updatePromptResult", [this](const std::string& argument) {
        int result = 0;
        if (readInt(argument, result))
            updatePromptResult(result);
    });
    m_pasteboard = pasteboard;
    m_started = true;
    return true;
}

void TpCocoaServer::stop()
{
    if (!m_started)
        return;
    m_channel.removeOperation("receiveTirlo");
    m_channel.removeOperation("updatePromptResult");
    // Operations registered by others keep the channel open, even when start opened it.
    if (m_openedChannel && !m_channel.hasOperations())
        m_channel.close();
    m_openedChannel = false;
    m_started = false;
    m_pasteboard.clear();
}

void TpCocoaServer::receiveTirlo()
{
    if (m_onReceivedTirlo)
        m_onReceivedTirlo(*this);
}

void TpCocoaServer::updatePromptResult(int)
{
}
