#pragma once

#include "qoMarkImageItem.h"
#include "qoMarkRender.h"
#include "qoMarkTooltipStyle.h"

#include <QRectF>
#include <QString>

#include <array>

class qoCocoaMarkRender;

// The image item of this platform: its pictures per state, made through the
// application's blender when there is one and else loaded by name, cached
// until a name changes; and its tooltip box beside it.
class qoCocoaMarkImageItem : public qoMarkImageItem
{
public:
    using qoMarkImageItem::qoMarkImageItem;

    void setTooltip(const qoString::IString& tooltip) override;
    // The size of the normal picture, whatever the state.
    float width() const override;
    float height() const override;
    void drawGestureSelection(float x, float y, qoMarkRender& render) override;
    // (screenX, screenY) is where the run started, in global coordinates: the
    // tooltip box stays on that screen.
    void drawSelf(qoMarkRender& render, bool showTooltip, float screenX, float screenY) override;
    void setNormalImageName(const qoString::IString& name) override;
    void setSelectedImageName(const qoString::IString& name) override;
    void setDisabledImageName(const qoString::IString& name) override;

    // The picture of the present state; the menu editor shows it.
    const qoMarkImagePair& currentImage() const;
    const qoMarkImagePair& loadImg(ItemState state) const;
    const QString& tooltipText() const { return m_tooltipText; }

    // The tooltip box in view coordinates (y upwards) for an item whose
    // picture has its bottom-left corner at (ix, iy): beside the item's top
    // right, or left of it when the text would pass the right edge of the
    // menu's square (twice the centre's x).
    static QRectF tooltipBox(float ix, float iy, float itemWidth, float textWidth, float textHeight,
                             float paddingH, float paddingV, float xOffset);

private:
    void drawTooltip(qoCocoaMarkRender& render, float ix, float iy, float screenX, float screenY);
    void forget(ItemState state) const;

    mutable std::array<qoMarkImagePair, 3> m_images;  // by ItemState
    mutable std::array<bool, 3> m_loaded{};
    QString m_tooltipText;
};
