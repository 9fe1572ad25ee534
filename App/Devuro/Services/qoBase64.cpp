#include "qoBase64.h"

#include <cstdint>

namespace qoAnalytics {

char* base64_encode(const unsigned char* data, size_t length, size_t* encodedLength, void* (*allocate)(size_t))
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const size_t groups = length / 3 + (length % 3 != 0);
    if (groups > (SIZE_MAX - 1) / 4)
        return nullptr;
    const size_t size = groups * 4;
    char* text = static_cast<char*>(allocate(size + 1));
    if (!text)
        return nullptr;
    char* out = text;
    size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const uint32_t bits = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        *out++ = kAlphabet[bits >> 18];
        *out++ = kAlphabet[bits >> 12 & 63];
        *out++ = kAlphabet[bits >> 6 & 63];
        *out++ = kAlphabet[bits & 63];
    }
    if (i < length) {
        const bool two = i + 1 < length;
        const uint32_t bits = uint32_t(data[i]) << 16 | (two ? uint32_t(data[i + 1]) << 8 : 0);
        *out++ = kAlphabet[bits >> 18];
        *out++ = kAlphabet[bits >> 12 & 63];
        *out++ = two ? kAlphabet[bits >> 6 & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
    if (encodedLength)
        *encodedLength = size;
    return text;
}

} // namespace qoAnalytics
