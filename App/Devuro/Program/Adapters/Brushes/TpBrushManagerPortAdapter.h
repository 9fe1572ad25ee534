#pragma once

#include "BrushManagerPort.h"

// The shell's calls into the brush manager and the custom-brush folders.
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
    // The custom-brush folders follow the preference folder; the common one
    // is the resources' brush texture folder.
    void updateDirectories() override;
    qoString::IString commonIconsDirectory() override;

private:
    bool m_listening = false;
};
