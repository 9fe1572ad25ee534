#pragma once

namespace qoUI {

// The owner of a web browser control, as the control records it (the news
// pane); the control never calls it.
class WebBrowserHostBase
{
public:
    virtual ~WebBrowserHostBase() = default;
};

} // namespace qoUI
