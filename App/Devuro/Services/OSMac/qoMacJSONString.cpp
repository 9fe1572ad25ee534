/*
 * Reads a JSON string as a date in either of two formats, taking its fields as UTC, so that
 * "January 2, 1970 00:00:00" gives 86400.
 */
#include "qoMacJSONString.h"

#include <cstring>
#include <ctime>

#include "TimeParser.h"

qo::Reference<qoJSONValue> qoMacJSONString::createClone() const
{
    return new qoMacJSONString(value());
}

int64_t qoMacJSONString::valueAsTimeT() const
{
    for (const char* format : {"%B %d, %Y %H:%M:%S", "%B, %d %Y %H:%M:%S"}) {
        // Cleared for each format, so that a failed first try leaves no fields behind.
        struct tm broken;
        std::memset(&broken, 0, sizeof broken);
        if (!value().isEmpty() && TimeParser::strptime(value().asChar(), format, &broken))
            return static_cast<int64_t>(timegm(&broken));
    }
    return 0;
}
