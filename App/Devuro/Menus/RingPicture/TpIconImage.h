#pragma once

// A composited picture of clickable icon cells (the brush tablets and
// palettes, the gallery image): what its cells tell it when they change.
class TpIconImage
{
public:
    virtual ~TpIconImage() = default;
    // Redraw at the next request.
    virtual void MarkDirty() = 0;
};
