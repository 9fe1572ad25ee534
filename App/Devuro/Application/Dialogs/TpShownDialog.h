#pragma once

// Holds a form A controller in its class's sm_theOne while it is shown, and
// clears it however the showing ends.
template <typename Controller> class TpShownDialog
{
public:
    explicit TpShownDialog(Controller* shown) { Controller::sm_theOne = shown; }
    ~TpShownDialog() { Controller::sm_theOne = nullptr; }
    TpShownDialog(const TpShownDialog&) = delete;
    TpShownDialog& operator=(const TpShownDialog&) = delete;
};
