// A layer row's picture, composed from the engine's view of the layer.
// Drawing reads only: a layer's display switches, drawn name and name are
// set when the layer is made, so that files and replays do not depend on
// whether a pane drew its row.

#include "TpLayerPaneController.h"

#include <algorithm>

#include "ImageBlenderUtil.h"
#include "LayerTypes.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "TpColor.h"
#include "TpLayerPaneImageOps.h"
#include "ThreeGrid.h"
#include "qoUserPreferenceTypes.h"

namespace {

namespace Ops = TpLayerPaneImageOps;

// Takes components from 0 to 255 and always gives an opaque colour.
std::uint32_t packed(int r, int g, int b)
{
    return TpColor::GetPackedForBlender(PaintColor(float(r) / 255, float(g) / 255, float(b) / 255, 1.0f));
}

// The same flag bits that renameLayer reads and offers in its dialog.
constexpr int kShowThumbnail = 0x20;
constexpr int kShowTextName = 0x80;
constexpr float kDimmedOpacity = 0.7f;

// What a layer not yet edited shows: the users' defaults.
bool defaultShowsThumbnail() { return *qoUserPreferenceBool::sCreate(L"Display Layer Thumbnail", true, 0); }
bool defaultShowsTextName() { return *qoUserPreferenceBool::sCreate(L"Display Layer Text Name", true, 0); }

} // namespace

