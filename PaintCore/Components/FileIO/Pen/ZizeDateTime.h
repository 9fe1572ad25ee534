#pragma once

#include <ctime>
#include <string>

namespace Zize {

// The calendar time at construction.
class DateTime
{
public:
    DateTime() : m_time(std::time(nullptr)) {}
    explicit DateTime(std::time_t time) : m_time(time) {}

    // The time as local time in a strftime format; at most 253 characters.
    std::string ToString(const char* format) const;

private:
    std::time_t m_time;
};

} // namespace Zize
