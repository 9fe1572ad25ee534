#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qoVEK {

// The counters file "VEKConfigure": five lines of key=value, in the order
// of the fields below.
struct VEKCounters
{
    uint32_t crashCount = 0;
    uint32_t sessionStartCount = 0;
    uint32_t cleanCloseCount = 0;
    int64_t upTime = 0;    // seconds of processor time of every run
    int64_t calUpTime = 0; // seconds of wall-clock time of every run

    bool operator==(const VEKCounters& other) const;
};

// The file's text in the buffer (async-signal-safe); its length, or 0 when it
// does not fit.  The longest text is well under kMaxTextLength bytes.
constexpr size_t kMaxTextLength = 160;
size_t formatVEKConfigure(const VEKCounters& counters, char* buffer, size_t capacity);

// The counters of a file's text, which is outside input: a value that is
// missing or does not read as a decimal of its field's type (no sign, no
// letters, no blanks, or on a last line without its end, which was cut)
// counts from 0.  Each problem goes to problems: the key
// of a value that was not read, or the number of a line that is none of the
// five.
VEKCounters parseVEKConfigure(const std::string& text, std::vector<std::string>& problems);

} // namespace qoVEK