// Paints from back to front, so the order of the steps decides what covers what: background,
// thumbnail, marks, name, blend mode, then dimming, and the selection frame last. With preview set
// it composes the picture of a dragged row, without indent fill, dimming or frame. The result is
// null when the layer has no handle.
TpLayerPaneController::Image TpLayerPaneController::updateLayerItemImage(int stack, int layer, bool, bool,
                                                                         MOVE_LAYER_STATUS moving, bool preview,
                                                                         bool selected, bool multiSelected,
                                                                         bool lockToggleShown)
{
    assertGuiThread();
    // Sizes below are in unscaled units times s, so a row 66 high becomes 132 pixels at scale 2.
    const int s = m_scale;
    const int rowWidth = s * rowWidthOrDefault();
    // Pushes the content down inside the preview strip; it is 0 for an ordinary row.
    const int Y = preview ? 5 * s : 0;
    Image base = Ops::blank(rowWidth, 66 * s);
    if (preview) {
        unsigned caps[2] = {unsigned(6 * s), unsigned(6 * s)};
        if (Image strip = ThreeGrid::sliceHorizontal(cached(kReorderBg).get(), caps, unsigned(rowWidth)))
            base = strip->Replicate();
    }
    // Read back from the image because the preview strip may have replaced the blank one and need
    // not be 66 units high.
    const int width = base->getWidth(), height = base->getHeight();

    // With -1 there is no layer to ask the engine about, so the row shows a dimmed background with
    // a blank name. The name is drawn after the dimming and keeps its full strength.
    if (layer == -1 || stack == -1) {
        Ops::tile(base.get(), cached(kLayerBg).get(), 0, 0, width, height);
        Image dimmed = ImageBlenderUtil::setOpacityTo(base.get(), kDimmedOpacity);
        if (defaultShowsTextName())
            Ops::drawOver(dimmed.get(), getTextNameImage(stack, layer, qoString::IString()).get(), 30 * s, 3 * s + Y);
        return dimmed;
    }

    void* handle = PaintCore.GetLayerHandle(layer, stack, true);
    // A missing layer may come back as null or as the special handle value; neither may reach the
    // calls below.
    if (!handle || handle == kNoLayerHandle)
        return nullptr;
    const int depth = std::max(0, PaintCore.GetLayerDepth(layer, stack, true));
    const bool locked = PaintCore.isLayerLocked(layer, stack);
    const bool transparencyLocked = PaintCore.GetChannelLock(layer, stack) == 1;
    bool groupsVisible = true;
    const bool visible = PaintCore.isLayerActive(layer, stack, &groupsVisible);
    const int temp = PaintCore.GetTempLayerIndex(stack);
    const int currentLayer = PaintCore.GetCurrentLayer(stack);
    // A temp layer lies directly above the layer it belongs to and the row below it stands for
    // both. With the temp layer at 5, the row of layer 4 is current while the engine's current
    // layer is 5.
    const bool current = (temp > 0 && temp == layer + 1) ? currentLayer == temp : currentLayer == layer;
    const bool inLockedGroup = isInLockedGroup(layer, stack);
    const std::uint32_t flags = PaintCore.GetLayerFlags(handle, stack);

    const bool edited = PaintCore.isLayerEdited(layer, stack);
    const bool showThumbnail = edited ? (flags & kShowThumbnail) != 0 : defaultShowsThumbnail();
    const bool showTextName = edited ? (flags & kShowTextName) != 0 : defaultShowsTextName();

    // The content starts at 30 units for depth 0, at 42 for depth 1 and at 72 for depth 2. The
    // indent is 0, 30 and 60, so inside a group the content begins 12 units after it.
    const int X = depth == 0 ? 30 * s : 12 * s + 30 * s * depth;
    const int indent = 30 * s * depth;

    if (!preview) {
        Ops::fill(base.get(), 0, 0, indent, height, packed(225, 225, 225));
        Ops::tile(base.get(), cached(kLayerBg).get(), indent, 0, width - indent, height);
        if (depth > 0)
            Ops::drawOver(base.get(), cached(kLeftShadow).get(), indent - 5 * s, 0);
    }

    Image thumbnail;
    if (showThumbnail) {
        thumbnail = PaintCore.InProxy(PaintCore.GetCurrentLayerStack())
                        ? PaintCore.getLayerCurrentThumbnailImage(handle, stack, float(s))
                        : PaintCore.getLayerThumbnailImage(handle, stack, float(s));
    } else if (ilImage* aux = PaintCore.GetLayerAuxImage(handle, stack)) {
        // With the thumbnail switched off, the drawn name takes its place, fitted into 50 by 40
        // units without distortion. An image of 172 by 66 at scale 1 gets the factor 50/172, about
        // 0.29, and becomes roughly 50 by 19.
        qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(aux));
        // An empty image would make the scale a division by zero.
        if (copy->getWidth() > 0 && copy->getHeight() > 0)
            thumbnail = scaleThumbnail(copy.get(),
                                       std::min(50.0f * s / copy->getWidth(), 40.0f * s / copy->getHeight()), 1);
    }
    if (thumbnail) {
        // Centres the picture in the 50 by 40 box that starts at X and 20 units down: one 30 wide
        // starts 10 further right. An oversized picture may start left of the box but not outside
        // the row.
        const int x = std::max(0, X + ((50 * s - thumbnail->getWidth()) >> 1));
        const int y = std::max(0, 20 * s + ((40 * s - thumbnail->getHeight()) >> 1)) + Y;
        Ops::drawOver(base.get(), thumbnail.get(), x, y);
    }

    if (current && !preview && !multiSelected && PaintCore.GetLayerCount(stack, true) > 0 && !m_animation) {
        // Repaints the rightmost 30 units over what was drawn so far and puts a thin line at about
        // half height. The fallback of 142 leaves the same 30 units of a row 172 wide.
        const int strip = s * (m_rowWidth > 0 ? m_rowWidth - 30 : 142);
        Ops::tile(base.get(), cached(kLayerBg).get(), strip, 0, width - strip, height);
        Ops::fill(base.get(), strip, 32 * s, 30 * s, s, packed(214, 213, 213));
    }

    // The marker overlay replaces the lock picture altogether, so a marked layer shows no lock
    // here.
    if (flags & LayerFlag::kMarker) {
        Ops::drawOver(base.get(), cached(k3DOverlay).get(), 5 * s, 5 * s + Y);
    } else if (!lockToggleShown) {
        // A row showing its lock toggle there has the toggle tell the lock.
        if (Image lock = getLockImg(locked, transparencyLocked, inLockedGroup))
            Ops::drawOver(base.get(), lock.get(), width - 3 * s - lock->getWidth(), 5 * s + Y);
    }

    if (flags & LayerFlag::kText) {
        if (Image overlay = cached(kTextOverlay))
            Ops::drawOver(base.get(), overlay.get(), 5 * s, Y + int(float(height - overlay->getHeight()) * 0.5f));
    }

    if (showTextName)
        Ops::drawOver(base.get(), getTextNameImage(stack, layer, PaintCore.GetLayerName(layer, stack)).get(), X,
                      3 * s + Y);

    // Needs the row to be both current and the sole selection; a flipbook or a preview goes
    // without the mark.
    if (current && !multiSelected && selected && !preview && !m_animation) {
        if (Image mark = cached(kCurrentRowMark))
            Ops::drawOver(base.get(), mark.get(), (width - mark->getWidth()) / 2, (height - mark->getHeight()) / 2);
    }

    const int mode = int(PaintCore.GetLayerBlendMode(handle, stack));
    // Mode 0 gets no label. Others are named along the bottom edge, in the width left to the right
    // of X.
    if (mode != 0) {
        if (Image blend = getTextImage(width - X, getBlendText(mode)))
            Ops::drawOver(base.get(), blend.get(), X, height - blend->getHeight());
    }

    // A row is dimmed if the layer itself or a group around it is hidden. This precedes the frame
    // and the drop bar, which therefore stay at full strength.
    if ((!visible || !groupsVisible) && !preview)
        base = ImageBlenderUtil::setOpacityTo(base.get(), kDimmedOpacity);

    if (!preview) {
        const std::uint32_t blue = packed(24, 141, 251);
        if (selected) {
            Ops::fill(base.get(), 0, 0, s, height, blue);
            Ops::fill(base.get(), 0, height - s, width, s, blue);
            Ops::fill(base.get(), width - s, 0, s, height, blue);
            Ops::fill(base.get(), 0, 0, width, s, blue);
        }
        // The bar shows where dragged layers would go: kMoveBelow marks the top edge and kMoveOnto
        // the bottom edge, twice as thick as the selection frame.
        if (moving == kMoveBelow)
            Ops::fill(base.get(), 0, 0, width, 2 * s, blue);
        else if (moving == kMoveOnto)
            Ops::fill(base.get(), 0, height - 2 * s, width, 2 * s, blue);
        return base;
    }

    Image background = getReorderPreviewBackground();
    if (!background)
        return base;
    // Aligns the bottom edges: a background 80 high and a row 71 high put the row at 9.
    Ops::drawOver(background.get(), base.get(), 0, background->getHeight() - height);
    return background;
}
