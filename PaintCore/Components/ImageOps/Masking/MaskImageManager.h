#pragma once

#include <map>
#include <memory>
#include <vector>

#include "MaskImage.h"
#include "SequencePoint.h"
#include "ilTile.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

class ilSmartImage;

// The one keeper of the selection: the mask that mirrors the engine's
// selection-mask layer, its outline for the marching ants, and the temporary
// selection a running layer transform keeps (an outline and, made from it on
// demand, an image); with the flags by which the undo, the layer pane, the
// transform tool and the canvas view tell each other when to resync.
// Main thread only.
class MaskImageManager : public qo::ReferenceCount
{
public:
    enum EMaskType : int { PaintCoreSelection = 1 };

    // One closed outline: count points of x, y pairs.
    struct Points2D
    {
        std::unique_ptr<float[]> points;
        int count = 0;
    };
    using Outlines = std::vector<Points2D>;

    // Made on first use, kept until the process ends.
    static MaskImageManager* instance();

    // The mask of the engine's selection, made empty when there is none.
    MaskImage* paintCoreSelectionMaskImage();
    // Whether the selection mask holds coverage inside the canvas, or a
    // temporary outline exists.
    bool hasSelection();

    Outlines& getMaskingBoundaryPoints() { return m_maskingBoundaryPoints; }
    Outlines& getTempMaskingBoundaryPoints() { return m_tempMaskingBoundaryPoints; }
    void clearMaskingBoundaryPoints() { m_maskingBoundaryPoints.clear(); }
    void clearTempMaskingBoundaryPoints() { m_tempMaskingBoundaryPoints.clear(); }

    // The box of the temporary outline (x, y, width, height; all zero when the
    // first outline has fewer than 3 points).
    ilTile getTempMaskingBoundary() const;
    // Every temporary outline of at least 3 points as a closed polygon of
    // whole pixels.
    void getTempSequenceBoundaries(qo::vector<qo::vector<Masking::SequencePoint>>& out) const;
    // The temporary selection as a mask, made once; empty without an outline.
    qo::Reference<ilSmartImage> getTempMaskingImage();
    void clearTempMaskingImage() { m_tempMaskingImage.reset(); }

    bool needSyncMaskImageFromPaintCore() const { return m_needSyncMaskImageFromPaintCore; }
    void setNeedSyncMaskImageFromPaintCore(bool need) { m_needSyncMaskImageFromPaintCore = need; }
    bool needKeepTempMask() const { return m_keepTempMask; }
    void setKeepTempMask(bool keep) { m_keepTempMask = keep; }
    bool isUsingTempMask() const { return m_usingTempMask; }
    void setUsingTempMask(bool using_) { m_usingTempMask = using_; }

private:
    MaskImageManager();
    ~MaskImageManager() override;

    std::map<EMaskType, qo::Reference<MaskImage>> m_masks;
    Outlines m_maskingBoundaryPoints;
    Outlines m_tempMaskingBoundaryPoints;
    qo::Reference<ilSmartImage> m_tempMaskingImage;
    bool m_usingTempMask = false;
    bool m_keepTempMask = false;
    bool m_needSyncMaskImageFromPaintCore = false;
};
