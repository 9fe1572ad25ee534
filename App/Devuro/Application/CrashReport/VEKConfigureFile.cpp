/*
 * Turns the five counters into key=value lines and back. Both directions index the same kKeys
 * table, so its order fixes the order of the lines and of the values, limits and flags in the
 * parser. Writing is all or nothing, while reading keeps each good value and names the bad ones in
 * problems.
 */
#include "VEKConfigureFile.h"

#include <limits>

#include "VEKSignalText.h"

namespace qoVEK {

namespace {

const char* const kKeys[5] = {"CrashCount", "SessionStartCount", "CleanCloseCount", "UpTime", "CalUpTime"};

// Digits only, and no more than limit.
bool readDecimal(const std::string& text, uint64_t limit, uint64_t& value)
{
    if (text.empty())
        return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        const uint64_t digit = uint64_t(c - '0');
        // Tests before multiplying, so the value cannot wrap. With limit 4294967295 and 429496729
        // read so far, a 5 still fits, but a 6 lowers the bound to 429496728 and is refused.
        if (value > (limit - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    return true;
}

} // namespace

bool VEKCounters::operator==(const VEKCounters& other) const
{
    return crashCount == other.crashCount && sessionStartCount == other.sessionStartCount &&
           cleanCloseCount == other.cleanCloseCount && upTime == other.upTime && calUpTime == other.calUpTime;
}

size_t formatVEKConfigure(const VEKCounters& counters, char* buffer, size_t capacity)
{
    VEKSignalText text(buffer, capacity);
    text.add(kKeys[0]).add('=').addUnsigned(counters.crashCount).add('\n');
    text.add(kKeys[1]).add('=').addUnsigned(counters.sessionStartCount).add('\n');
    text.add(kKeys[2]).add('=').addUnsigned(counters.cleanCloseCount).add('\n');
    text.add(kKeys[3]).add('=').addSigned(counters.upTime).add('\n');
    text.add(kKeys[4]).add('=').addSigned(counters.calUpTime).add('\n');
    // A cut text counts as length 0, so a caller never takes half a file for a whole one.
    return text.cut() ? 0 : text.length();
}

VEKCounters parseVEKConfigure(const std::string& text, std::vector<std::string>& problems)
{
    VEKCounters counters;
    uint64_t values[5] = {};
    bool read[5] = {};
    // These limits keep the narrowing casts at the end free of loss.
    const uint64_t limits[5] = {std::numeric_limits<uint32_t>::max(), std::numeric_limits<uint32_t>::max(),
                                std::numeric_limits<uint32_t>::max(), uint64_t(std::numeric_limits<int64_t>::max()),
                                uint64_t(std::numeric_limits<int64_t>::max())};
    // Kept apart from read: a key seen once is taken even when its value was bad, so a later
    // duplicate is reported by line number and cannot replace the first.
    bool named[5] = {};

    size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The writer ends every line; a last line without its end was cut.
        const bool cut = end == std::string::npos;
        if (cut)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // After a cut last line this lies past the end of the text, which ends the loop.
        start = end + 1;
        ++lineNumber;

        const size_t equals = line.find('=');
        int field = -1;
        // The whole part before '=' must match, so "CalUpTime" is not mistaken for "UpTime", and a
        // line without '=' matches nothing.
        for (int i = 0; i < 5 && equals != std::string::npos; ++i)
            if (line.compare(0, equals, kKeys[i]) == 0)
                field = i;
        if (field < 0 || named[field]) {
            problems.push_back("line " + std::to_string(lineNumber));
            continue;
        }
        named[field] = true;
        read[field] = !cut && readDecimal(line.substr(equals + 1), limits[field], values[field]);
    }

    for (int i = 0; i < 5; ++i)
        if (!read[i]) {
            // readDecimal can stop halfway: "12x" leaves 12 behind, which must not be counted.
            values[i] = 0;
            problems.push_back(kKeys[i]);
        }
    counters.crashCount = uint32_t(values[0]);
    counters.sessionStartCount = uint32_t(values[1]);
    counters.cleanCloseCount = uint32_t(values[2]);
    counters.upTime = int64_t(values[3]);
    counters.calUpTime = int64_t(values[4]);
    return counters;
}

} // namespace qoVEK
