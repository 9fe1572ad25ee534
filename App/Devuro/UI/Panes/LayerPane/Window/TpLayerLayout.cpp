/*
 * Builds one layer row from fixed-position items laid over a composed picture, then keeps those
 * items in step with the paint engine. The constructor runs init, which creates the items; update
 * later reads the layer's state from PaintCore and the controller and pushes it into them. The
 * picture takes its own path: updateThumbnail has the controller compose it and setPicture hands
 * it to the rep that ensureRepValid makes on first need. Eye, label and lock report through
 * signals bound to TpLayerItem handlers, while the pane recognises the gauge and the move handle
 * by item name.
 */
#include "TpLayerLayout.h"

#include <string>

#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPane.h"
#include "TpLayersLayout.h"
#include "TpPanTextItem.h"
#include "TpPaneGenericItemRep.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"

namespace {

using Layout = qoUI::WindowLayout;
using Rep = TpPaneGenericItemRep;

// Distance from the row's right edge to the gauge. In a row 245 wide the gauge starts at 200 and
// ends at 215, just where the 30 wide move and lock column begins.
constexpr int kRightControls = 45;

qoString::IString img(const wchar_t* name) { return qoString::IString(name); }

// The suffix goes after "Rep": item "eye" with suffix "On" gives "eyeRepOn", so the two reps of a
// two-state item get different names.
qoString::CString repName(const char* item, const char* suffix = "")
{
    return qoString::CString((std::string(item) + "Rep" + suffix).c_str());
}

// A rep of one image for normal and three for the other states.
Rep* repOf(const char* item, const char* suffix, const wchar_t* normal, const wchar_t* other)
{
    return new Rep(repName(item, suffix), img(normal), img(other), img(other), img(other));
}

} // namespace

TpLayerLayout::TpLayerLayout(TpLayersLayout* list) : TpLayerItem(list)
{
    setHitable(true);
    // A virtual call made during construction stops at this class, so a derived row's own init is
    // not reached from here.
    init();
}

// Defined here because the header only forward-declares the rep class that m_pictureRep refers to,
// and releasing it may need the full type.
TpLayerLayout::~TpLayerLayout() = default;

// A row without a list still gets a usable width, so init can lay it out.
int TpLayerLayout::rowWidth() const { return list() ? list()->rowWidth() : TpLayersLayout::kDefaultRowWidth; }

int TpLayerLayout::rowHeight() const { return TpLayersLayout::kRowHeight; }

