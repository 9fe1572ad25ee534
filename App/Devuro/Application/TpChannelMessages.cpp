#include "TpChannelMessages.h"

bool TpChannelLineReader::take(const char* data, size_t size, std::vector<std::string>& lines)
{
    for (size_t i = 0; i < size && !m_spoiled; ++i) {
        if (data[i] == '\n') {
            lines.push_back(m_partial);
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
        if (line[nameLength] != ' ' || nameLength + 1 == line.size())
            return false;
        argument = line.substr(nameLength + 1);
        for (unsigned char c : argument)
            if (c < 0x20 || c == 0x7f)
                return false;
    }
    message.operation = line.substr(0, nameLength);
    message.argument = argument;
    return true;
}
