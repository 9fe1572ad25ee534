/*
 * Checks the first characters itself, leaves the conversion to strtol and writes value only on
 * success.
 */
#include "TpWholeNumber.h"

#include <cerrno>
#include <cstdlib>

bool tpParseWholeNumber(const char* text, long& value)
{
    if (!text)
        return false;
    // strtol alone would skip leading blanks and accept " 60".
    const char* digits = text + (*text == '+' || *text == '-');
    if (*digits < '0' || *digits > '9')
        return false;
    char* end = nullptr;
    // Overflow shows only in errno, which strtol does not clear.
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (errno != 0 || *end != '\0')
        return false;
    value = number;
    return true;
}
