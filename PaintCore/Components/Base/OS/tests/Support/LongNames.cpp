/*
 * Builds file names whose lengths lie around the 255-byte limit.
 */
#include "LongNames.h"

std::vector<LongName> namesUpToTheLongest(const std::string& extension)
{
    std::string euros;
    for (int i = 0; i < 85; ++i)
        euros += "\xe2\x82\xac";
    // With a four-byte extension, 243 letters make 247 bytes; the leading dot and ".XXXXXX" add
    // eight, giving 255.
    return {
        {"a short name", "picture" + extension},
        {"the longest whose temporary holds it whole", std::string(243, 'n') + extension},
        {"one byte more", std::string(244, 'n') + extension},
        {"250 bytes", std::string(246, 'n') + extension},
        {"the longest name", std::string(251, 'n') + extension},
        {"255 bytes of three-byte characters", euros},
    };
}
