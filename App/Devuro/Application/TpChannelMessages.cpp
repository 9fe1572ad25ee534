/*
 * Splits a peer's byte stream into lines, takes each line apart into operation and argument, and
 * turns answers into words and back. Bytes go through the line reader first; a complete line then
 * suits the message or the answer parser, and an argument that was encoded for sending needs
 * decoding afterwards. Only the reader keeps state between calls: an unfinished line and the
 * spoiled mark. The parsers write their output only on success.
 */
#include "TpChannelMessages.h"

// A line may arrive over several calls, as its start waits in m_partial. Lines completed before an
// overlong one are still delivered, even when the result is false.
bool TpChannelLineReader::take(const char* data, size_t size, std::vector<std::string>& lines)
{
    for (size_t i = 0; i < size && !m_spoiled; ++i) {
        if (data[i] == '\n') {
            lines.push_back(m_partial);
            // A line of exactly kMaxLine bytes passes if its "\n" comes next; one more byte spoils
            // the reader for good, which bounds the memory a peer can make it hold.
            m_partial.clear();
        } else if (m_partial.size() == kMaxLine) {
            m_spoiled = true;
            m_partial.clear();
        } else {
            m_partial += data[i];
        }
    }
    return !m_spoiled;
}

bool TpChannelMessage::parse(const std::string& line, TpChannelMessage& message)
{
    size_t nameLength = 0;
    while (nameLength < line.size()) {
        const char c = line[nameLength];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            break;
        ++nameLength;
    }
    if (nameLength == 0)
        return false;
    std::string argument;
    if (nameLength < line.size()) {
        // A blank must be followed by something: "openFile " fails, while "showWindow" alone
        // passes with an empty argument.
        if (line[nameLength] != ' ' || nameLength + 1 == line.size())
            return false;
        argument = line.substr(nameLength + 1);
        // Unsigned, so that bytes from 0x80 up, as in UTF-8 paths, do not compare as negative and
        // fail as control characters.
        for (unsigned char c : argument)
            if (c < 0x20 || c == 0x7f)
                return false;
    }
    message.operation = line.substr(0, nameLength);
    message.argument = argument;
    return true;
}

std::string TpChannelMessage::encodeArgument(const std::string& bytes)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (unsigned char c : bytes) {
        // "%" is encoded too, or a file name that contains "%41" would come back as "A". A line
        // feed becomes "%0A" and so cannot end the line early.
        if (c < 0x20 || c == 0x7f || c == '%') {
            encoded += '%';
            encoded += kHex[c >> 4];
            encoded += kHex[c & 15];
        } else {
            encoded += char(c);
        }
    }
    return encoded;
}

bool TpChannelMessage::decodeArgument(const std::string& argument, std::string& bytes)
{
    auto digit = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string decoded;
    for (size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] != '%') {
            decoded += argument[i];
            continue;
        }
        // Both digits must exist: "%4" has size 2, and 0 + 2 >= 2 refuses it, while "%41" passes
        // and gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= argument.size())
            return false;
        const int high = digit(argument[i + 1]);
        const int low = digit(argument[i + 2]);
        if (high < 0 || low < 0 || (high == 0 && low == 0))
            return false;
        decoded += char(high * 16 + low);
        i += 2;
    }
    bytes = decoded;
    return true;
}

namespace TpChannelAnswer {

namespace {

// Indexed by Answer, so the order must match the enumeration.
const char* const kTexts[] = {"ok", "busy", "no"};

} // namespace

const char* text(Answer answer)
{
    return kTexts[answer];
}

bool parse(const std::string& line, Answer& answer)
{
    for (Answer candidate : {kTaken, kBusy, kRefused})
        if (line == kTexts[candidate]) {
            answer = candidate;
            return true;
        }
    return false;
}

} // namespace TpChannelAnswer
