#pragma once

// The current brush as the marker-colour library reaches it: whether it can
// blend colourless (a marker brush) and its colourless mode.
class TpColorlessBrush
{
public:
    virtual ~TpColorlessBrush() = default;
    virtual bool isColorlessBlenderEnabled() const = 0;
    virtual void updateColorlessBlenderMode(bool colorless) = 0;
};