void TpLayerLayout::init()
{
    const int W = rowWidth(), H = rowHeight();
    setSize(W, H);

    // The column covers x 5 to 25; IsMarkingMenuArea begins just past that edge and has to change
    // with it.
    auto* column = new Layout("eyeAndColor", Layout::kVertical);
    column->setSize(kEyeSide, H);
    column->setPos(5, 0);
    // A press beside the eye and the label is a press on the row.
    column->setHitable(false);
    insertItemFront(column);
    m_eyeAndColorLayout = column;

    // The reference keeps the item and m_eyeItem is the plain pointer taken from it, so the two
    // have to be replaced together.
    m_eyeItemRef = new TpLayerDoubleStateLayoutItem("eye");
    m_eyeItem = m_eyeItemRef.get();
    // On stands for a shown layer and off for a hidden one; update sets the state by the same
    // rule.
    m_eyeItem->setOnRep(repOf("eye", "On", L"LayerEye.png", L"LayerEyeOver.png"));
    m_eyeItem->setOffRep(repOf("eye", "Off", L"LayerEyeClose.png", L"LayerEyeCloseOver.png"));
    m_eyeItem->m_toggledSignal.addCallback(new qoRTB::FunctionArgMember<bool, TpLayerItem>(this, &TpLayerItem::onSetHide),
                                           m_client);
    m_eyeItem->setSize(kEyeSide, kEyeSide);
    // The eye is 20 high, so H - 22 leaves 2 above it. updateAnimationLayout repeats this figure
    // for the ordinary mode.
    m_eyeItem->setPos(0, H - 22);
    m_eyeItem->setParent(this);
    column->insertItemFront(m_eyeItem);

    m_colorLabelItem = new TpLayerLayoutItem("colorMM");
    // Label 0 only gives the rep something to hold until update sets the layer's own label.
    const qoString::IString label(colorLabelImage(0));
    m_colorLabelItem->setItemRep(new Rep("colorMMRep", label, label, label, label));
    m_colorLabelItem->setSize(kEyeSide, kEyeSide);
    m_colorLabelItem->setPos(0, 2);
    m_colorLabelItem->setParent(this);
    m_colorLabelItem->m_mouseEventSignal.addCallback(
        new qoRTB::FunctionArgMember<qoUI::MouseEvent&, TpLayerItem>(this, &TpLayerItem::onCustomMMMouseEvent),
        m_client);
    column->insertItemFront(m_colorLabelItem.get());

    m_opacitySlider = new Layout(opacitySliderName(), Layout::kVertical);
    m_opacitySlider->setItemRep(new Rep(repName(opacitySliderName()), img(L"SliderBkg.png"), img(L"SliderBkg.png"),
                                        img(L"SliderBkg.png"), img(L"SliderBkg_disabled.png")));
    m_opacitySlider->setSize(kGaugeWidth, kGaugeHeight);
    m_opacitySlider->setPos(W - kRightControls, (H - kGaugeHeight) / 2);
    addItem(m_opacitySlider);
    m_opacityPosLayout = new Layout("opacity_pos_layout", Layout::kHorizontal);
    auto* fill = repOf("opacity_pos_layout", "", L"SliderMid.png", L"SliderMid.png");
    fill->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    m_opacityPosLayout->setItemRep(fill);
    // The fill and its marker refuse hits so that a press lands on the slider, whose name
    // TpLayerPane::handleMousePress looks for when it starts an opacity drag.
    m_opacityPosLayout->setHitable(false);
    m_opacityPosLayout->setSize(kGaugeWidth, kGaugeHeight);
    m_opacityPosLayout->setPos(0, 0);
    m_opacitySlider->addItem(m_opacityPosLayout);
    m_opacityPos = new qoUI::WindowLayoutItem("opacity_pos");
    m_opacityPos->setItemRep(repOf("opacity_pos", "", L"PosBlue.png", L"PosBlue.png"));
    m_opacityPos->setHitable(false);
    m_opacityPos->setSize(kGaugeWidth, kMarkerHeight);
    // This is the place doChangeTransparency gives for full opacity: 64 - 5 = 59.
    m_opacityPos->setPos(0, kGaugeHeight - kMarkerHeight);
    m_opacityPosLayout->addItem(m_opacityPos);

    m_moveAndLockLayout = new Layout("moveAndLockLayout", Layout::kVertical);
    m_moveAndLockLayout->setHitable(false);
    m_moveAndLockLayout->setPos(W - 30, 0);
    m_moveAndLockLayout->setSize(30, H);
    addItem(m_moveAndLockLayout.get());

    // The name matters: the pane compares it to tell a grab of the handle from other presses and
    // to show the hand cursor.
    m_moveItemRef = new TpLayerLayoutItem(moveLayerName());
    m_moveItem = m_moveItemRef.get();
    // Without a parent the pane would not start a move from this handle, since it takes the row to
    // drag from getParent.
    m_moveItem->setParent(this);
    m_moveItem->setItemRep(repOf(moveLayerName(), "", L"LayerMove.png", L"LayerMoveOver.png"));
    m_moveItem->setSize(25, 25);
    m_moveItem->setMargin(0, 5, 0, 0);
    m_moveItem->setPos(2, H - 30);
    m_moveAndLockLayout->insertItemFront(m_moveItem);

    m_lockItemRef = new TpLayerDoubleStateLayoutItem("lock");
    m_lockItem = m_lockItemRef.get();
    // On is the unlocked picture and off the locked one, matching update, which sets kOff while
    // transparency is locked.
    m_lockItem->setOnRep(repOf("lock", "On", L"LayerUnlockTrans.png", L"LayerUnlockTransOver.png"));
    m_lockItem->setOffRep(repOf("lock", "Off", L"LayerLockTrans.png", L"LayerLockTransOver.png"));
    m_lockItem->m_toggledSignal.addCallback(
        new qoRTB::FunctionArgMember<bool, TpLayerItem>(this, &TpLayerItem::onSetLock), m_client);
    m_lockItem->setSize(25, 25);
    m_lockItem->setPos(2, 5);
    m_lockItem->setParent(this);
    m_moveAndLockLayout->insertItemFront(m_lockItem);

    m_frameNumItem = new TpPanTextItem("framNum");
    m_frameNumItem->setText(img(L"1"), 10, TpPanTextItem::TextAlignment::kAlignLeft);
    m_frameNumItem->setSize(30, 20);
    m_frameNumItem->setPos(W - 35, 5);
    m_frameNumItem->setHitable(false);
    insertItemFront(m_frameNumItem);

    m_colorLabelItem->setVisible(showColorLabel());
    m_lockItem->setVisible(showLock(false));
    // Every item has its place: the row keeps its own size.
    calcAndUpdateLayoutItemPosition();
}

