/*
 * Makes one identifier by asking the UUID source first and formatting 16 raw bytes only when that
 * source is null or fails. Either source may be passed as null, which skips it.
 */
#include "TpCompactUuid.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <sys/random.h>

#include "qoUuid.h"

namespace TpCompactUuid {

bool foundationUuid(qoOS::Uuid& uuid)
{
    return uuid.generate();
}

bool kernelBytes(unsigned char* bytes, size_t count)
{
    size_t got = 0;
    while (got < count) {
        const ssize_t n = getrandom(bytes + got, count - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero counts as failure too, since retrying on it could loop forever.
        if (n <= 0)
            return false;
        got += size_t(n);
    }
    return true;
}

qoString::IString make(UuidSource uuid, ByteSource bytes)
{
    qoOS::Uuid id;
    if (uuid && uuid(id))
        return qoString::IString(id.asCompactString(), qoString::UTF8);

    // The same text as the UUID's: four 32-bit words, byte 0 the low byte of
    // the first.
    unsigned char random[16];
    if (!bytes || !bytes(random, sizeof random))
        return qoString::IString();
    char text[33];
    for (int w = 0; w < 4; ++w) {
        const uint32_t word = uint32_t(random[4 * w]) | uint32_t(random[4 * w + 1]) << 8 |
                              uint32_t(random[4 * w + 2]) << 16 | uint32_t(random[4 * w + 3]) << 24;
        // Size 9 makes room for the terminator, which the next word overwrites; the last one lands
        // in text[32]. Bytes 78 56 34 12 give "12345678".
        std::snprintf(text + 8 * w, 9, "%08X", unsigned(word));
    }
    return qoString::IString(text, qoString::UTF8);
}

} // namespace TpCompactUuid
