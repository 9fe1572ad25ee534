#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoLinearVector2.h"
#include "qoReference.h"
#include "qoUIEntity.h"
#include "qoUIRectangle.h"
#include "qoUIWindowInteractionHandler.h"
#include "qoUIWindowLayoutItemRep.h"

namespace qoUI {

class NativeCommonControl;

// A leaf of a pane's layout tree: a named rectangle with margins, a tooltip,
// visibility and hit-testing switches and the rep that draws it.  Its position
// is its lower-left corner in its parent layout's space (y up).  Position and
// size carry a mark of whether they were set; the layout passes place and
// measure only what is not set yet.  Setters answer the item, for chaining.
class WindowLayoutItem : public Entity, public IWindowInteractionHandler
{
public:
    explicit WindowLayoutItem(const qoString::CString& name);
    ~WindowLayoutItem() override;

    virtual bool isLayout() const { return false; }
    virtual WindowLayoutItem* setVisible(bool visible);
    // The platform control behind the item's rep, or null.
    virtual NativeCommonControl* native() const;

    const qoString::CString& name() const { return m_name; }

    // Replaces the rep (null allowed), releasing the previous one.
    WindowLayoutItem* setItemRep(WindowLayoutItemRep* rep);
    WindowLayoutItemRep* itemRep() const { return m_rep.get(); }

    // A different text is stored and sends kTipChanged; the same text sends nothing.
    WindowLayoutItem* setTip(const qoString::IString& tip);
    const qoString::IString& tip() const { return m_tip; }

    WindowLayoutItem* setHitable(bool hitable);
    bool isHitable() const { return m_hitable; }
    bool isVisible() const { return m_visible; }

    // Each stores, marks the value set and sends one kFrameChanged.
    WindowLayoutItem* setSize(int width, int height);
    WindowLayoutItem* setSize(double width, double height);
    WindowLayoutItem* setPos(int x, int y);
    WindowLayoutItem* setPos(double x, double y);
    WindowLayoutItem* setFrame(const Rectangle& frame);
    // Clear the marks; the values stay.
    WindowLayoutItem* setPosUninited();
    WindowLayoutItem* setSizeUninited();
    bool isPosSet() const { return m_posSet; }
    bool isSizeSet() const { return m_sizeSet; }

    // False, outputs untouched, when the value is not set; the int forms round.
    bool getPos(double& x, double& y) const;
    bool getPos(int& x, int& y) const;
    bool getSize(double& width, double& height) const;
    bool getSize(int& width, int& height) const;
    // Position and size, whether set or not.
    Rectangle getFrame() const;

    // Left, top, right, bottom; bottom is the side of smaller y.
    WindowLayoutItem* setMargin(int left, int top, int right, int bottom);
    void getMargin(int& left, int& top, int& right, int& bottom) const;

private:
    void frameChanged();

    qoString::CString m_name;
    qoLinear::Point2 m_pos;
    qoLinear::Tuple2 m_size;
    qo::Reference<WindowLayoutItemRep> m_rep;
    int m_margins[4] = {0, 0, 0, 0};
    qoString::IString m_tip;
    bool m_hitable = true;
    bool m_visible = true;
    bool m_posSet = false;
    bool m_sizeSet = false;
};

} // namespace qoUI
