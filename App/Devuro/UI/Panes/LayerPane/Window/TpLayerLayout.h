#pragma once

#include "TpLayerItem.h"
#include "qoReference.h"

class TpPanTextItem;

namespace qoUI {
class GenericLayoutItemRep;
class WindowUpdateContext;
} // namespace qoUI

// The row of an ordinary layer: its picture, which the layer pane's
// controller composes (thumbnail or drawn name, name, blend mode, marks,
// selection frame and drop mark), under small live items: the eye, the
// colour label, the opacity gauge, the move handle, the transparency lock
// and, in a flipbook, the frame number.  Every change the user makes goes to
// the layer pane's controller, which records it.
class TpLayerLayout : public TpLayerItem
{
public:
    static constexpr int kEyeSide = 20;
    static constexpr int kGaugeWidth = 15;
    static constexpr int kGaugeHeight = 64;
    static constexpr int kMarkerHeight = 5;

    explicit TpLayerLayout(TpLayersLayout* list);
    ~TpLayerLayout() override;

    void init() override;
    // The row follows its layer: picture, label, items, eye and lock states,
    // the gauge of the active row.
    void update(bool forceThumbnail) override;
    void updateThumbnail(bool active, bool preview) override;
    qo::Reference<qoUI::Image> getPreviewImage() override;
    void setContentOffsetLevel(int level) override;
    // The gauge shows opacity t (0 to 1).
    void doChangeTransparency(float t, bool redraw) override;
    void updateSize() override;
    // Between the eye column and the gauge.
    bool IsMarkingMenuArea(const qoLinear::Point2& p) const override;
    bool onUpdate(qoUI::WindowUpdateContext* ctx) override;

    void updateFrameNum();
    // The eye sits higher, or centred in a flipbook.
    void updateAnimationLayout();
    // Makes the picture's rep when missing; whether it did.
    bool ensureRepValid();

    TpLayerDoubleStateLayoutItem* eye() const { return m_eyeItem; }
    TpLayerDoubleStateLayoutItem* lock() const { return m_lockItem; }
    TpLayerLayoutItem* colorLabelItem() const { return m_colorLabelItem.get(); }
    TpLayerLayoutItem* moveItem() const { return m_moveItem; }
    qoUI::WindowLayout* opacityGauge() const { return m_opacitySlider; }
    qoUI::WindowLayout* opacityFill() const { return m_opacityPosLayout; }
    qoUI::WindowLayoutItem* opacityMarker() const { return m_opacityPos; }
    TpPanTextItem* frameNumItem() const { return m_frameNumItem; }
    // The rep that shows the row's picture; null before the first update.
    qoUI::GenericLayoutItemRep* pictureRep() const { return m_pictureRep.get(); }

protected:
    int level() const { return m_level; }
    int rowWidth() const;
    int rowHeight() const;
    // The picture becomes the rep's image in every state.
    void setPicture(ilVQMemoryImg* picture);
    // The picture as a toolkit image; null for none.
    static qo::Reference<qoUI::Image> asImage(ilVQMemoryImg* picture);

private:
    TpPanTextItem* m_frameNumItem = nullptr; // owned through the row's items
    qo::Reference<qoUI::GenericLayoutItemRep> m_pictureRep;
    int m_level = 0;
};
