/*
 * Renders an action descriptor as one line of text: the class name, the constructor arguments in
 * parentheses, then any properties after " with ", with one helper formatting the values of both
 * lists.
 */
#include "TpActionDescriptor.h"

#include <cstdio>

namespace {

std::string argumentText(const TpActionDescriptor::Argument& argument)
{
    if (const bool* flag = std::get_if<bool>(&argument))
        return *flag ? "true" : "false";
    if (const int* number = std::get_if<int>(&argument))
        return std::to_string(*number);
    if (const double* real = std::get_if<double>(&argument)) {
        // "%g" keeps six significant digits and drops trailing zeros, so 0.5 gives 0.5, and 2.0
        // gives 2, the same text as the int 2.
        char text[32];
        std::snprintf(text, sizeof text, "%g", *real);
        return text;
    }
    return "\"" + std::get<std::string>(argument) + "\"";
}

} // namespace

std::string TpActionDescriptor::text() const
{
    std::string out = className + "(";
    for (size_t i = 0; i < arguments.size(); ++i)
        out += (i ? ", " : "") + argumentText(arguments[i]);
    out += ")";
    for (size_t i = 0; i < properties.size(); ++i)
        out += (i ? ", " : " with ") + properties[i].first + " = " + argumentText(properties[i].second);
    return out;
}
