#include "TpHotkeysContentHandler.h"

#include <cstdint>
#include <limits>

#include "TpCommandID.h"
#include "TpHotkeyHandler.h"
#include "TpHotkeysIO.h"
#include "TpOutsideXMLFile.h"
#include "qoLog.h"
#include "qoSAXAttributes.h"
#include "qoXMLConversion.h"

namespace {

// The bits a key code can hold: a Qt key and the four modifiers.
constexpr std::uint32_t kKeyCodeBits = 0x1FFFFFFF;

// Digits only, within 32 bits.
bool parseUnsigned(const qoString::IString& text, std::uint32_t& value)
{
    if (text.isEmpty() || text.length() > 10)
        return false;
    std::uint64_t number = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const wchar_t c = text[i];
        if (c < L'0' || c > L'9')
            return false;
        number = number * 10 + std::uint64_t(c - L'0');
    }
    if (number > std::numeric_limits<std::uint32_t>::max())
        return false;
    value = std::uint32_t(number);
    return true;
}

// An attribute as a log line shows it: short, on one line.
qoString::IString shown(const qoString::IString& text)
{
    constexpr size_t kLongest = 24;
    qoString::IString out;
    for (size_t i = 0; i < text.length() && i < kLongest; ++i) {
        const wchar_t c = text[i];
        const wchar_t one[2] = {c < L' ' ? L'?' : c, 0};
        out.append(one);
    }
    if (text.length() > kLongest)
        out.append(L"...");
    return out;
}

} // namespace

TpHotkeysContentHandler::TpHotkeysContentHandler(TpHotkeyHandler& handler, const qoString::IString& path)
    : m_handler(handler), m_path(path)
{
}

bool TpHotkeysContentHandler::startElement(const qoString::IString&, const qoString::IString& localName,
                                           const qoString::IString&, qoXML::SAXAttributes& attributes)
{
    if (!qoXML::StringIs(localName, TpHotkeysIO::sm_commandTag))
        return true;
    const qoString::IString cmdIdText =
        attributes.getValueFromName(qoString::IString(), qoString::IString(TpHotkeysIO::sm_cmdIdTag));
    const qoString::IString keyText =
        attributes.getValueFromName(qoString::IString(), qoString::IString(TpHotkeysIO::sm_keyValTag));
    if (cmdIdText.isEmpty() || keyText.isEmpty()) {
        skip(cmdIdText, keyText, L"it lacks a command or a key");
        return true;
    }
    std::uint32_t command = 0;
    std::uint32_t key = 0;
    if (!parseUnsigned(cmdIdText, command) || command > std::uint32_t(std::numeric_limits<int>::max()) ||
        !tpIsCommandInRange(int(command))) {
        skip(cmdIdText, keyText, L"it names no command");
        return true;
    }
    if (!parseUnsigned(keyText, key) || (key & ~kKeyCodeBits) != 0 ||
        (key != 0 && !TpHotkeyHandler::isValidHotkey(int(key)))) {
        skip(cmdIdText, keyText, L"its key cannot be bound");
        return true;
    }
    m_handler.updateHotkey(TpCommandID(command), int(key), true);
    return true;
}

void TpHotkeysContentHandler::skip(const qoString::IString& cmdId, const qoString::IString& key,
                                   const wchar_t* why) const
{
    qoLog::wlog(TpOutsideXMLFile::kLogCategory, L"%S: the hotkey entry cmdId=\"%S\" key=\"%S\" is skipped: %S",
                m_path.asWChar(), shown(cmdId).asWChar(), shown(key).asWChar(), why);
}
