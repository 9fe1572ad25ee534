#include "qoFileIOContext.h"

#include "LayerIterator.h"

qoFileIOContext::qoFileIOContext() = default;

qoFileIOContext::~qoFileIOContext() = default;

void qoFileIOContext::SetPerspectiveData(const char* text) { m_perspectiveData.assign(text ? text : ""); }

void qoFileIOContext::collectLayers(std::vector<LayerInfo>& out)
{
    out.clear();
    // A flipbook export takes the background stack and the key frame's stack
    // as well; that needs the flipbook, so only the one-stack walk is here.
    LayerIterator iterator(m_layerStack, false, true, false, true);
    iterator.Reset();
    for (int n = iterator.GetCount(); n > 0; --n) {
        LayerInfo info;
        info.m_handle = iterator.Next(info.m_stackHandle, info.m_layerIndex, &info.m_depth, &info.m_layer);
        out.push_back(info);
    }
}
