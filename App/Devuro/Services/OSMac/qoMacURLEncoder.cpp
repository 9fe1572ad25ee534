/*
 * Percent-encodes UTF-8 in two ways: encodeURLBytes() is for a single key or value and escapes
 * separators too, while encodePathBytes() is for a whole address, whose separators must survive.
 * The text methods hand one of the two to encoded(), which converts to UTF-8 first.
 */
#include "qoMacURLEncoder.h"

#include <cstring>

namespace {

const char kHex[] = "0123456789ABCDEF";

void escape(unsigned char byte, std::string& out)
{
    // Byte 0xE9 gives %E9: the high four bits index E and the low four 9. The byte must be
    // unsigned, or the shift could give a negative index.
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 15];
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The encoded bytes as a text; empty when the text has no UTF-8 form.
qoString::IString encoded(const qoString::IString& text, std::string (*encode)(const std::string&))
{
    bool ok = true;
    const char* utf8 = text.asUTF8(&ok);
    if (!ok || !utf8)
        return qoString::IString();
    return qoString::IString(encode(std::string(utf8)).c_str(), qoString::UTF8);
}

} // namespace

std::string qoMacURLEncoder::encodeURLBytes(const std::string& utf8)
{
    std::string out;
    for (const char c : utf8) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
            byte == '-' || byte == '_' || byte == '.' || byte == '~')
            out += c;
        else
            escape(byte, out);
    }
    return out;
}

std::string qoMacURLEncoder::encodePathBytes(const std::string& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const unsigned char byte = static_cast<unsigned char>(utf8[i]);
        // The bound makes sure two characters follow: "%41" stays, but "%4" at the end becomes
        // "%254". Encoding a result again therefore changes nothing.
        const bool startsEscape = byte == '%' && i + 2 < utf8.size() && isHexDigit(utf8[i + 1]) &&
                                  isHexDigit(utf8[i + 2]);
        if (byte <= 32 || byte >= 127 || (byte == '%' && !startsEscape) || std::strchr("\"<>\\^`{|}", byte))
            escape(byte, out);
        else
            out += utf8[i];
    }
    return out;
}

qoString::IString qoMacURLEncoder::encodeURL(const qoString::IString& text)
{
    return encoded(text, &encodeURLBytes);
}

qoString::IString qoMacURLEncoder::encodePath(const qoString::IString& text)
{
    return encoded(text, &encodePathBytes);
}

qoString::IString qoMacURLEncoder::encodeUnicode(const qoString::IString& text)
{
    return encodeURL(text);
}
