#pragma once

#include "TpManipulator.h"

// The ready-made handles of the guide tools.  Each reports its gesture;
// double-clicking a move, rotate or scale handle asks for the object's
// position, rotation or scale to be reset.

// Drags its object: sigMove carries the pen's device pixel, kept inside the
// window, for each step.  The owner moves the object and the handle.
class TpMoveManipulator : public TpTransformManipulator
{
public:
    qoRTB::SignalArg<const Point&> sigMove;
    // Around the steps of a drag that moved at all.
    qoRTB::SignalVoid sigMoveBegin;
    qoRTB::SignalVoid sigMoveEnd;
    qoRTB::SignalVoid sigResetPosition;

    TpMoveManipulator();

    void doubleClick() override;

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragBegin(const TpPenEvent& event) override;
    void notifyDragMove(const TpPenEvent& event) override;
    void notifyDragEnd(const TpPenEvent& event) override;

private:
    bool m_moved = false;
};

// A move handle drawn as the object's centre.
class TpCenterManipulator : public TpMoveManipulator
{
protected:
    qoString::IString getIconName(EState state) const override;
};

// Turns its object: sigRotate carries the direction from the transform
// centre to the pen, in radians in [0, 2π) from +x towards +y.
class TpRotateManipulator : public TpTransformManipulator
{
public:
    qoRTB::SignalArg<float> sigRotate;
    qoRTB::SignalVoid sigResetRotation;

    TpRotateManipulator();

    // The small pictures; takes effect at the next create().
    void setUseSmallIcons(bool small) { m_smallIcons = small; }
    void doubleClick() override;

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragMove(const TpPenEvent& event) override;

private:
    bool m_smallIcons = false;
};

// Scales its object: sigScale carries the pen's distance from the transform
// centre over its distance there when the drag began.  A drag that began on
// the centre has no such ratio and reports none.
class TpScaleManipulator : public TpTransformManipulator
{
public:
    qoRTB::SignalArg<float> sigScale;
    qoRTB::SignalVoid sigResetScale;

    TpScaleManipulator();

    void doubleClick() override;

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragMove(const TpPenEvent& event) override;
};

// Asks to close the guide when released on the handle; sliding off first
// cancels.  Its drags end without sigDragEnd.
class TpCloseManipulator : public TpManipulator
{
public:
    qoRTB::SignalVoid sigClose;

    TpCloseManipulator();

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragEnd(const TpPenEvent& event) override;
};

// Asks to flip the guide when released on the handle; turns its pictures
// with the guide.
class TpFlipManipulator : public TpManipulator
{
public:
    qoRTB::SignalVoid sigFlip;

    TpFlipManipulator();

protected:
    qoString::IString getIconName(EState state) const override;
    void notifyDragEnd(const TpPenEvent& event) override;
};
