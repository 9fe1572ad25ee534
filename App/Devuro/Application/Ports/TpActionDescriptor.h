#pragma once

#include <string>
#include <variant>
#include <vector>

// A recordable action as the shell names it before the actions subsystem makes
// the real object: the action's class and its constructor's arguments, in
// order ("TpFlipAction" with true, false).
struct TpActionDescriptor
{
    using Argument = std::variant<bool, int, double, std::string>;

    std::string className;
    std::vector<Argument> arguments;

    // "TpFlipAction(true, false)"; texts in double quotes.
    std::string text() const;

    bool operator==(const TpActionDescriptor& other) const
    {
        return className == other.className && arguments == other.arguments;
    }
};
