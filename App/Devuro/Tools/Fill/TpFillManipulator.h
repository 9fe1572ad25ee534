#pragma once

#include "ilXY.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoIString.h"
#include "qoVector.h"

class TpLSVBase;
struct TpOverlayOrder;

// What a gradient handle is; the gradient editor uses 5 for its bar and 0
// for nothing.
enum FillManipulatorType : int {
    kNoFillManipulator = 0,
    kStartColorManipulator = 1,
    kColorManipulator = 2,
    kEndColorManipulator = 3,
    kDeleteColorManipulator = 4,
    kGradientFillColorBar = 5,
};

// A handle of the gradient editor on the canvas view: one overlay of the
// view's layer-stack viewer, centred on its position (screen pixels), with a
// picture per state.  A colour stop owns its delete button as its child.
// Counted; main thread only.
class TpFillManipulator : public qo::ReferenceCount
{
public:
    using Point = ilXYobj<ilXYstruct<int>, int>;
    enum EState : int { kNormal = 0, kHovered = 1, kSelected = 2, kPressed = 3 };

    TpFillManipulator();
    ~TpFillManipulator() override;
    TpFillManipulator(const TpFillManipulator&) = delete;
    TpFillManipulator& operator=(const TpFillManipulator&) = delete;

    // Loads the pictures and lays the normal one on the canvas, shown.
    virtual void create();
    virtual void createChild() {}
    virtual void destroy();
    virtual void show();
    virtual void hide();
    virtual void setPosition(const Point& p);
    virtual Point getPosition() const { return m_position; }
    // True on the handle's box (its border included) or on its child's.
    virtual bool hitTest(float x, float y);
    virtual void doubleClick() {}
    virtual void updateState(EState state);
    virtual EState getState() const { return m_state; }
    virtual void initSize() = 0;
    virtual int getManipType() const = 0;
    virtual void showChild();
    virtual void hideChild();
    // Appends the child's overlays, then its own ranked next (counted on).
    virtual void getOverlayOrders(qo::vector<TpOverlayOrder>& list, int& next) const;
    // The overlay's top-left corner.
    virtual Point calculateOffset() const;
    virtual Point cacluateChildPos() = 0;
    virtual qoString::IString getDefaultImageName() const = 0;
    virtual qoString::IString getOverImageName() const = 0;
    virtual qoString::IString getPressImageName() const = 0;

    int width() const { return m_width; }
    int height() const { return m_height; }
    int lastHitType() const { return m_lastHitType; }
    TpFillManipulator* parent() const { return m_parent; }
    void setParent(TpFillManipulator* parent) { m_parent = parent; }
    TpFillManipulator* child() const { return m_child.get(); }
    void* overlay() const { return m_overlay; }
    ilVQMemoryImg* image(EState state) const { return m_images[state].get(); }

    // The canvas view's viewer, where the overlays go; none without a view.
    static TpLSVBase* viewer();

protected:
    // Lays the state's picture on the canvas at calculateOffset(), shown.
    void addOverlay();
    void setSizeFromImage();

    int m_width = 0, m_height = 0;
    Point m_position{0, 0};
    TpFillManipulator* m_parent = nullptr;
    qo::Reference<TpFillManipulator> m_child;
    int m_lastHitType = 0;
    qo::Reference<ilVQMemoryImg> m_images[4];
    void* m_overlay = nullptr;
    EState m_state = kNormal;
};

// The button beside a stop that deletes it.
class TpDeleteColorManipulator : public TpFillManipulator
{
public:
    TpDeleteColorManipulator() { initSize(); }
    void initSize() override { m_width = m_height = 16; }
    int getManipType() const override { return kDeleteColorManipulator; }
    Point cacluateChildPos() override { return Point(0, 0); }
    qoString::IString getDefaultImageName() const override { return L"fill_remove_point.png"; }
    qoString::IString getOverImageName() const override { return L"fill_remove_point_over.png"; }
    qoString::IString getPressImageName() const override { return L"fill_remove_point_over.png"; }
};
