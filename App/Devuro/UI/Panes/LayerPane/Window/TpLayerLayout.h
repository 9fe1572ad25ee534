#pragma once

#include "TpLayerItem.h"
#include "qoReference.h"

class TpPanTextItem;

namespace qoUI {
class GenericLayoutItemRep;
class WindowUpdateContext;
} // namespace qoUI

// The row of an ordinary layer: its picture (the selection's ground and the
// layer's name, indented by its depth) under small live items: the eye, the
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
    TpPanTextItem* nameItem() const { return m_nameItem; }
    // The drop mark: a band along the top edge (at the row's place), a
    // tint of the whole row (into it) or a band along the bottom edge.
    qoUI::WindowLayoutItem* dropMark() const { return m_dropMark.get(); }

protected:
    int level() const { return m_level; }
    // Where the name starts: right of the eye column, indented by depth.
    virtual int nameLeft() const;

private:
    int rowWidth() const;
    int rowHeight() const;
    void placeName();
    void placeDropMark();

    TpPanTextItem* m_frameNumItem = nullptr; // owned through the row's items
    TpPanTextItem* m_nameItem = nullptr;     // owned through the row's items
    qo::Reference<qoUI::GenericLayoutItemRep> m_pictureRep;
    qo::Reference<qoUI::WindowLayoutItem> m_dropMark;
    int m_level = 0;
};
