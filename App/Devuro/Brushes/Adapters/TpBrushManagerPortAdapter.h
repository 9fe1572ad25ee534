#pragma once

#include "BrushManagerPort.h"

// The shell's calls into the brush manager.  The icon folders are not
// answered here yet: the port's own answers stand.
class TpBrushManagerPortAdapter : public BrushManagerPort
{
public:
    void load(const qoOS::Filename& folder) override;
    void store(const qoOS::Filename& folder) override;
    void readLegacyBrushPreferences(const qoOS::Filename& folder) override;
    void addCustomBrushesToMM() override;
    // A library file the user chose becomes the brushes, standing alone; the
    // brushes the user sees are written as one.
    bool loadFromFile(const qoString::IString& path, qoString::IString& error) override;
    bool saveAs(const qoString::IString& path, qoString::IString& error) override;
    void setReloading(bool on) override;

private:
    bool m_listening = false;
};
