#pragma once

#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "qoIString.h"
#include "qoReference.h"

namespace qoUI {
class WindowLayout;
class WindowLayoutItem;
} // namespace qoUI

// The base of the bar-shaped panes that dock to the top or bottom edge of the
// main window inside it (the tool options bar, the timeline).  Its root holds,
// left to right, a left grip, the content layout that the subclass fills, and
// a right grip that carries the close button.  The grips move the panel; the
// grips' and the content's images follow the dock edge (caption set 0
// floating, 1 or 2 docked).  A resizable panel is widened and narrowed by
// dragging its outer 4 points.  While an item holds the mouse capture, every
// pointer event goes to it.
class TpHorizontalPanel : public TpPane
{
public:
    static constexpr int kGripWidth = 18;
    static constexpr int kEdgeBand = 4;

    TpHorizontalPanel();
    ~TpHorizontalPanel() override;

    // ---- what subclasses say about themselves ------------------------------
    // The content's height in points, which is also the grips'.
    virtual int contentHeight() const = 0;
    // False here.
    virtual bool resizable() const;
    // 0 to 65535 here.
    virtual void contentWidthRange(int& min, int& max) const;
    // A subclass that lays its content out for the width itself answers true;
    // otherwise the panel sets the content layout's width.
    virtual bool onContentResizing(int width);
    // The edge drag ended at this content width.
    virtual void onContentResized(int width);
    // The grip images of a caption set (0 to 2) and a state (0 to 3).
    virtual qoString::IString getLeftCaptionItemResource(int set, int state);
    virtual qoString::IString getRightCaptionItemResource(int set, int state);
    // The content's tiled backgrounds, one per caption set.
    virtual void initContentLayoutReps();
    // The content layout shows the background of the current caption set.
    virtual void updateContentLayoutReps();

    // ---- TpPane ------------------------------------------------------------
    void afterShown() override;
    // The grips, the content layout, the close button in the right grip, the
    // caption reps and docking at the main window's top and bottom edges.
    void onInit() override;
    bool isMoveGrip(qoUI::WindowLayoutItem* item) override;
    // Also shows the grip over or normal.
    bool handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over) override;
    // The caption set follows the dock edge; the close button shows while
    // undocked.
    bool handleDocked(qoUI::DockAttribute* attribute, bool docked) override;
    // To the capture item, else to the pane and then to the content.
    bool handleMouseEvent(qoUI::MouseEvent& event) override;
    // Edge drags of a resizable panel first; with a capture item everything
    // goes to it.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    // Null until the panel is realized; subclasses add their controls to it
    // and then call setContentLayoutDirty.
    qoUI::WindowLayout* contentLayout() const { return m_contentLayout.get(); }
    qoUI::WindowLayoutItem* leftGrip() const { return m_leftGrip.get(); }
    qoUI::WindowLayout* rightGrip() const { return m_rightGrip.get(); }
    int captionSet() const { return m_captionSet; }
    bool isResizing() const { return m_resizing; }

    // Lays the content out again; a realized panel that changed size grows
    // or shrinks about its centre.
    void setContentLayoutDirty();
    void setMouseCapture(qoUI::WindowLayoutItem* item) { m_captureItem = item; }
    void releaseMouseCapture() { m_captureItem = nullptr; }
    qoUI::WindowLayoutItem* mouseCapture() const { return m_captureItem.get(); }

    // The event again, with its local x relative to the content layout, to
    // the content's items.
    bool forwardEventToContentLayout(qoUI::MouseEvent& event);
    // A point of the pane into the space of the item's parent layout.
    void _toLayout(qoLinear::Point2& point, qoUI::WindowLayoutItem* item);

private:
    void applyCaptionSet();
    void resizeTo(double screenX);
    int contentWidth() const;

    int m_captionSet = 0;
    qo::Reference<TpPaneGenericItemRep> m_leftCaptionReps[3];
    qo::Reference<TpPaneGenericItemRep> m_rightCaptionReps[3];
    qo::Reference<TpPaneGenericItemRep> m_contentReps[3];
    qo::Reference<qoUI::WindowLayout> m_contentLayout;
    qo::Reference<qoUI::WindowLayoutItem> m_leftGrip;
    qo::Reference<qoUI::WindowLayout> m_rightGrip;
    qo::Reference<qoUI::WindowLayoutItem> m_captureItem;
    bool m_resizing = false;
    double m_resizePressX = 0;
    bool m_fromLeftEdge = false;
    int m_widthAtPress = 0;
    int m_lastWidth = 0;
};
