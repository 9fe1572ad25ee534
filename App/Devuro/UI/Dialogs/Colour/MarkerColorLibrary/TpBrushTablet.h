#pragma once

#include <memory>

#include "PaintColor.h"
#include "TpIconImage.h"
#include "ilVQMemoryImg.h"
#include "qoHotRegion.h"
#include "qoIString.h"
#include "qoReference.h"

class ImageBlender;
class TpBrushIconOverlay;
class TpBrushSet;
class TpDrawImage;
class TpToolTipController;

// One band of a composited palette picture: a title strip with an optional
// collapse arrow and name, and below it a grid of icon cells.  Positions are
// view units with y up, (x, y) the band's upper-left corner; pixels are units
// times the view scale.  The tablet owns its cells and arrows and is told of
// their changes.
class TpBrushTablet : public TpIconImage
{
public:
    enum ArrowAlignType : int { kArrowCentred = 1, kArrowRightNameLeft = 2 };

    static constexpr int ICON_SPACING = 3;
    static constexpr int TITLE_HEIGHT = 17;
    static constexpr unsigned int kArrowDownId = 0xFFFFD0;
    static constexpr int MARGIN_HORIZONTAL = 2;
    // The title strip, and the line under an expanded tablet.
    static const PaintColor kClrLineColor;
    static const PaintColor kClrLineToolbar;

    // No cells and no arrows: the base of a palette image.
    TpBrushTablet();
    // With arrows (bit 0), they are made at (x, y).
    TpBrushTablet(int index, int x, int y, int cellWidth, int cellHeight, int capacity, int columns, int arrows,
                  ArrowAlignType align);
    ~TpBrushTablet() override;
    TpBrushTablet(const TpBrushTablet&) = delete;
    TpBrushTablet& operator=(const TpBrushTablet&) = delete;

    void MarkDirty() override { m_dirty = true; }
    bool isDirty() const { return m_dirty; }

    virtual int contentHeight();
    virtual int contentWidth();
    virtual int visibleContentHeight();
    virtual int minimumHeight() { return 11; }
    virtual int imageWidth() { return contentWidth() * m_viewScale; }
    virtual int imageHeight() { return contentHeight() * m_viewScale; }
    virtual int visibleImageHeight() { return visibleContentHeight() * m_viewScale; }
    virtual int minimumImageHeight() { return minimumHeight() * m_viewScale; }

    virtual void setBrushes(int capacity);
    // The arrow's and the cells' hot spots and tooltips, made anew.
    virtual void resetHotSpots(TpToolTipController* toolTips);
    virtual int getHotSpotId(int x, int y) const;
    virtual void addHotSpot(unsigned int id, int x, int y, int width, int height);
    // The arrow shown for an arrow id, else the cell of that id; null if none.
    virtual TpBrushIconOverlay* getHotSpot(int id) const;
    bool isArrowUp(int id) const { return id == static_cast<int>(kArrowDownId + 1 + 2 * m_index); }
    bool isArrowDown(int id) const { return id == static_cast<int>(kArrowDownId + 2 * m_index); }
    virtual bool isArrow(int id) const { return isArrowUp(id) || isArrowDown(id); }
    // What a release on hot spot id changes in the tablet's data; nothing here.
    virtual void updateTabletData(int) {}
    // Whether a press on id waits for its release; not here.
    virtual bool isNeedUpdateAfterClick(int) { return false; }
    virtual qoString::IString displayName() const { return m_name; }
    void setVisibility(bool expanded) { m_expanded = expanded; }
    // Moves the tablet; arrows are made anew (so a picture drops what points
    // at them first), cells follow when expanded.
    virtual void setPosition(int x, int y);
    // Draws the tablet with its top at y into the target.
    virtual void render(int x, int y, ImageBlender* blender, ilVQMemoryImg* target);
    // Whether py lies in the tablet's band; px is not looked at.
    virtual bool pointInGroup(int px, int py);
    int getIndex() const { return m_index; }
    // A down arrow expands, an up arrow collapses.
    virtual bool setVisibility(int id);
    virtual int getLastIndex() const;
    // The cells' contents, dropped and made again; nothing here.
    virtual void removeAllOverlay() {}
    virtual void init() {}
    virtual void setViewScale(int scale) { m_viewScale = scale; }
    int viewScale() const { return m_viewScale; }
    virtual void initArrows(int x, int y) { _initArrows(x, y, m_arrowAlign & kArrowCentred); }
    // The lower-left corner of cell i of a tablet whose top is at (x, y); the
    // cell's row is returned.
    virtual int getBrushPosition(int x, int y, int i, int& cx, int& cy) const;
    virtual void getArrowPosition(int& ax, int& ay) const;
    virtual int calculateHeight(bool expanded) const;
    // A cell's tooltip.
    virtual qoString::IString presetDisplayName(int id) const;
    // Loads the pictures again after a change of scale or when missing.
    virtual void loadImages();

