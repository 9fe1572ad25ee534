#pragma once

#include <map>
#include <vector>

#include "ViewerDelegate.h"
#include "qoReference.h"

class TpLSVBase;
class ilVQMemoryImg;

// The view of the warp tool's frame: the corner handles and the centre
// mark are image overlays of the canvas view's viewer, the frame's outline
// is painted with the paint engine (a dark line with a white one beside it,
// or one tinted line while the pointer is over an edge or drags it) into a
// picture the size of the view, one more overlay.  The user's engine state
// is put back after every painting.  Main thread only.
class TpWarpManipView : public ViewerDelegate
{
public:
    TpWarpManipView();
    ~TpWarpManipView() override;

    // The viewer the overlays go to (borrowed); null: the current canvas
    // view's.
    void setViewer(TpLSVBase* viewer) { m_viewer = viewer; }
    // Loads the pictures and makes the controls anew, removing the overlays
    // of the ones before; run when a frame starts and when the view's
    // resolution changes.
    void init();
    void reloadRes() { init(); }

    void layerStackToViewCoords(float& x, float& y) override;
    void viewToLayerStackCoords(float& x, float& y) override;
    void invalidateTile(ilTile const& tile, bool now) override;
    void getWindowRectangle(int& x, int& y, int& width, int& height) override;
    void updateCenterManip(bool visible, qoLinear::PointFlt const& centre, bool redraw) override;
    void updateButtonManip(Warp::EManipType type, WarpManipTypes::EState state,
                           ilXYobj<ilXYstruct<int>, int> const& position, bool visible, bool force, bool redraw,
                           ilTile& dirty) override;
    void updateRectManip(Warp::EManipType type, int (&edgeStates)[4], qoLinear::PointFlt p0, qoLinear::PointFlt p1,
                         qoLinear::PointFlt p2, qoLinear::PointFlt p3, bool visible, bool redraw, ilTile const& bounds,
                         ilTile& dirty) override;
    void onDestroyRect() override {}
    void onRemoveManip(Warp::EManipType type, bool freeImage, bool redraw) override;

    // The view's client rectangle in pixels.
    void getClientRectangle(int& x, int& y, int& width, int& height);
    // Paints the frame p0-p1-p2-p3 (left-top, left-bottom, right-bottom,
    // right-top, view pixels) into image, made anew at the client's size when
    // it has none or another size; false when nothing could be painted.
    // With painted, the boxes outside which image is transparent, only those
    // are cleared, and they become the boxes the frame went to.
    bool generateBoundary(qoLinear::PointFlt p0, qoLinear::PointFlt p1, qoLinear::PointFlt p2, qoLinear::PointFlt p3,
                          int (&edgeStates)[4], qo::Reference<ilVQMemoryImg>& image,
                          std::vector<ilTile>* painted = nullptr);

    // The overlays shown now, for tests: by control type.
    int overlayCount() const;
    ilVQMemoryImg* shownImage(int type) const;

private:
    struct Control
    {
        int row = -1;  // of the picture table; -1 for the frame
        qo::Reference<ilVQMemoryImg> current;
        // Where the frame's outline went in current, so that the next drawing
        // clears only there.
        std::vector<ilTile> painted;
        void* overlay = nullptr;
        int z = 0;
    };

    TpLSVBase* viewer() const;
    void loadRes();
    void removeOverlays();
    // Adds the control's overlay on top with its current picture.
    void addOverlay(Control& control, int x, int y, bool redraw);

    TpLSVBase* m_viewer = nullptr;
    qo::Reference<ilVQMemoryImg> m_images[4][3];
    std::map<int, Control> m_controls;
};
