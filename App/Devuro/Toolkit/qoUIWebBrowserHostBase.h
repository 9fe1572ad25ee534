#pragma once

#include <string>

namespace qoUI {

// The owner of a web browser control (the news pane).  The platform view
// asks it whether an address is one the owner handles itself, in which case
// the address is reported and not loaded.
class WebBrowserHostBase
{
public:
    virtual ~WebBrowserHostBase() = default;

    virtual bool isSchemeDefined(const std::string&) const { return false; }
};

} // namespace qoUI
