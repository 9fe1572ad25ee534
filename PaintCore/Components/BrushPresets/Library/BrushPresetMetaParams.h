#pragma once

#include <map>
#include <memory>
#include <vector>

#include "BrushPreset.h"

// One simple setting of a medium: a slider whose value the medium's
// processing function turns into raw brush settings.
struct BrushPreset::MetaParameter
{
    // A text shown before the value (a pencil's grade), or none.
    using ValueNameFunction = qoString::IString (*)(float value);

    qoString::IString name;  // key of processing, stored JSON and callers
    qoString::IString label; // English slider label, also its localisation key
    float value = 0;         // current value; the medium's default in the media registry
    float min = 0;
    float max = 0;
    float step = 0;
    FormatStyle formatStyle = kFormatNumber;
    int decimals = 0;        // digits after the point of a plain number
    ValueNameFunction valueName = nullptr;
};

// A medium's sliders in display order, indexed by name, and the function that
// processes their values.  Copies are deep: a preset's copy is its own.
class BrushPreset::MediaMetaParams
{
public:
    using ProcessFunction = void (*)(BrushPreset& preset, const MediaMetaParams& params);

    MediaMetaParams(const qoString::IString& name, MediaType type, ProcessFunction process);
    MediaMetaParams(const MediaMetaParams& other);
    MediaMetaParams& operator=(const MediaMetaParams& other);
    ~MediaMetaParams();

    const qoString::IString& getName() const { return m_name; }
    void setName(const qoString::IString& name) { m_name = name; }
    MediaType getMediaType() const { return m_mediaType; }
    void setMediaType(MediaType type) { m_mediaType = type; }
    ProcessFunction getProcessFunction() const { return m_process; }
    void setProcessFunction(ProcessFunction process) { m_process = process; }

    // Appends a slider; a name held already is replaced in place.
    void addParam(const MetaParameter& param);
    size_t getParamCount() const { return m_params.size(); }
    // Null past the end.
    MetaParameter* getParamAt(size_t index) const;
    // Null for a name the medium does not have.
    MetaParameter* findParam(const qoString::IString& name) const;

private:
    void copyParams(const MediaMetaParams& other);

    qoString::IString m_name;
    MediaType m_mediaType;
    std::vector<std::unique_ptr<MetaParameter>> m_params;
    std::map<qoString::IString, MetaParameter*> m_index; // over m_params
    ProcessFunction m_process;
};
