#pragma once

#include <cstdint>

#include "Resource.h"
#include "ilSize.h"
#include "ilZUZImage.h"
#include "qoReference.h"

class ilImage;
class ilSmartImage;

// One frame of a flipbook: a key frame (or the background frame), naming the
// paint-manager stack that holds its layers, with the caches made from that
// stack: its composite, its view image and onion skin, and its thumbnail.
// A frame never deletes its stack: the stacks of frames an edit removes stay
// in their slots while an undo record can bring the frames back.
class AnimFrame : public Resource
{
public:
    // A frame as seen in the canvas view, with the display filter pair
    // (minify, magnify) it was made with; valid only while the pair holds.
    struct VFBImage
    {
        qo::Reference<ilZUZImage> m_image;
        int m_first = 0;
        int m_second = 0;

        // A smart image is shared, anything else copied; null clears.  The
        // filter pair is left alone.
        void setImage(ilZUZImage* image);
        // The pair stored; a smart image shared unless forceCopy.
        void setImage(ilZUZImage* image, int first, int second, bool forceCopy);
        void clear() { m_image.reset(); }
        bool matches(int first, int second) const { return m_first == first && m_second == second; }
    };

    AnimFrame();
    ~AnimFrame() override;
    AnimFrame(const AnimFrame&) = delete;

    // Id, stack and frame number, and the composite and thumbnail shared; the
    // view images, ghost and thumbnail size are not taken.
    AnimFrame& operator=(AnimFrame& source);
    // A new frame assigned from this one; it keeps its own new id only when
    // keepNewId, else it carries this frame's id.
    qo::Reference<AnimFrame> clone(bool keepNewId);

    unsigned int getFrameIndex() const { return m_frameIndex; }
    void setFrameIndex(unsigned int index) { m_frameIndex = index; }
    unsigned int getFrameId() const { return m_frameId; }
    int getLayerStackHandle() const { return m_layerStackHandle; }
    void setLayerStackHandle(int stack) { m_layerStackHandle = stack; }
    qo::Reference<ilSmartImage> getImage() const;
    // The dirty count of the frame's stack; 0 when the stack is gone.
    int getFrameDirtyCount() const;
    int getLayerCount() const;
    // A thumbnail of the composite fitted into width x height, centred, never
    // enlarged; cached while the size and the stack's dirty count hold.
    qo::Reference<ilImage> getThumbnail(int width, int height);

    // The composite is stale: missing, its stack gone, or the stack changed.
    bool isCompositeStale() const;
    // The view image is valid for the pair and the composite still current.
    bool isVFBImageValid(int first, int second) const;

    // A new smart image holding a copy of the image's pixels over its
    // bounds, at the same place; null for null.
    static qo::Reference<ilSmartImage> copyOf(ilImage* image);

    // Process-wide id counter; the first frame of a run has id 1.
    static unsigned int s_frameMaxId;

private:
    friend class AnimFrames;

    unsigned int m_frameId;
    int m_layerStackHandle = -1;
    qo::Reference<ilSmartImage> m_image;
    int m_imageDirtyCount = -1;
    qo::Reference<ilImage> m_noColorImage;
    VFBImage m_vfbImage;
    qo::Reference<ilImage> m_ghostImage;
    std::uint8_t m_ghostAlpha = 0;
    unsigned int m_frameIndex = 1;
    ilSize m_thumbnailSize{0, 0, 1, 4};
    qo::Reference<ilSmartImage> m_thumbnail;
    int m_thumbnailDirtyCount = -1;
};
