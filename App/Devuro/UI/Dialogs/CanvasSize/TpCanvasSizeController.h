#pragma once

#include <memory>

#include "TpUnits.h"
#include "qoIString.h"

class TpDevuroWindowController;

// The canvas size dialog's rules, free of the platform: the new width and
// height in pixels, inches, centimetres, millimetres or percent, kept within
// the canvas limits (sides 16 to 30000 pixels, at most 67,108,864 pixels in
// all) by correcting what is out of range, and the anchor the canvas grows
// or is cut around, shown by the arrows of a 3 by 3 grid.  The caller reads
// the result; the controller changes nothing.
class TpCanvasSizeController
{
public:
    // The field units; percent is of the current side.
    enum Unit : int { kPixels = 0, kInches = 1, kCentimetres = 2, kMillimetres = 3, kPercent = 4 };
    // The picture in an anchor cell.
    enum Arrow : int {
        kNoArrow = 0,
        kUpLeft = 1,
        kUp = 2,
        kUpRight = 3,
        kLeft = 4,
        kBlank = 5,
        kRight = 6,
        kDownLeft = 7,
        kDown = 8,
        kDownRight = 9,
    };
    static constexpr int kLeastSide = 16;
    static constexpr int kMostSide = 30000;
    static constexpr long kMostArea = 67108864;

    virtual ~TpCanvasSizeController();
    // True for OK, false for Cancel.
    virtual bool doModal(TpDevuroWindowController* window) = 0;

    virtual void onInitDialog();
    // Reads both fields; true when nothing had to be corrected.
    virtual bool onOKClicked();
    virtual void onCancelClicked() { m_cancelled = true; }
    virtual void onHelpClicked();
    // The end of editing a field: true when the value was corrected.
    virtual bool onNewWidthChanged(float value);
    // Each keystroke: the new size, or "--" while out of range.
    virtual void onNewWidthEdited(float value);
    // Both fields take the unit.
    virtual void onNewWidthUnitChanged(Unit unit);
    virtual bool onNewHeightChanged(float value);
    virtual void onNewHeightEdited(float value);
    // Only the height field takes the unit.
    virtual void onNewHeightUnitChanged(Unit unit);
    // x: -1 left, 0 centre, 1 right; y: 1 top, 0 middle, -1 bottom.
    virtual void onAnchorChanged(int x, int y);

    // The view.
    virtual void setCurrentSizeText(const qoString::IString& width, const qoString::IString& height,
                                    const qoString::IString& size) = 0;
    // Values in their fields' units.
    virtual void setNewSize(float width, Unit widthUnit, float height, Unit heightUnit) = 0;
    virtual void getNewSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) = 0;
    virtual void setNewSizeText(const qoString::IString& size) = 0;
    // Nine arrows, row by row from the top left.
    virtual void setAnchorArrows(const Arrow* arrows) = 0;
    virtual void showWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) = 0;
    virtual void showHeightCorrectionMessage(const qoString::IString& title, const qoString::IString& message) = 0;

    // The platform's controller; the caller owns it.
    static std::unique_ptr<TpCanvasSizeController> create();

    // The caller's canvas, before the dialog runs.
    void setCurrentSize(int width, int height);
    void setResolution(float resolution, TpUnits::ResolutionUnit unit);

    float newWidth() const { return m_newWidth; }
    float newHeight() const { return m_newHeight; }
    int anchorX() const { return m_anchorX; }
    int anchorY() const { return m_anchorY; }
    bool cancelled() const { return m_cancelled; }

    // A side's integer part within 16 to 30000.
    static int clampSide(float side);
    // The allowed side for that other side, within the sides' and the area's
    // limits.
    static int allowedSide(float side, float other);
    // The arrows about the anchor cell for a change from the current size
    // to the new one.
    static void anchorArrows(int anchorX, int anchorY, int width, int height, int newWidth, int newHeight,
                             Arrow* arrows);
    // A field's number: pixels whole, inches 4 decimals, cm 3, mm 2, percent
    // 2, trailing zeros trimmed.
    static qoString::IString formatField(float value, Unit unit);
    // The unit's place in the pop-ups (percent first) and back; out of range
    // gives pixels.
    static int popUpIndex(Unit unit);
    static Unit unitAtPopUpIndex(int index);

protected:
    TpCanvasSizeController() = default;

private:
    // The width's or the height's state, so that each rule is written once.
    struct Side
    {
        float& value;
        Unit& unit;
        int current;
        float& other;
        bool isWidth;
    };
    Side width();
    Side height();

    bool changed(Side side, float value);
    void edited(Side side, float value);
    float toPixels(float value, Unit unit, int current) const;
    float fromPixels(float pixels, Unit unit, int current) const;
    // A bound in the field's unit, as the messages show it.
    qoString::IString formatValue(float pixels, Unit unit, int current) const;
    void fillCurrentSize();
    void fillNewSize();
    void fillNewSizeText();
    void fillAnchorArrows();

    int m_currentWidth = 0;
    int m_currentHeight = 0;
    float m_resolution = 100; // pixels per inch
    float m_newWidth = 0;
    float m_newHeight = 0;
    Unit m_widthUnit = kPixels;
    Unit m_heightUnit = kPixels;
    int m_anchorX = 0;
    int m_anchorY = 0;
    bool m_cancelled = false;
};
