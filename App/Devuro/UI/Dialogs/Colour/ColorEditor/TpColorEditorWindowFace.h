#pragma once

class QColor;

// What the colour editor's controller asks of its window.  Each does nothing
// while the window has no content (before its first show).
class TpColorEditorWindowFace
{
public:
    virtual ~TpColorEditorWindowFace() = default;

    // Shows a colour applied from outside the window.
    virtual void setColor(const QColor& colour) = 0;
    virtual void setColorRandom(int hue, int saturation, int lightness) = 0;
    virtual void onEyeDropperChangedColor(const QColor& colour) = 0;
    virtual void restorePreColor() = 0;
    virtual void pushEyeDropperButton() = 0;
    virtual void popEyeDropperButton() = 0;
    virtual bool positionWindow() = 0;
    virtual void changeUIAsPref() = 0;
    virtual void resetColorGroups() = 0;
    // Shown at least once, so that its frame means something.
    virtual bool realized() const = 0;
    virtual bool isWindowVisible() const = 0;
    virtual void showWindow() = 0;
    virtual void hideWindow() = 0;
    // Left, top, right and bottom of the frame, in screen coordinates.
    virtual void frameEdges(int& left, int& top, int& right, int& bottom) const = 0;
};