bool TpLayerLayout::ensureRepValid()
{
    bool created = false;
    if (!m_pictureRep) {
        m_pictureRep = new qoUI::GenericLayoutItemRep("LayerThumbnail");
        setItemRep(m_pictureRep.get());
        created = true;
    }
    // The tips are written again on each call while the row is visible, because each names what a
    // click would do now: a hidden layer's eye offers "Show Layer".
    if (isVisible()) {
        const bool hidden = layerHidden();
        m_eyeItem->setTip(img(hidden ? L"Show Layer" : L"Hide Layer"));
        m_colorLabelItem->setTip(img(L"Color Label"));
        if (isGroupFolder())
            m_lockItem->setTip(img(layerLocked() ? L"Unlock Group" : L"Lock Group"));
        else
            m_lockItem->setTip(img(transparencyLocked() ? L"Unlock Transparency" : L"Lock Transparency"));
        m_moveItem->setTip(img(L"Reorder Layer"));
    }
    return created;
}

void TpLayerLayout::update(bool forceThumbnail)
{
    // The answer is kept because a new rep has no picture yet and needs one even when no thumbnail
    // was asked for. updateThumbnail calls ensureRepValid again and would get false.
    const bool created = ensureRepValid();
    if (created || forceThumbnail)
        updateThumbnail(false, false);
    if (showColorLabel())
        setColorLabel(int(PaintCore.GetLayerColorLabel(getLayerIndex(), getLayerStack())));
    updateItemVisible();
    updateAnimationLayout();
    const TpLayerPaneController& c = controller();
    // The background stack's rows stand under every frame: no frame number.
    m_frameNumItem->setVisible(c.isAnimationMode() && getLayerStack() != -1 &&
                               getLayerStack() != c.getBackgroundLayerStack());
    updateFrameNum();
    updateMoveLayerItem();
    m_eyeItem->setStatue(layerHidden() ? TpLayerDoubleStateLayoutItem::kOff : TpLayerDoubleStateLayoutItem::kOn);
    // Back to the normal state, so that a refreshed row does not go on showing the eye's hover
    // image.
    if (m_eyeItem->itemRep())
        m_eyeItem->itemRep()->setState(qoUI::WindowLayoutItemRep::kNormal);
    m_colorLabelItem->setVisible(showColorLabel());
    m_eyeItem->setVisible(getLayerStack() != -1);
    m_lockItem->setStatue(transparencyLocked() ? TpLayerDoubleStateLayoutItem::kOff
                                               : TpLayerDoubleStateLayoutItem::kOn);
    // Only the active row takes its opacity from the engine here, and false leaves out the
    // immediate redraw of the gauge.
    if (isActive() && isPosSet() && getLayerStack() != -1)
        doChangeTransparency(PaintCore.GetLayerOpacity(getLayerIndex(), getLayerStack()), false);
}

