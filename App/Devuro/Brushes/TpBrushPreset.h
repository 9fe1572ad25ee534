#pragma once

#include "qoBrushPreset.h"
#include "qoIString.h"

// A brush of the preset file of earlier versions: its current parameters and
// those it returns to on reset, under the name the file gives it.  Held
// through qo::Reference; it goes with its last reference.
class TpBrushPreset
{
public:
    TpBrushPreset() = default;
    TpBrushPreset(const TpBrushPreset&) = delete;
    TpBrushPreset& operator=(const TpBrushPreset&) = delete;

    void ref() { ++m_refCount; }
    void unref()
    {
        if (--m_refCount == 0)
            delete this;
    }

    qoBrushPreset& getPreset() { return m_preset; }
    const qoBrushPreset& getPreset() const { return m_preset; }
    qoBrushPreset& getPresetDefault() { return m_presetDefault; }
    const qoBrushPreset& getPresetDefault() const { return m_presetDefault; }
    const qoString::IString& getName() const { return m_name; }
    void setName(const qoString::IString& name) { m_name = name; }
    const qoString::IString& getDisplayName() const { return m_preset.personalizedName; }
    void setDisplayName(const qoString::IString& name) { m_preset.personalizedName = name; }
    uint32_t getId() const { return m_preset.id; }
    bool isFillMediaBrush() const;
    // The name of the brush's icon picture: the one the user chose, else its
    // texture's when it shows its texture, else its media's; out is left
    // alone for a brush of no media.
    void getImageRes(qoString::IString& out) const;

private:
    ~TpBrushPreset() = default;

    qoBrushPreset m_preset;
    qoBrushPreset m_presetDefault;
    qoString::IString m_name;
    int m_refCount = 0;
};
