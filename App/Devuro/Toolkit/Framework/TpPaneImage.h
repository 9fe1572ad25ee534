#pragma once

#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIColor.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"

class ImageBlender;
class TpPane;
class ilVQMemoryImg;

namespace qoUI {
class WindowLayoutItem;
}

// What a pane draws its items with: it composites reps' images and colours
// "over" into the memory image of the current update pass.  Positions and
// parts are given in points of the pane, with y up; every pixel lands where a
// whole redraw would put it, also when only part of an item is drawn.  One
// scale is read from the pane when the pass begins and used for everything
// the pass draws.  Missing images, colours or targets draw nothing.  Each
// drawing operation answers the pane image itself.
class TpPaneImage : public qo::ReferenceCount
{
public:
    TpPaneImage(TpPane* pane, qoUI::Image* image);
    ~TpPaneImage() override;

    // A different memory image becomes the target, with a new blender over
    // it; none drops both.
    TpPaneImage* setTargetImage(qoUI::Image* image);
    // Both absent, or the image's memory image is the target.
    bool sameTargetImage(qoUI::Image* image) const;
    // Reads the pane's scale for the pass that begins.
    void beginPass();

    TpPaneImage* drawColor(qoUI::Color* color, int x, int y, int w, int h);
    // The whole item with its lower-left corner at (x, y).
    TpPaneImage* drawItem(const qoUI::WindowLayoutItem* item, int x, int y);
    // Only part (in the item's space) of the item placed at (x, y).
    TpPaneImage* drawItem(const qoUI::WindowLayoutItem* item, int x, int y, const qoUI::Rectangle& part);
    // The image tiled over part of an item placed at (x, y), continuing the
    // pattern that starts at the item's origin.
    TpPaneImage* fillImage(qoUI::Image* image, int x, int y, const qoUI::Rectangle& part);
    // The part of the image drawn at (x, y) that falls within part.
    TpPaneImage* drawImage(qoUI::Image* image, int x, int y, const qoUI::Rectangle& part);

    ilVQMemoryImg* target() const { return m_target.get(); }
    float scale() const { return m_scale; }

private:
    qo::Reference<ImageBlender> m_blender;
    qo::Reference<ilVQMemoryImg> m_target;
    TpPane* m_pane; // not owned
    float m_scale = 1.0f;
};
