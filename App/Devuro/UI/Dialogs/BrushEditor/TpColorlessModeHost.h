#pragma once

// The marker-colour library as the brush editor reaches it: whether its
// colourless blender may be chosen, and its colourless mode.  The library
// installs itself; without it nothing happens and the mode reads off.
class TpColorlessModeHost
{
public:
    virtual ~TpColorlessModeHost();

    // The installed library, null when none is.
    static TpColorlessModeHost* current();
    // Borrowed while installed; null takes it away.
    static void install(TpColorlessModeHost* host);

    virtual void enableColorlessMode(bool enabled, bool refresh) = 0;
    virtual void setColorlessMode(bool colorless) = 0;
    virtual bool getColorlessMode() const = 0;
};
