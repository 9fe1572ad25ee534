#pragma once

#include "OnCanvasPort.h"
#include "qoIString.h"

// The shell's calls into the on-canvas controls: the colour puck (the colour
// pad), the tool-ring menus file of the preference folder, the marking menus
// with their command table and item pictures, and the crash clean-up.
class TpOnCanvasPortAdapter : public OnCanvasPort
{
public:
    bool isColorPuckVisible() override;
    void toggleColorPuck() override;
    void initColorPuck() override;

    // A file that exists but cannot be read is logged and moved aside before
    // the next write, so that the menus written then do not replace it.
    void readZaveduMMPresets(const qoOS::Filename& folder) override;
    void writeZaveduMMPresets(const qoOS::Filename& folder) override;
    bool getBrushId(unsigned int command, unsigned int& brush) override;
    std::unique_ptr<MarkingMenus> createMarkingMenus() override;
    void installImageBlender() override;
    CrashCleanup crashCleanup() override;

private:
    qoString::IString m_damagedMenusFile; // read and refused; kept aside at the next write
};
