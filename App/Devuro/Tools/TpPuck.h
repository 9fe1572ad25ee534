#pragma once

#include "ilTile.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class ilVQMemoryImg;

// A round control over the canvas, divided into rings, that floats beside the
// cursor while a view or edit tool is active.  The ring under the cursor is
// the highlight area, which the owning tool reads at pen down to choose what
// the drag does; the puck shows a picture with that zone highlighted.  The
// cursor drags the puck along when it leaves the outer ring, and a small tab
// on the upper right lets the user close the tool.  A dismissed puck can pop
// a picture that fades in 8 engine-timer ticks; one fade runs at a time in
// the whole program.
//
// Positions are view pixels with y upward; every length is given unscaled
// and multiplied at use by s, 2 on a high-resolution view and 1 otherwise.
// The puck shows itself through the current canvas view's viewer and does
// nothing visible without one.  Main thread only.
class TpPuck
{
public:
    // In the puck's square of side twice the radius, origin at its lower-left
    // corner: the tab box's low and high edge (the same on both axes), the
    // tab's centre on both axes and the radius of its hit circle.
    struct CloseTab
    {
        int low;
        int high;
        int centre;
        int hitRadius;
    };

    // Zones of the highlight area besides the rings 1 to 7 (1 innermost).
    static constexpr int kCloseTabArea = -1;
    static constexpr int kNoArea = 0;

    // ringRadii (ascending, ringCount of them) and closeTab (may be null) are
    // borrowed and must outlive the puck.
    TpPuck(int ringCount, int radius, const int* ringRadii, const CloseTab* closeTab);
    virtual ~TpPuck();
    TpPuck(const TpPuck&) = delete;
    TpPuck& operator=(const TpPuck&) = delete;

    // Shows the pictures of the zone; ends with invalidateArea(true).
    virtual void draw(int area) = 0;
    // The radius in view pixels.
    virtual float getRadius();
    // The zone under the cursor, kept as the highlight area.
    virtual void updateCurrentState();
    // Over the tool ring no zone is highlighted.
    virtual bool isCursorInZavedu() const = 0;
    // The picture popped when the puck is dismissed; none by default.
    virtual ilVQMemoryImg* getPopImage();
    // Forgets the pictures, which are loaded again at the next draw.
    virtual void resetImages() = 0;

    void OnResolutionChanged() { resetImages(); }
    void setRingsData(int ringCount, const int* ringRadii);

    // Shows the puck at the cursor plus the remembered offset; ends any fade.
    // An active puck stays where it is.
    void activate(int x, int y);
    // Hides the puck and remembers its offset from the cursor.
    void deactivate();
    // The cursor moved: the puck follows when the cursor leaves the outer
    // ring and the tab's box, and is redrawn when it moved or the zone
    // changed.
    void move(int x, int y);
    // Pops the dismissed puck's picture centred on (x, y) and fades it; on an
    // active puck only ends the running fade.
    void PopAndFade(int x, int y);
    // Adds the puck's square to the pending damage; with now the damage is
    // redrawn and forgotten.
    void invalidateArea(bool now);

    // Values outside -1 to 7 are ignored.
    void setHighlightArea(int area);
    int highlightArea() const { return m_highlightArea; }
    bool isActive() const { return m_active; }
    int offsetX() const { return m_offsetX; }
    int offsetY() const { return m_offsetY; }
    void setOffset(int x, int y);
    // A disabled tab is never reported, but the puck still does not follow
    // the cursor inside its box.
    void setCloseTabEnabled(bool enabled) { m_closeTabEnabled = enabled; }
    bool isCloseTabEnabled() const { return m_closeTabEnabled; }
    int centerX() const { return m_centerX; }
    int centerY() const { return m_centerY; }
    const ilTile& pendingDamage() const { return m_pendingDamage; }
    // The picture now popped, and its opacity (1 when none fades).
    ilVQMemoryImg* popImage() const { return m_popImage.get(); }
    float popOpacity() const { return m_popOpacity; }

    // The view's scale factor s.
    static int scaleFactor();

protected:
    int cursorX() const { return m_cursorX; }
    int cursorY() const { return m_cursorY; }

private:
    static void fadeTick(void* data);
    // Stops the running fade and takes its picture off the canvas.
    static void endFade();
    // The puck's square at its centre, shown as the viewer's puck position.
    ilTile placeSquare();
    int outerRadius() const { return m_ringRadii[m_ringCount - 1]; }
    bool followCursor(int x, int y);

    qoRTB::SignalClient m_resolutionClient;
    int m_centerX = 0, m_centerY = 0;
    int m_cursorX = 0, m_cursorY = 0;
    int m_offsetX = 0, m_offsetY = 0;
    bool m_active = false;
    bool m_closeTabEnabled;
    int m_highlightArea = kNoArea;
    int m_ringCount;
    int m_radius;
    const int* m_ringRadii;
    const CloseTab* m_closeTab;
    ilTile m_pendingDamage;
    qo::Reference<ilVQMemoryImg> m_popImage;
    float m_popOpacity = 1.0f;
};
