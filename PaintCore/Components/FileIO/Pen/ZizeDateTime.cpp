/*
 * Formats a stored time as local text; a failed conversion or a result too long gives an empty
 * string.
 */
#include "ZizeDateTime.h"

namespace Zize {

std::string DateTime::ToString(const char* format) const
{
    char buffer[254];
    std::tm local;
    if (!localtime_r(&m_time, &local))
        return std::string();
    const std::size_t length = std::strftime(buffer, sizeof buffer, format, &local);
    return std::string(buffer, length);
}

} // namespace Zize
