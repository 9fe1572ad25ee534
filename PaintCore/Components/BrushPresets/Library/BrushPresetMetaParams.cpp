/*
 * Keeps a medium's sliders in two structures: a list that owns them and sets their order, and an
 * index of plain pointers to them by name. Copying and assignment rebuild both through addParam,
 * so an index points only at sliders of its own object.
 */
#include "BrushPresetMetaParams.h"

BrushPreset::MediaMetaParams::MediaMetaParams(const qoString::IString& name, MediaType type, ProcessFunction process)
    : m_name(name), m_mediaType(type), m_process(process)
{
}

BrushPreset::MediaMetaParams::MediaMetaParams(const MediaMetaParams& other)
    : m_name(other.m_name), m_mediaType(other.m_mediaType), m_process(other.m_process)
{
    copyParams(other);
}

BrushPreset::MediaMetaParams& BrushPreset::MediaMetaParams::operator=(const MediaMetaParams& other)
{
    // Without this test a self-assignment would clear the very list copyParams is about to read.
    if (this != &other) {
        m_name = other.m_name;
        m_mediaType = other.m_mediaType;
        m_process = other.m_process;
        copyParams(other);
    }
    return *this;
}

BrushPreset::MediaMetaParams::~MediaMetaParams() = default;

void BrushPreset::MediaMetaParams::copyParams(const MediaMetaParams& other)
{
    m_params.clear();
    m_index.clear();
    for (const std::unique_ptr<MetaParameter>& param : other.m_params)
        addParam(*param);
}

void BrushPreset::MediaMetaParams::addParam(const MetaParameter& param)
{
    // Overwriting the held object keeps its place in the list and any pointer to it.
    auto held = m_index.find(param.name);
    if (held != m_index.end()) {
        *held->second = param;
        return;
    }
    // The index stores the heap object's address, which stays good when the vector grows.
    m_params.emplace_back(new MetaParameter(param));
    m_index[param.name] = m_params.back().get();
}

BrushPreset::MetaParameter* BrushPreset::MediaMetaParams::getParamAt(size_t index) const
{
    return index < m_params.size() ? m_params[index].get() : nullptr;
}

BrushPreset::MetaParameter* BrushPreset::MediaMetaParams::findParam(const qoString::IString& name) const
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : found->second;
}
