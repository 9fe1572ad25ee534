#include "qoUILeadingInt.h"

#include <climits>
#include <cstdlib>

namespace qoUI {

bool leadingInt(const qoString::IString& text, int& value)
{
    const char* utf8 = text.asUTF8();
    if (!utf8)
        return false;
    // strtol holds the number to the long range and tells where it ended; a
    // scan with "%d" would overflow on long digit runs.
    char* end = nullptr;
    const long read = std::strtol(utf8, &end, 10);
    if (end == utf8)
        return false;
    value = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : int(read);
    return true;
}

} // namespace qoUI
