#pragma once

#include "Observable.h"
#include "Resource.h"
#include "ilImage.h"
#include "qoReference.h"
#include "qoVector.h"

// A brush image (tip or grain) with reduced copies, so that a stamp of any
// size and squish can take one close to the size it needs.  Observers hear
// of every change of image.
class ImagePaintObj : public Resource, public Observable
{
public:
    // With reduced, the image and its reduced copies; otherwise the image alone.
    ImagePaintObj(ilImage* image, bool reduced);
    ImagePaintObj(const ImagePaintObj&) = delete;
    ImagePaintObj& operator=(const ImagePaintObj&) = delete;

    // The smallest entry at least w by h: the full image for (0, 0), and when
    // no entry is large enough; empty when there is no image.
    virtual qo::Reference<ilImage> image(int w, int h) const;
    // Replaces the list by the image and its reduced copies.
    virtual void set_image(ilImage* image);
    // Replaces the list by the image alone (empty for null).
    virtual void set_singleImage(ilImage* image);

    // Every entry, the full image first.
    const qo::vector<qo::Reference<ilImage>>& images() const { return m_images; }

private:
    qo::vector<qo::Reference<ilImage>> m_images;
};
