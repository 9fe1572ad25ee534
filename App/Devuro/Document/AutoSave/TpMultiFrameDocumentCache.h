#pragma once

#include <map>
#include <memory>
#include <vector>

#include "TpDocumentCache.h"

class TpAnimDocument;

// The auto-save copy of a flipbook: one frame folder per frame, named by the
// frame's id, the background first.  A frame is gathered again only when its
// stack changed (its dirty count, its layers, a dirty layer) or it moved to
// another frame number since its last committed save; the others keep their
// folders as they are.
class TpMultiFrameDocumentCache : public TpDocumentCache
{
public:
    // One frame's records of a save.
    struct FrameAndLayerData
    {
        std::unique_ptr<FrameInfo> frame;
        std::vector<std::unique_ptr<LayerData>> layers;
    };

    // Frame size and rate are taken here, the frame count at every save.
    explicit TpMultiFrameDocumentCache(TpAnimDocument* flipbook);

    void writeToDiskAsync() override;
    // Rebuilds the background and every key frame; any frame that cannot be
    // read fails the restore.  On the async worker.
    ilSize restoreContent(qoUtil::AsyncTaskProgress* progress) override;

protected:
    void collectFrameIndices() override;
    int collectDirtiedFrames() override;
    void saveFinished(bool committed) override;

private:
    // What a frame's folder was last committed from: the stack's dirty
    // count, the frame number and the layers in order.
    struct SavedFrame
    {
        int dirtyCount = 0;
        unsigned int frameIndex = 0;
        std::vector<void*> layers;
        bool operator==(const SavedFrame& other) const
        {
            return dirtyCount == other.dirtyCount && frameIndex == other.frameIndex && layers == other.layers;
        }
    };

    TpAnimDocument* m_flipbook;
    std::map<unsigned int, SavedFrame> m_savedFrames;
    std::map<unsigned int, LayerIdMgr> m_frameLayerIds;
    std::map<unsigned int, FrameAndLayerData> m_framesToWrite;
    // The frames the save in flight writes whole; saved once it is committed.
    std::map<unsigned int, SavedFrame> m_savingFrames;
};