    // The text as a label of width pixels shows it: cut and ended in "..."
    // when it does not fit (only "..." for a width narrower than that), with
    // its measured width.  Measuring draws nothing.
    static qoString::IString fitText(TpDrawImage& label, const qoString::IString& text, int width, float size,
                                     const PaintColor& colour, const qoString::IString& font, bool bold,
                                     float* measured);
    // A label of the text in width pixels, fitted; centred when asked and
    // narrower than the width.
    static qo::Reference<TpDrawImage> createStringImage(const qoString::IString& text, int width,
                                                        const PaintColor& colour, float fontSize, float height,
                                                        const qoString::IString& font, bool bold, bool centre);

    int column() const { return m_columns; }
    int getCapacity() const { return m_capacity; }
    bool isVisibile() const { return m_expanded; }
    bool hasArrows() const { return m_arrows & 1; }
    TpBrushIconOverlay* getCurrentArrowIcon() const;
    void setName(const qoString::IString& name);
    void setBackground(const qoString::IString& name);
    void setArrowTooltips(const qoString::IString& expanded, const qoString::IString& collapsed);
    bool setActive(bool active);
    void setRollOver(bool rolledOver) { m_rolledOver = rolledOver; }
    bool allowEdit() const { return m_allowEdit; }
    void setAllowEdit(bool allow) { m_allowEdit = allow; }
    TpBrushSet* cells() const { return m_cells.get(); }
    const qoHotRegion& hotRegion() const { return m_hotRegion; }

    // The picture loader of every tablet: at a scale other than 1 the "@2x"
    // name first, then the plain one.
    static qo::Reference<ilVQMemoryImg> loadImage(const qoString::IString& name, int scale);
    // A strip one pixel wide stretched to width: each row of the result is
    // the source's pixel of that row.
    static qo::Reference<ilVQMemoryImg> generateArrowBackGround(int width, ilVQMemoryImg* source);

protected:
    void _initArrows(int x, int y, bool centred);
    void renderArrows(int x, int y, ImageBlender* blender, ilVQMemoryImg* target);

    int m_capacity = -1;
    int m_columns = -1;
    int m_x = -1, m_y = -1;
    int m_cellWidth = -1, m_cellHeight = -1;
    int m_index = -1;
    bool m_dirty = false;
    bool m_expanded = true;
    bool m_active = false;
    bool m_rolledOver = false;
    qoString::IString m_name;
    std::unique_ptr<TpBrushIconOverlay> m_arrowUp;
    std::unique_ptr<TpBrushIconOverlay> m_arrowDown;
    qo::Reference<TpDrawImage> m_nameImage;
    std::unique_ptr<TpBrushSet> m_cells;
    qo::Reference<ilVQMemoryImg> m_arrowDownImages[4];
    qo::Reference<ilVQMemoryImg> m_arrowUpImages[4];
    qo::Reference<ilVQMemoryImg> m_background;
    qo::Reference<ilVQMemoryImg> m_activeBackground;
    int m_loadedScale = 0;
    qoHotRegion m_hotRegion;
    bool m_allowEdit = true;
    int m_arrows = 3;
    ArrowAlignType m_arrowAlign = kArrowRightNameLeft;
    qoString::IString m_expandedTooltip;
    qoString::IString m_collapsedTooltip;
    qoString::IString m_backgroundName;
    qoString::IString m_activeBackgroundName;
    int m_viewScale = 1;
};
