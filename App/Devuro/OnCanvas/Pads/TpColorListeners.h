#pragma once

struct PaintColor;
class TpView;

// What the colour pad and its indicator tell their owners.  Listeners are
// borrowed: the owner outlives what it listens to.

// A tap on a view.
class OnClickListener
{
public:
    virtual ~OnClickListener() = default;
    virtual void onClick(TpView* view) = 0;
};

// A colour being edited on a view: every step of a drag, then the colour at
// release.
class IColorChangedListener
{
public:
    virtual ~IColorChangedListener() = default;
    virtual void onColorChanging(const PaintColor& colour) = 0;
    virtual void onColorChanged(const PaintColor& colour) = 0;
};

// A colour chosen on the colour pad or in the palette opened from it.
class IColorPadListener
{
public:
    virtual ~IColorPadListener() = default;
    virtual void onColorChanged(const PaintColor& colour) = 0;
};