void TpLayerLayout::updateThumbnail(bool active, bool preview)
{
    TpLayerPaneController& c = controller();
    // The view scale is brought up to date before the controller composes the picture, and
    // ensureRepValid must come before setPicture, which uses m_pictureRep without a test.
    c.updateViewScale();
    ensureRepValid();
    const bool multi = list() && list()->isMultiSelected();
    setPicture(c.updateLayerItemImage(getLayerStack(), getLayerIndex(), active, preview, getMovingStatus(), false,
                                      isSelected(), multi, lockToggleShown())
                   .get());
}

// Composes a separate picture for the drag cursor and leaves m_pictureRep alone, so the row on
// screen does not change. The row is passed as unselected whatever its real state.
qo::Reference<qoUI::Image> TpLayerLayout::getPreviewImage()
{
    TpLayerPaneController& c = controller();
    c.updateViewScale();
    const bool multi = list() && list()->isMultiSelected();
    return asImage(c.updateLayerItemImage(getLayerStack(), getLayerIndex(), false, false, getMovingStatus(), true,
                                          false, multi)
                       .get());
}

qo::Reference<qoUI::Image> TpLayerLayout::asImage(ilVQMemoryImg* picture)
{
    return qo::Reference<qoUI::Image>(picture ? new qoUI::Image(picture, 1.0f) : nullptr);
}

void TpLayerLayout::setPicture(ilVQMemoryImg* picture)
{
    m_pictureRep->setImages(picture, picture, picture, picture);
}

void TpLayerLayout::setContentOffsetLevel(int level) { m_level = level < 0 ? 0 : level; }

// Changes the gauge's look only; the layer's opacity is the controller's business. For t = 0.5 the
// fill is 32 high and the marker sits at int(59 * 0.5) = 29; for t = 1 they are 64 and 59, so the
// marker stays inside the gauge.
void TpLayerLayout::doChangeTransparency(float t, bool redraw)
{
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    m_opacityPosLayout->setSize(kGaugeWidth, int(kGaugeHeight * t));
    m_opacityPos->setPos(0, int((kGaugeHeight - kMarkerHeight) * t));
    if (redraw && list() && list()->pane())
        list()->pane()->updateItem(m_opacitySlider, true, false);
}

// Repeats the positions of init that depend on the width. Items inside the columns and the gauge
// are placed relative to their parent and move along, and the row height is a constant.
void TpLayerLayout::updateSize()
{
    const int W = rowWidth(), H = rowHeight();
    setSize(W, H);
    m_eyeAndColorLayout->setPos(5, 0);
    m_opacitySlider->setPos(W - kRightControls, (H - kGaugeHeight) / 2);
    m_moveAndLockLayout->setPos(W - 30, 0);
    m_frameNumItem->setPos(W - 35, 5);
}

bool TpLayerLayout::IsMarkingMenuArea(const qoLinear::Point2& p) const
{
    double w = 0, h = 0;
    if (!getSize(w, h))
        w = 0;
    // In a row 245 wide, x above 25 and up to 200 qualifies. When the size can't be read, w is 0
    // and the upper limit of -45 lets no point through.
    return 25 < p.x && p.x <= w - kRightControls;
}

bool TpLayerLayout::onUpdate(qoUI::WindowUpdateContext*)
{
    // Covers a row drawn before any update gave it a picture: a missing rep, or one with no image
    // for its state, gets one composed now.
    if (!m_pictureRep || !m_pictureRep->stateImage())
        updateThumbnail(false, false);
    return false;
}

// Frame 12 reads "12f". Without a flipbook the text is "1f", though update keeps the item hidden
// outside animation mode.
void TpLayerLayout::updateFrameNum()
{
    const TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    // Frames count from 1, as the timeline shows them.
    const unsigned frame = flipbook ? flipbook->getActiveFrame() : 1;
    m_frameNumItem->setText(qoString::IString((std::to_wstring(frame) + L"f").c_str()), 10,
                            TpPanTextItem::TextAlignment::kAlignLeft);
}

void TpLayerLayout::updateAnimationLayout()
{
    const int H = rowHeight();
    // Only the eye's height in its column changes with the mode; update calls this, so a switch
    // shows at the row's next update.
    m_eyeItem->setPos(0, controller().isAnimationMode() ? (H - kEyeSide) / 2 : H - 22);
}
