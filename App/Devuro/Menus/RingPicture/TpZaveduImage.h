#pragma once

#include <vector>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpZaveduOverlay;

// The tool ring's one composited picture: a background fill, the base
// picture of the mode (full ring or nub) and hand, and the overlays in
// drawing order over it.  Rebuilt from nothing at the first request after
// any change.  It holds its pictures, not its overlays.  Main thread only.
class TpZaveduImage
{
public:
    // Right-handed ring mode; `pixelBuffer` is the memory of each new
    // composite, null for its own.
    TpZaveduImage(ilVQMemoryImg* ring, ilVQMemoryImg* ringLeft, ilVQMemoryImg* nub, ilVQMemoryImg* nubLeft,
                  unsigned int backgroundColor, void* pixelBuffer);
    ~TpZaveduImage();
    TpZaveduImage(const TpZaveduImage&) = delete;
    TpZaveduImage& operator=(const TpZaveduImage&) = delete;

    // Mode changes; a nub of the other hand, or a change of mode, makes a new
    // composite, so that an earlier GetImage() result must not be kept.
    void SetHandedness(bool leftHanded);
    void SetAsNub();
    void SetAsZavedu();
    bool isNub() const { return m_isNub; }
    bool isLeftHanded() const { return m_leftHanded; }

    // The composite, brought up to date; not counted for the caller.
    ilVQMemoryImg* GetImage();
    // Appends the overlay (borrowed) and becomes its owner; the count.
    int AddOverlay(TpZaveduOverlay* overlay);
    // The first entry of the pointer; false when absent.  The overlay keeps
    // its owner.
    bool RemoveOverlay(TpZaveduOverlay* overlay);
    // The replacement takes the old one's first place, without an owner.
    bool ReplaceOverlay(TpZaveduOverlay* old, TpZaveduOverlay* replacement);
    // Index below the count.
    TpZaveduOverlay* GetOverlay(int index) const { return m_overlays[size_t(index)]; }
    int overlayCount() const { return int(m_overlays.size()); }

    void MarkDirty() { m_dirty = true; }
    bool isDirty() const { return m_dirty; }
    void GenerateCompositedImg();
    void AllocateCompositedImage();
    // How many times the composite was rebuilt.  Tests count them.
    int compositeCount() const { return m_composites; }

private:
    ilVQMemoryImg* basePicture() const;

    qo::Reference<ilVQMemoryImg> m_ringImageLeft;
    qo::Reference<ilVQMemoryImg> m_ringImage;
    qo::Reference<ilVQMemoryImg> m_nubImageLeft;
    qo::Reference<ilVQMemoryImg> m_nubImage;
    qo::Reference<ilVQMemoryImg> m_composite;
    void* m_pixelBuffer;
    std::vector<TpZaveduOverlay*> m_overlays; // borrowed
    bool m_dirty = true;
    bool m_leftHanded = false;
    bool m_isNub = false;
    unsigned int m_backgroundColor;
    int m_composites = 0;
};
