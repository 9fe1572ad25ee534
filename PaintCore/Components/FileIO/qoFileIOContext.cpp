#include "qoFileIOContext.h"

#include "AnimFrames.h"
#include "LayerIterator.h"
#include "qoUtilAsyncTaskProgress.h"

qoFileIOContext::qoFileIOContext() = default;

qoFileIOContext::~qoFileIOContext() = default;

void qoFileIOContext::SetPerspectiveData(const char* text) { m_perspectiveData.assign(text ? text : ""); }

bool qoFileIOContext::cancelled() const { return m_progress && m_progress->cancelled(); }

void qoFileIOContext::collectLayers(std::vector<LayerInfo>& out)
{
    out.clear();
    // A flipbook export writes the background's layers and then those of the
    // key frame covering the first frame exported, under the names the
    // export gives them; any other job the one stack's.
    const bool frames = m_export && m_animFrames;
    std::vector<int> stacks;
    if (frames) {
        stacks.push_back(m_animFrames->getBackgroundLayerStackHandle());
        AnimFrame* key = m_exportOptions.m_startFrame >= 1
                             ? m_animFrames->getKeyFrame(unsigned(m_exportOptions.m_startFrame))
                             : nullptr;
        if (key)
            stacks.push_back(key->getLayerStackHandle());
    } else {
        stacks.push_back(m_layerStack);
    }
    const qo::vector<qoString::IString>& names = m_exportOptions.m_layerNames;
    for (int stack : stacks) {
        LayerIterator iterator(stack, false, true, false, true);
        iterator.Reset();
        for (int n = iterator.GetCount(); n > 0; --n) {
            LayerInfo info;
            info.m_handle = iterator.Next(info.m_stackHandle, info.m_layerIndex, &info.m_depth, &info.m_layer);
            const int entry = int(out.size());
            if (frames && entry < names.size())
                info.m_name = names[entry];
            out.push_back(info);
        }
    }
}
