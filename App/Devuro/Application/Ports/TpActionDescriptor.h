#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

// A recordable action as the shell names it before the actions subsystem makes
// the real object: the action's class and its constructor's arguments, in
// order ("TpFlipAction" with true, false), then the properties set on the new
// action before it is handed over ("saveAsCopy" true), in order; a name may
// come more than once (one entry of a list each).
struct TpActionDescriptor
{
    using Argument = std::variant<bool, int, double, std::string>;

    std::string className;
    std::vector<Argument> arguments;
    std::vector<std::pair<std::string, Argument>> properties = {};

    // "TpFlipAction(true, false)", with properties "TpSaveFileAsAction() with
    // saveAsCopy = true"; texts in double quotes.
    std::string text() const;

    bool operator==(const TpActionDescriptor& other) const
    {
        return className == other.className && arguments == other.arguments && properties == other.properties;
    }
};
