#pragma once

#include "TpPane.h"
#include "TpPaneNineSliceRep.h"
#include "qoIString.h"
#include "qoReference.h"

namespace qoUI {
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

// The base of tall panes that dock to the left or right edge of the main
// window inside it and that the user resizes (the layer pane).  Its whole
// area is one background layout drawn with a nine-slice image, which
// stacks, from the top, a title bar (the move grip, holding the close
// button), the content that the subclass fills and a bottom bar with a
// 30 x 13 resize mark.  The background follows the dock side, and shows its
// over image while the pointer is over the title.
class TpVerticalResizablePane : public TpPane
{
public:
    static constexpr int kResizeMarkWidth = 30;
    static constexpr int kResizeMarkHeight = 13;

    TpVerticalResizablePane();
    ~TpVerticalResizablePane() override;

    // ---- set before the pane is realized, whose onInit reads them ------------
    // The backgrounds while floating, docked at the right and docked at the
    // left: four image names and the slices (left and right widths, top and
    // bottom heights, in points).
    void setFolatRepParam(const qoString::IString& normal, const qoString::IString& over,
                          const qoString::IString& pressed, const qoString::IString& disabled,
                          const unsigned int* xSlices, const unsigned int* ySlices);
    void setDockRightRepParam(const qoString::IString& normal, const qoString::IString& over,
                              const qoString::IString& pressed, const qoString::IString& disabled,
                              const unsigned int* xSlices, const unsigned int* ySlices);
    void setDockLeftRepParam(const qoString::IString& normal, const qoString::IString& over,
                             const qoString::IString& pressed, const qoString::IString& disabled,
                             const unsigned int* xSlices, const unsigned int* ySlices);
    void setTitleHeight(int height) { m_titleHeight = height; }
    void setBottomHeight(int height) { m_bottomHeight = height; }
    int getTitleHeight() const { return m_titleHeight; }
    int getBottomHeight() const { return m_bottomHeight; }

    // The content, which the subclass fills; null until realized.
    qo::Reference<qoUI::WindowLayout> getContentLayout() const { return m_content; }
    qoUI::WindowLayout* background() const { return m_background.get(); }
    qoUI::WindowLayout* title() const { return m_title.get(); }
    qoUI::WindowLayout* bottom() const { return m_bottom.get(); }
    qoUI::WindowLayoutItem* resizeMark() const { return m_resizeMark.get(); }
    TpPaneNineSliceRep* floatRep() const { return m_floatRep.get(); }
    TpPaneNineSliceRep* dockRightRep() const { return m_dockRightRep.get(); }
    TpPaneNineSliceRep* dockLeftRep() const { return m_dockLeftRep.get(); }
    // The platform panel is made resizable, or is so at once when it exists.
    void setResizeable(bool resizeable);

    // Lays the bars out for the frame: the title and the bottom keep their
    // heights, the content takes the rest.
    virtual void processSizeChange(const qoUI::Rectangle& frame);

    // ---- TpPane ------------------------------------------------------------
    void onWindowDidResize(const qoUI::Rectangle& frame) override;
    void onWindowEndResize(const qoUI::Rectangle& frame) override;
    // No background colour, the layout of the bars, and docking at the main
    // window's left and right edges.
    void onInit() override;
    // A redraw of the background redraws the whole pane.
    void updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow) override;
    // Over the title the whole background shows over.
    bool handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over) override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    // The background of the dock side, or the floating one; the close
    // button shows while undocked.
    bool handleDocked(qoUI::DockAttribute* attribute, bool docked) override;

private:
    void buildContent();
    void placeCloseButton();

    qo::Reference<qoUI::WindowLayout> m_title;
    qo::Reference<qoUI::WindowLayout> m_bottom;
    qo::Reference<qoUI::WindowLayout> m_content;
    qo::Reference<qoUI::WindowLayout> m_background;
    qo::Reference<qoUI::WindowLayoutItem> m_resizeMark;
    qo::Reference<TpPaneNineSliceRep> m_floatRep;
    qo::Reference<TpPaneNineSliceRep> m_dockRightRep;
    qo::Reference<TpPaneNineSliceRep> m_dockLeftRep;
    int m_titleHeight = 0;
    int m_bottomHeight = 0;
};
