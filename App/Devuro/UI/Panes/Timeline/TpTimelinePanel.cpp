/*
 * Builds the timeline pane and keeps its widgets and a delegate in step. onInit() lays out a row
 * of left palette, middle column with frame strip and range bar, and right palette. Clicks, typed
 * numbers and bar movements go out as delegate calls, and reloadContent() and the sync methods
 * read the state back into the widgets. The delegate holds the frame count, the playback range and
 * the selection, so the range handlers change them there and then read them again. Typed ranges
 * are fitted to the number of frames the middle column has room for.
 */
#include "TpTimelinePanel.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "ITimelinePanelDelegate.h"
#include "TpButton.h"
#include "TpCommandControls.h"
#include "TpCommandID.h"
#include "TpEditBox.h"
#include "TpFrameThumbsBarLayout.h"
#include "TpHotkeyHandler.h"
#include "TpPaneDropList.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneMgr.h"
#include "TpPaneResources.h"
#include "TpTimelinePanelController.h"
#include "TpTimelineScrollBar.h"
#include "TpToggleButton.h"
#include "ImageBlender.h"
#include "qoAlertMessage.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoUIColor.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUINumEditBox.h"
#include "qoUIWindowLayout.h"

namespace {

using Layout = qoUI::WindowLayout;

// Hover and pressed pictures shared by the plain buttons and the square toggles; each button adds
// a picture of its own.
const wchar_t* const kOver = L"bk_timeline_chip_over.png";
const wchar_t* const kDown = L"bk_timeline_chip_down.png";
constexpr int kButtonSide = 40;
constexpr int kSmallHeight = 22;
// Used when the strip is built and again in onContentResizing(), so that a resize changes its
// width alone.
constexpr int kStripHeight = 87;

qoString::IString localized(const wchar_t* text)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(text));
}

// Without a hotkey handler the tip is the plain localized label, so callers need no check of their
// own.
qoString::IString withHotkey(const wchar_t* text, TpCommandID command, bool all)
{
    const qoString::IString label = localized(text);
    TpHotkeyHandler* hotkeys = TpHotkeyHandler::makeMeTheOne();
    return hotkeys ? hotkeys->appendHotkeyString(label, true, command, all) : label;
}

// A notice with OK alone, or with OK and Cancel; whether OK was pressed.
bool alert(const wchar_t* text, bool cancellable = false)
{
    const qoAlertMessage::Button pressed = qoAlertMessage::showMessageDialog(
        localized(text), qoString::IString(), qoAlertMessage::kInformation,
        cancellable ? qoAlertMessage::kOKCancel : qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
    // Any result other than OK counts as a refusal, which is what the cancellable notice relies
    // on.
    return pressed == qoAlertMessage::kOK;
}

const wchar_t* const kFrameLimit = L"An animation cannot contain more than 1000 frames.";

// Returns a bare new object; the caller passes it to a parent with addItem() or stores it in a
// reference member.
Layout* layout(const char* name, Layout::EPlacementKind kind)
{
    return new Layout(name, kind);
}

// A rule one pixel high. Without the colour the item still takes its space in the layout but gets
// no colour of its own.
qoUI::WindowLayoutItem* separator(int width, bool coloured)
{
    auto* item = new qoUI::WindowLayoutItem("separator");
    item->setSize(width, 1);
    auto* rep = new qoUI::WindowLayoutItemRep("na");
    if (coloured)
        rep->setColor(qoUI::Color::fromRGBA(218, 217, 217, 255).get());
    item->setItemRep(rep);
    return item;
}

// The same picture fills all four image slots, for backgrounds that have just one look.
TpPaneGenericItemRep* pictureRep(const char* name, const wchar_t* image)
{
    const qoString::IString picture(image);
    return new TpPaneGenericItemRep(name, picture, picture, picture, picture);
}

// A number typed into a box, read as "%d" reads it.
bool readNumber(const qoString::IString& text, long long& value)
{
    // Reading stops at the first character that cannot belong to the number: "12abc" gives 12 and
    // " 7" gives 7. Text such as "abc", or empty text, returns false and leaves value as it was.
    int read = 1;
    const char* bytes = text.asUTF8(nullptr);
    if (!bytes || std::sscanf(bytes, "%d", &read) != 1)
        return false;
    value = read;
    return true;
}

// Indexed by side (left, right), then by set (plain, top, bottom), then by look (normal, over).
// captionImage() depends on this order.
const wchar_t* const kCaptionImages[2][3][2] = {
    {{L"timeline_handleL.png", L"timeline_handleL_over.png"},
     {L"timeline_handleL_top.png", L"timeline_handleL_top_over.png"},
     {L"timeline_handleL_bottom.png", L"timeline_handleL_bottom_over.png"}},
    {{L"timeline_handleR.png", L"timeline_handleR_over.png"},
     {L"timeline_handleR_top.png", L"timeline_handleR_top_over.png"},
     {L"timeline_handleR_bottom.png", L"timeline_handleR_bottom_over.png"}},
};

// side must be 0 or 1, as the two callers pass it. A set or state outside 0 to 2 gives an empty
// string. States 1 and 2 share the "over" picture, so set 1 with state 2 on side 0 gives
// timeline_handleL_top_over.png.
qoString::IString captionImage(int side, int set, int state)
{
    if (set < 0 || set > 2 || state < 0 || state > 2)
        return qoString::IString();
    return qoString::IString(kCaptionImages[side][set][state == 0 ? 0 : 1]);
}

} // namespace

TpTimelinePanel::TpTimelinePanel()
{
    // Registered before onInit() has made any button, so updateButtonTooltip() has to cope with a
    // button that is not there yet.
    TpCommandControls::theOne().addCallback(
        new qoRTB::FunctionArgMember<int, TpTimelinePanel>(this, &TpTimelinePanel::updateButtonTooltip), m_client);
}

TpTimelinePanel::~TpTimelinePanel() = default;

void TpTimelinePanel::registerPane()
{
    // Each panel made through this creator is handed to the timeline controller before the pane
    // manager receives it.
    TpPaneMgr::instance().registerCreator(TpPaneMgr::kTimelinePanel, [] {
        qo::Reference<TpPane> made(new TpTimelinePanel());
        TpTimelinePanelController::instance()->adopt(made.get());
        return made;
    });
}

void TpTimelinePanel::setDefaultWidth(int width)
{
    // What is kept is the width of the middle column alone. A width below 316 makes it negative,
    // hence the std::max(0, ...) wherever the strip and the range bar are sized.
    m_defaultWidth = width - 316;
}

// Null for an id that has no button, which includes every id until onInit() has built the
// palettes.
TpButton* TpTimelinePanel::button(unsigned int id) const
{
    auto found = m_buttons.find(id);
    return found == m_buttons.end() ? nullptr : found->second.get();
}

// ---- building ------------------------------------------------------------------

void TpTimelinePanel::onInit()
{
    TpHorizontalPanel::onInit();
    // One text editor serves all the editable number boxes. It must exist before the palettes are
    // built, because addEditBox() passes it to each box.
    m_editBox = new qoUI::NumEditBox("timeline.editbox", this);
    m_editBox->setFrame(qoUI::Rectangle(0, 0, 1, 1));

    Layout* content = contentLayout();
    content->setPlacementKind(Layout::kVertical);
    for (auto& rule : m_separators)
        rule = separator(m_defaultWidth + kPalettesWidth, false);
    m_contentRow = layout("timeline.content", Layout::kHorizontal);
    m_contentRow->addItem(buildLeftPalette());
    // The row, this column and the right palette are kept in members because onContentResizing()
    // has to measure and place them again.
    m_middleColumn = buildMiddleColumn();
    m_contentRow->addItem(m_middleColumn.get());
    m_rightPalette = buildRightPalette();
    m_contentRow->addItem(m_rightPalette.get());
    // Items stack from the bottom up, so two rules lie under the row of palettes and one lies
    // above it.
    content->addItem(m_separators[0].get());
    content->addItem(m_separators[1].get());
    content->addItem(m_contentRow.get());
    content->addItem(m_separators[2].get());
    setContentLayoutDirty();
    // This comes last because updateButtonStates() uses the four frame editing buttons without a
    // null check as soon as m_buttons holds anything.
    updateButtonStates();
}

// Two columns of 40-pixel buttons make the palette 80 wide. The separator below and the left
// shadow in onVisitEnd() use the same 80, so the three must change together. Each column fills
// from the bottom, which puts "add" above "duplicate".
Layout* TpTimelinePanel::buildLeftPalette()
{
    Layout* palette = layout("timeline.palette.left", Layout::kVertical);
    Layout* buttons = layout("horizotnal.container", Layout::kHorizontal);
    buttons->setItemRep(pictureRep("left.palette.rep", L"timeline_palette_left.png"));
    Layout* first = layout("vertical.container", Layout::kVertical);
    first->addItem(addButton(kDuplicateKeyFrame, "timeline.palette.left.duplicate", L"timeline_duplicate.png",
                             localized(L"Duplicate keyframe")));
    first->addItem(addButton(kAddKeyFrame, "timeline.palette.left.add", L"timeline_add_Keyframe.png",
                             localized(L"Add keyframe")));
    Layout* second = layout("vertical.container", Layout::kVertical);
    second->addItem(addButton(kDeleteFrame, "timeline.palette.left.delete", L"timeline_delete.png",
                              localized(L"Delete empty frame")));
    second->addItem(addButton(kInsertEmptyFrame, "timeline.palette.left.add", L"timeline_add_EmptyFrame.png",
                              localized(L"Insert empty frame")));
    buttons->addItem(first);
    buttons->addItem(second);
    palette->addItem(buttons);
    palette->addItem(separator(80, true));
    Layout* boxes = layout("horizotnal.container", Layout::kHorizontal);
    // The first frame is fixed at 1, so this box is not editable and has no tip.
    m_firstFrameBox = addEditBox("timeline.palette.left.animation.start", L"", false, 1);
    // Without a delegate the boxes start as an animation of two frames: playback start 1, and
    // playback end and frame count 2.
    m_playbackStartBox = addEditBox("timeline.palette.left.playback.start", L"Playback start frame", true,
                                    m_delegate ? int(m_delegate->getPlaybackStartFrame()) : 1);
    boxes->addItem(m_firstFrameBox.get());
    boxes->addItem(m_playbackStartBox.get());
    palette->addItem(boxes);
    return palette;
}

Layout* TpTimelinePanel::buildMiddleColumn()
{
    Layout* column = layout("timeline.palette.middle", Layout::kVertical);
    m_scrollBar = new TpTimelineScrollBar(this, this);
    m_scrollBar->setWidth(unsigned(std::max(0, m_defaultWidth)));
    if (m_delegate) {
        m_scrollBar->setTotalNumber(m_delegate->getNumberOfFrames());
        m_scrollBar->setStartNumber(m_delegate->getPlaybackStartFrame());
        m_scrollBar->setEndNumber(m_delegate->getPlaybackEndFrame());
    }
    m_scrollBar->updateLayout();
    // Bottom up: the strip under the range bar.
    m_frameStrip = new TpFrameThumbsBarLayout(m_delegate, this);
    m_frameStrip->setSize(std::max(0, m_defaultWidth), kStripHeight);
    column->addItem(m_frameStrip.get());
    column->addItem(m_scrollBar.get());
    return column;
}

// Every row fits a width of 200: five transport buttons of 40, or in the top row two boxes, the
// handle and two toggles of 40 each. The separator between them has the same 200. The transport
// row is added first and so lies lowest.
Layout* TpTimelinePanel::buildRightPalette()
{
    Layout* palette = layout("timeline.palette.right", Layout::kVertical);
    Layout* bottom = layout("right.palette.bottom.container", Layout::kVertical);
    bottom->setItemRep(pictureRep("right.palette.rep", L"timeline_palette_right.png"));
    Layout* transport = layout("horizotnal.container", Layout::kHorizontal);
    transport->addItem(addButton(kGotoStart, "timeline.palette.goto.start", L"timeline_backToBeginning.png",
                                 localized(L"Goto beginning")));
    transport->addItem(addButton(kPreviousFrame, "timeline.palette.right.goto.previous",
                                 L"timeline_previousFrame.png", withHotkey(L"Previous frame", kCmdPreviousFrame, false)));
    // The tip comes from playTip(), so a palette built during playback says "Stop" at once.
    transport->addItem(addButton(kPlay, "timeline.palette.right.play", L"timeline_play.png", playTip()));
    transport->addItem(addButton(kNextFrame, "timeline.palette.right.goto.next", L"timeline_nextFrame.png",
                                 withHotkey(L"Next frame", kCmdNextFrame, false)));
    transport->addItem(addButton(kPlayAll, "timeline.palette.right.play.all", L"timeline_playAll.png",
                                 localized(L"Play all frames")));
    Layout* ghosts = layout("horizotnal.container", Layout::kHorizontal);
    const unsigned int before = m_delegate ? m_delegate->getGhostPreviousFrameNumber() : 1;
    const unsigned int after = m_delegate ? m_delegate->getGhostNextFrameNumber() : 1;
    // The number lists stand on the outer sides of the two ghost toggles, previous on the left and
    // next on the right. The last argument decides which handler a list reports to.
    ghosts->addItem(addGhostList("timeline.palette.right.ghost.previous.number", before, true));
    ghosts->addItem(addToggle(kGhostPrevious, "timeline.palette.right.ghost.previous",
                              L"timeline_previousGhost_ON.png", L"timeline_previousGhost_OFF.png",
                              L"Show/hide ghosting of previous frames", kButtonSide, false));
    ghosts->addItem(addToggle(kGhostNext, "timeline.palette.right.ghost.next", L"timeline_nextGhost_ON.png",
                              L"timeline_nextGhost_OFF.png", L"Show/hide ghosting of next frames", kButtonSide,
                              false));
    ghosts->addItem(addGhostList("timeline.palette.right.ghost.next.number", after, false));
    bottom->addItem(transport);
    bottom->addItem(ghosts);
    palette->addItem(bottom);
    palette->addItem(separator(200, true));

    Layout* top = layout("right.palette.top.container", Layout::kHorizontal);
    m_playbackEndBox = addEditBox("timeline.palette.right.playback.end", L"Playback end frame", true,
                                  m_delegate ? int(m_delegate->getPlaybackEndFrame()) : 2);
    m_frameCountBox = addEditBox("timeline.palette.right.animation.end", L"Number of frames", true,
                                 m_delegate ? int(m_delegate->getNumberOfFrames()) : 2);
    m_shownFrameCount = unsigned(m_frameCountBox->currentValue());
    // The handle has no picture or callback. isMoveGrip() recognises it by this name, so the two
    // strings must stay equal.
    auto* handle = new qoUI::WindowLayoutItem("timeline.palette.right.move.handle");
    handle->setSize(kButtonSide, kSmallHeight);
    top->addItem(m_playbackEndBox.get());
    top->addItem(m_frameCountBox.get());
    top->addItem(handle);
    // The two small toggles take their first state from the delegate and start off without one.
    top->addItem(addToggle(kAutoKeyframe, "timeline.palette.right.autokeyframe", L"timeline_autoKeyframe_ON.png",
                           L"timeline_autoKeyframe_OFF.png", L"Auto keyframe", kSmallHeight,
                           m_delegate && m_delegate->isAutoKeyframeEnabled()));
    top->addItem(addToggle(kLoop, "timeline.palette.right.loop", L"timeline_loop_ON.png", L"timeline_loop_OFF.png",
                           L"Loop", kSmallHeight, m_delegate && m_delegate->isLooping()));
    palette->addItem(top);
    return palette;
}

// Every button reports to onButtonClicked() with its id, and m_buttons finds it by the same id.
// The id must therefore be unique in the panel; a second button with the same id would take the
// first one's place in the map.
TpButton* TpTimelinePanel::addButton(unsigned int id, const char* name, const wchar_t* image,
                                     const qoString::IString& tip)
{
    auto* made = new TpButton(id, name, this);
    made->setSize(kButtonSide, kButtonSide);
    made->setImages(qoString::IString(image), qoString::IString(kOver), qoString::IString(kDown));
    made->setTip(tip);
    made->clicked.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, TpTimelinePanel>(this, &TpTimelinePanel::onButtonClicked),
        m_client);
    m_buttons[id] = made;
    return made;
}

TpButton* TpTimelinePanel::addToggle(unsigned int id, const char* name, const wchar_t* on, const wchar_t* off,
                                     const wchar_t* tip, int height, bool toggled)
{
    auto* made = new TpToggleButton(id, name, this);
    made->setSize(kButtonSide, height);
    const qoString::IString onImage(on), offImage(off);
    // The square toggles get the on and off pictures plus the shared hover and pressed ones. The
    // low toggles, 22 high, get no hover or pressed picture: each state's picture is passed twice.
    if (height == kButtonSide)
        made->setToggleImages2(onImage, offImage, qoString::IString(kOver), qoString::IString(kDown));
    else
        made->setToggleImages(onImage, onImage, offImage, offImage);
    made->setTip(localized(tip));
    made->setToggle(toggled);
    made->clicked.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, TpTimelinePanel>(this, &TpTimelinePanel::onButtonClicked),
        m_client);
    m_buttons[id] = made;
    return made;
}

// A box that is not editable gets no text editor. The boxes share one callback, and
// onEditBoxValueChanged() tells them apart by pointer, so a new box needs a branch there.
TpEditBox* TpTimelinePanel::addEditBox(const char* name, const wchar_t* tip, bool editable, int value)
{
    auto* box = new TpEditBox(qoString::IString(name, qoString::UTF8),
                             editable ? m_editBox.get() : nullptr, this);
    box->setSize(kButtonSide, kSmallHeight);
    box->setBoxSize(30, 12);
    box->setBoxPos(5, 5);
    box->setFontSizeScale(0.9f);
    // Nothing above 9999 can be shown, which is why reloadContent() cuts its numbers to 9999
    // first.
    box->setMaxMinValue(9999, 1);
    box->setDefaultValue(value);
    if (*tip)
        box->setTip(localized(tip));
    box->sigValueChanged.addCallback(
        new qoRTB::Function2ArgsMember<TpEditBox*, const qoString::IString&, TpTimelinePanel>(
            this, &TpTimelinePanel::onEditBoxValueChanged),
        m_client);
    return box;
}

// Builds a list of the numbers 1 to 10. Entry 0 stands for 1, so the count loses one when the
// active entry is set, and the two handlers add it back: a count of 3 activates entry 2, and
// choosing entry 2 reports 3.
qoUI::WindowLayoutItem* TpTimelinePanel::addGhostList(const char* name, unsigned int count, bool previous)
{
    auto* list = new TpPaneDropList(name, this);
    list->setSize(kButtonSide, kButtonSide);
    list->setItemRep(pictureRep("na", L"timeline_ghostPopUp.png"));
    qo::Reference<qoUI::Color> grey = qoUI::Color::fromRGBA(89, 89, 89, 255);
    const qoString::IString font(L"Helvetica Neue");
    list->setFontName(font);
    list->setFontSize(11);
    list->setTextColor(grey);
    list->setTextHeight(19);
    list->setTextWidth(22);
    list->setTextLeftMargin(6);
    list->setTextBottomMargin(13);
    list->setBorderSize(1);
    list->createTextItem();
    list->setListWidth(50);
    list->setListTextHeight(19);
    list->setListFontName(font);
    list->setListFontSize(11);
    list->setListTextColor(grey);
    for (int i = 1; i <= 10; ++i) {
        // The longest text, "10", needs three of the four places, with the terminator.
        wchar_t text[4];
        std::swprintf(text, 4, L"%d", i);
        list->addTextToList(qoString::IString(text));
    }
    list->setActiveIndex(int(count) - 1);
    // The first text is set before the callback below is added, so building the list does not
    // reach the delegate as a choice by the user.
    list->updateTextWithoutSendSig(-1);
    list->sigSelection.addCallback(new qoRTB::FunctionArgMember<int, TpTimelinePanel>(
                                       this, previous ? &TpTimelinePanel::onGhostPrevNumberUpdate
                                                      : &TpTimelinePanel::onGhostNextNumberUpdate),
                                   m_client);
    return list;
}

void TpTimelinePanel::onWindowCreated(qoUI::Window* window)
{
    TpHorizontalPanel::onWindowCreated(window);
    // The shared editor starts hidden when the window appears.
    if (m_editBox)
        m_editBox->show(false);
}

void TpTimelinePanel::initContentLayoutReps()
{
    TpPaneGenericItemRep* rep = pictureRep("timeline.content.layout.rep", L"timeline_palette_bk.png");
    rep->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
    contentLayout()->setItemRep(rep);
}

// ---- reading the delegate ------------------------------------------------------

void TpTimelinePanel::reloadContent(int flags)
{
    // Does nothing until there is both a delegate to read and a layout to show it in. The flags
    // pick the parts to read again, so a caller can leave out the widget that caused the change.
    if (!m_delegate || !contentLayout())
        return;
    if ((flags & kScrollBar) && m_scrollBar) {
        m_scrollBar->setTotalNumber(m_delegate->getNumberOfFrames());
        m_scrollBar->setStartNumber(m_delegate->getPlaybackStartFrame());
        m_scrollBar->setEndNumber(m_delegate->getPlaybackEndFrame());
        m_scrollBar->updateLayout();
    }
    if ((flags & kFrameStrip) && m_frameStrip)
        m_frameStrip->syncFramesLayout();
    if (flags & kRangeBoxes) {
        // The numbers are unsigned and are cut to 9999 before the cast, so a large one fits both
        // the int and the box.
        m_playbackStartBox->updateCurrentValue(int(std::min(m_delegate->getPlaybackStartFrame(), 9999u)));
        m_playbackEndBox->updateCurrentValue(int(std::min(m_delegate->getPlaybackEndFrame(), 9999u)));
    }
    if (flags & kFrameCountBox) {
        m_shownFrameCount = m_delegate->getNumberOfFrames();
        m_frameCountBox->updateCurrentValue(int(std::min(m_shownFrameCount, 9999u)));
    }
    updateItem(contentLayout(), false, false);
}

void TpTimelinePanel::syncFrameContent(unsigned int frame)
{
    if (m_frameStrip)
        m_frameStrip->syncFrameData(frame, true);
    // The buttons depend on the selected frame alone, so a change to the content of another frame
    // leaves them as they are.
    if (m_delegate && frame == m_delegate->getSelectedFrame())
        updateButtonStates();
}

void TpTimelinePanel::syncFrameSelection()
{
    if (m_frameStrip)
        m_frameStrip->syncSelectedFrame();
    updateButtonStates();
}

void TpTimelinePanel::refresh()
{
    TpHorizontalPanel::refresh();
}

bool TpTimelinePanel::onVisitBegin(qoUI::ILayoutItemVisitContext* ctx)
{
    // Update visits are refused while there is no animation data, so nothing is drawn then. Visits
    // of other kinds still go to the base class.
    if (ctx->kind() == qoUI::ILayoutItemVisitContext::kUpdate && (!m_delegate || !m_delegate->hasAnimationData()))
        return false;
    return TpHorizontalPanel::onVisitBegin(ctx);
}

void TpTimelinePanel::onVisitEnd(qoUI::ILayoutItemVisitContext* ctx)
{
    // The base class finishes first, so the shadows are painted over the content. The cast below
    // is valid because the kind has been checked to be an update.
    TpHorizontalPanel::onVisitEnd(ctx);
    if (ctx->kind() != qoUI::ILayoutItemVisitContext::kUpdate || !contentLayout())
        return;
    auto& update = *static_cast<qoUI::WindowUpdateContext*>(ctx);
    if (!update.image())
        return;
    const TpHDModeScope density(resHDMode() ? 2.0f : 1.0f);
    int x = 0, y = 0;
    contentLayout()->getPos(x, y);
    // Both shadows are 4 wide and lie inside the middle column, at its two edges. With x = 0 and a
    // middle width of 600, the column covers 80 to 680, the left shadow 80 to 84 and the right one
    // 676 to 680.
    drawShadow(0, x + 80, update);
    drawShadow(1, x + m_defaultWidth + 76, update);
}

void TpTimelinePanel::drawShadow(int index, int x, qoUI::WindowUpdateContext& update)
{
    const qoUI::Rectangle shadow(x, 0, 4, kContentHeight);
    qo::vector<qoUI::Rectangle> parts;
    // An empty list of dirty rectangles is taken as a full redraw. Otherwise just the parts of the
    // shadow that were repainted are blended, since blending again over a part that was not
    // repainted would darken it.
    if (update.dirtyRects().empty()) {
        parts.push_back(shadow);
    } else {
        for (const qoUI::Rectangle& dirty : update.dirtyRects()) {
            qoUI::Rectangle common;
            if (shadow.intersect(dirty, common))
                parts.push_back(common);
        }
    }
    if (parts.empty())
        return;
    qo::Reference<ilVQMemoryImg>& picture = m_shadows[index];
    // Loaded on first use and then kept. If loading fails, the reference stays null, this shadow
    // is left out, and the next update tries again.
    if (!picture)
        picture = TpPaneResources::loadMemImage(
            qoString::IString(index == 0 ? L"timeline_palette_shadowL.png" : L"timeline_palette_shadowR.png"));
    if (!picture)
        return;
    qo::Reference<ImageBlender> blender(new ImageBlender(update.image()->memImg()));
    for (const qoUI::Rectangle& part : parts) {
        // Turns the part into the picture's own coordinates: for a shadow at x = 80 and a part
        // starting at 82, px is 2. The shadow starts at y = 0, so y needs no shift.
        const int px = int(part.x()) - x, py = int(part.y());
        const qoUI::Rectangle source(toPixelSize(px), toPixelSize(py), toPixelSize(int(part.width())),
                                     toPixelSize(int(part.height())));
        qoUIImageUtil::drawImage(blender.get(), picture.get(), toPixelSize(x), 0, source);
    }
}

// ---- buttons ---------------------------------------------------------------------

void TpTimelinePanel::setButtonLook(unsigned int id, const wchar_t* image, const qoString::IString& tip)
{
    TpButton* shown = button(id);
    if (!shown)
        return;
    shown->setImages(qoString::IString(image), qoString::IString(kOver), qoString::IString(kDown));
    // The visible tip is refreshed just when its text has changed; the pictures are set on every
    // call.
    if (shown->tip() != tip) {
        shown->setTip(tip);
        refreshTip();
    }
    updateItem(shown, false, false);
}

void TpTimelinePanel::updateButtonStates()
{
    // During playback this returns at once, which keeps the buttons that setPlaybackMode()
    // disabled from being enabled again by a frame selection or a content change. An empty map
    // means the palettes are not built yet.
    if (m_playbackMode || !m_delegate || m_buttons.empty())
        return;
    const unsigned int selected = m_delegate->getSelectedFrame();
    button(kAddKeyFrame)->setEnabled(m_delegate->canAddKeyFrame(selected));
    button(kDuplicateKeyFrame)->setEnabled(m_delegate->canDuplicateFrame(selected));
    button(kDeleteFrame)->setEnabled(m_delegate->getNumberOfFrames() > 2);
    button(kInsertEmptyFrame)->setEnabled(m_delegate->canAddEmptyFrame(selected));
    // One button has two roles: on a keyframe it offers to clear it, on an empty frame to delete
    // it. Its picture and tip must follow the selection.
    if (m_delegate->isKeyFrame(selected))
        setButtonLook(kDeleteFrame, L"timeline_clear_Frame.png", localized(L"Clear keyframe"));
    else
        setButtonLook(kDeleteFrame, L"timeline_delete.png", localized(L"Delete empty frame"));
}

qoString::IString TpTimelinePanel::playTip() const
{
    return withHotkey(m_playbackMode ? L"Stop" : L"Play", kCmdPlayStop, true);
}

void TpTimelinePanel::setPlaybackMode(bool playing)
{
    TpButton* play = button(kPlay);
    // Set before the calls below, because playTip() and updateButtonStates() both read it.
    m_playbackMode = playing;
    if (play) {
        setButtonLook(kPlay, playing ? L"timeline_stop.png" : L"timeline_play.png", playTip());
        if (playing) {
            // The play button holds the mouse capture for as long as playback runs, and it is
            // released when playback ends.
            setMouseCapture(play);
            for (unsigned int id : {kAddKeyFrame, kInsertEmptyFrame, kDuplicateKeyFrame, kDeleteFrame})
                button(id)->setEnabled(false);
        } else {
            releaseMouseCapture();
        }
        refreshTip();
    }
    // This has no effect when playback starts, because of the mode check. When playback ends it
    // enables the frame editing buttons again according to the selected frame.
    updateButtonStates();
    if (play)
        updateItem(play, false, false);
}

// Called with a command id. Commands other than the three with a button here are ignored, and so
// is a tip that has not changed.
void TpTimelinePanel::updateButtonTooltip(int command)
{
    unsigned int id;
    qoString::IString tip;
    switch (command) {
    case kCmdPlayStop:
        id = kPlay;
        tip = playTip();
        break;
    case kCmdNextFrame:
        id = kNextFrame;
        tip = withHotkey(L"Next frame", kCmdNextFrame, false);
        break;
    case kCmdPreviousFrame:
        id = kPreviousFrame;
        tip = withHotkey(L"Previous frame", kCmdPreviousFrame, false);
        break;
    default:
        return;
    }
    TpButton* shown = button(id);
    if (!shown || shown->tip() == tip)
        return;
    shown->setTip(tip);
    refreshTip();
}

void TpTimelinePanel::onButtonClicked(unsigned int id)
{
    if (!m_delegate)
        return;
    // Whether the frame may be added is asked again at the click, since the button's enabled state
    // dates from the last updateButtonStates(). A refusal shows the frame limit notice and changes
    // nothing.
    const unsigned int selected = m_delegate->getSelectedFrame();
    switch (id) {
    case kAddKeyFrame:
        if (m_delegate->canAddKeyFrame(selected))
            m_delegate->onAddKeyFrame();
        else
            alert(kFrameLimit);
        break;
    case kInsertEmptyFrame:
        if (m_delegate->canAddEmptyFrame(selected))
            m_delegate->onAddEmptyFrame();
        else
            alert(kFrameLimit);
        break;
    case kDuplicateKeyFrame:
        if (m_delegate->canDuplicateFrame(selected))
            m_delegate->onDuplicateKeyFrame();
        else
            alert(kFrameLimit);
        break;
    case kDeleteFrame:
        m_delegate->onDeleteFrame();
        break;
    case kGotoStart:
        m_delegate->onGotoStartFrame();
        break;
    case kPreviousFrame:
        m_delegate->onGotoPreviousFrame();
        break;
    case kNextFrame:
        m_delegate->onGotoNextFrame();
        break;
    case kPlay:
        m_delegate->onPlayback();
        break;
    case kPlayAll:
        m_delegate->onPlaybackAll();
        break;
    case kGhostPrevious:
        m_delegate->onToggleGhostPrevious();
        break;
    case kGhostNext:
        m_delegate->onToggleGhostNext();
        break;
    case kAutoKeyframe:
        // The new state is derived from the delegate's setting, not from how the toggle looks.
        m_delegate->enableAutoKeyframe(!m_delegate->isAutoKeyframeEnabled());
        break;
    case kLoop:
        m_delegate->onToggleLoop();
        break;
    default:
        break;
    }
}

void TpTimelinePanel::onGhostPrevNumberUpdate(int index)
{
    // A negative index is no entry of the list and is dropped before it is turned into an unsigned
    // number.
    if (m_delegate && index >= 0)
        m_delegate->onSetGhostPreviousFrameNumber(unsigned(index) + 1);
}

void TpTimelinePanel::onGhostNextNumberUpdate(int index)
{
    if (m_delegate && index >= 0)
        m_delegate->onSetGhostNextFrameNumber(unsigned(index) + 1);
}

// ---- the range -------------------------------------------------------------------

long long TpTimelinePanel::framesThatFit() const
{
    // The division drops a frame that would fit only in part. The result is at least 2, the
    // smallest range the handlers here allow, even when the column is narrow or its width
    // negative.
    return std::max(2, m_defaultWidth / kFrameWidth);
}

// Needs a delegate. To go from 1..10 to 5..14 the end is set first, giving 1..14 and then 5..14.
// To go back, the start is set first, giving 1..14 and then 1..10. With the other order the second
// case would pass through 5..10, and a move from 1..4 to 8..11 through 8..4.
void TpTimelinePanel::setRange(long long start, long long end)
{
    // In the order that keeps start below end at every step, for the
    // flipbook's own checks.
    if (end >= (long long)m_delegate->getPlaybackEndFrame()) {
        m_delegate->onSetPlaybackEndFrame(unsigned(end));
        m_delegate->onSetPlaybackStartFrame(unsigned(start));
    } else {
        m_delegate->onSetPlaybackStartFrame(unsigned(start));
        m_delegate->onSetPlaybackEndFrame(unsigned(end));
    }
}

// Puts the delegate's number back after input that was refused. Needs a delegate; a box that is
// not one of the three keeps its number and is just redrawn.
void TpTimelinePanel::restoreBox(TpEditBox* box)
{
    if (box == m_playbackStartBox.get())
        box->updateCurrentValue(int(m_delegate->getPlaybackStartFrame()));
    else if (box == m_playbackEndBox.get())
        box->updateCurrentValue(int(m_delegate->getPlaybackEndFrame()));
    else if (box == m_frameCountBox.get())
        box->updateCurrentValue(int(std::min(m_delegate->getNumberOfFrames(), 9999u)));
    updateItem(box, false, false);
}

void TpTimelinePanel::afterRangeChange(bool reloadBar)
{
    // The range is read back from the delegate rather than passed in, so the selection is checked
    // against what was really set.
    const unsigned int start = m_delegate->getPlaybackStartFrame();
    const unsigned int end = m_delegate->getPlaybackEndFrame();
    const unsigned int selected = m_delegate->getSelectedFrame();
    // The selected frame must lie inside the playback range. With a range of 5..10, a selection of
    // 2 moves to 5 and one of 12 moves to 10.
    if (selected < start)
        m_delegate->onSelectFrame(start);
    else if (selected > end)
        m_delegate->onSelectFrame(end);
    // Callbacks from the range bar pass false, which leaves the bar out of the reload.
    reloadContent(reloadBar ? kEverything : kEverything & ~kScrollBar);
}

void TpTimelinePanel::onEditBoxValueChanged(TpEditBox* box, const qoString::IString& text)
{
    if (!m_delegate)
        return;
    // Signed: on unsigned frame numbers the "not positive" rules never held.
    const long long start = m_delegate->getPlaybackStartFrame();
    const long long end = m_delegate->getPlaybackEndFrame();
    const long long n = m_delegate->getNumberOfFrames();
    // The distance between the ends, not the number of frames: 5 for the range 3..8, which has six
    // frames.
    const long long oldSpan = end - start;
    const long long fit = framesThatFit();
    long long v = 1;
    const bool number = readNumber(text, v);

    if (box == m_playbackStartBox.get()) {
        // The start may be at most n - 1, so that there is a frame left for the end. The current
        // value is refused too, which avoids setting the same range again.
        if (!number || v > n - 1 || v <= 0 || v == start)
            return restoreBox(box);
        long long newEnd = end;
        // Take the range 3..8 with n = 20 and room for 6 frames. Typing 5 leaves four frames, so
        // the end stays at 8. Typing 1 would need eight, so the end is pulled in to 1 + 6 - 1 = 6.
        if (end - v + 1 >= 2) {
            if (end - v + 1 > fit)
                newEnd = v + fit - 1;
        } else {
            // The new start is at or past the old end, so the whole range moves and keeps its span
            // as far as the frames allow. From 3..8 with n = 20, typing 12 gives 12..17, and
            // typing 18 gives 18..20.
            newEnd = std::min(v + oldSpan, n);
        }
        setRange(v, newEnd);
        afterRangeChange(true);
    } else if (box == m_playbackEndBox.get()) {
        // Mirrors the rule for the start: the end is at least 2, so that frame 1 is left for the
        // start.
        if (!number || v > n || v < 2 || v == end)
            return restoreBox(box);
        long long newStart = start;
        // The typed end is kept and the start gives way. From 3..8 with room for 6 frames, typing
        // 12 would need ten, so the start becomes 12 + 1 - 6 = 7.
        if (v - start + 1 >= 2) {
            if (v - start + 1 > fit)
                newStart = v + 1 - fit;
        } else {
            // The new end is at or before the old start, so the range moves down with its span and
            // stops at frame 1. From 3..8, typing 3 gives 1..3.
            newStart = std::max(v - oldSpan, 1LL);
        }
        setRange(newStart, v);
        afterRangeChange(true);
    } else if (box == m_frameCountBox.get()) {
        if (!number)
            return restoreBox(box);
        // The two notices do not return; the range check further down puts the old number back
        // after either of them.
        if (v >= 1001) {
            alert(kFrameLimit);
        } else if (v <= 1) {
            alert(L"An animation should contain at least 2 frames.");
        } else if (v < n) {
            // Looks through the frames that would be cut and stops at the first keyframe. With n =
            // 20 and 15 typed, these are frames 16 to 20. If all of them are empty, the cut goes
            // ahead without a question.
            bool cutsKeyFrames = false;
            for (long long frame = v + 1; frame <= n && !cutsKeyFrames; ++frame)
                cutsKeyFrames = m_delegate->isKeyFrame(unsigned(frame));
            // Asked rather than told: the cut frames' drawings go with them.
            if (cutsKeyFrames && !alert(L"Cut away keyframes will be deleted.", true))
                return restoreBox(box);
        }
        // Reached by the numbers refused above and by an unchanged count; in both cases the
        // flipbook is left alone.
        if (v < 2 || v > 1000 || v == n)
            return restoreBox(box);
        m_delegate->onSetNumberOfFrames(unsigned(v));
        // The number of frames can affect the range and the strip as well, so every widget is read
        // again.
        reloadContent(kEverything);
    } else {
        reloadContent(kEverything);
    }
}

// Adjusts a proposed start in place and returns true in every case, so the caller gets a usable
// number instead of a refusal.
bool TpTimelinePanel::validateStartNumber(int& start)
{
    const long long end = m_delegate ? m_delegate->getPlaybackEndFrame() : 2;
    long long s = start;
    if (s <= 0)
        s = 1;
    else if (s >= end)
        s = end - 1;
    // The start is moved up until the range fits the strip. With the end at 10 and room for 6
    // frames, a proposed 1 becomes 11 - 6 = 5, and a proposed 12 has already become 9 above.
    if (end + 1 - s > framesThatFit())
        s = end + 1 - framesThatFit();
    start = int(std::max(1LL, s));
    return true;
}

bool TpTimelinePanel::validateEndNumber(int& end)
{
    // Without a delegate the limits are those of a two-frame animation, as in
    // validateStartNumber().
    const long long start = m_delegate ? m_delegate->getPlaybackStartFrame() : 1;
    const long long n = m_delegate ? m_delegate->getNumberOfFrames() : 2;
    long long e = end;
    if (e > n)
        e = n;
    else if (e <= start)
        e = start + 1;
    // Comes after the limit to n, so it can just lower the end further. With the start at 5, n =
    // 20 and room for 6 frames, a proposed 25 becomes 20 and then 5 + 6 - 1 = 10, while a proposed
    // 3 becomes 6.
    if (e - start + 1 > framesThatFit())
        e = start + framesThatFit() - 1;
    end = int(e);
    return true;
}

void TpTimelinePanel::onScroll(int start)
{
    if (!m_delegate)
        return;
    const long long span = (long long)m_delegate->getPlaybackEndFrame() - m_delegate->getPlaybackStartFrame();
    const long long n = m_delegate->getNumberOfFrames();
    // The range moves as a whole, so the start stops where the end reaches the last frame. For
    // 3..8 with n = 20 the span is 5 and the highest start is 15, so a scroll to 18 gives 15..20.
    // The inner std::max keeps the upper limit from falling below the lower one, which std::clamp
    // requires.
    const long long first = std::clamp<long long>(start, 1, std::max(1LL, n - span));
    setRange(first, first + span);
    afterRangeChange(false);
}

void TpTimelinePanel::onStartChanged(int start)
{
    if (!m_delegate)
        return;
    // The lower bound is applied before the cast, since a negative int would turn into a huge
    // unsigned frame number.
    m_delegate->onSetPlaybackStartFrame(unsigned(std::max(1, start)));
    afterRangeChange(false);
}

void TpTimelinePanel::onEndChanged(int end)
{
    if (!m_delegate)
        return;
    // The end is at least 2, which leaves frame 1 for the start.
    m_delegate->onSetPlaybackEndFrame(unsigned(std::max(2, end)));
    afterRangeChange(false);
}

// ---- the pane's place and size -----------------------------------------------------

bool TpTimelinePanel::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    // The handle is an addition to the grips the base class knows, so other items are still passed
    // on to it.
    if (item && item->name() == qoString::CString("timeline.palette.right.move.handle"))
        return true;
    return TpHorizontalPanel::isMoveGrip(item);
}

bool TpTimelinePanel::getDefaultPosition(qoLinear::Point2& out) const
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    // Without a main window there is nothing to place the pane against; out is left untouched and
    // the result is false.
    if (!main)
        return false;
    const qoUI::Rectangle frame = main->getFrame();
    out = qoLinear::Point2(double((long long)(frame.x() + 230)), double((long long)frame.y()));
    return true;
}

// The least width grows with the playback range, so a longer range keeps the pane from being made
// as narrow. Without a delegate the span is 0 and the minimum is 300. The product is computed as
// long long and limited to 65535 before the cast, so min cannot exceed max.
void TpTimelinePanel::contentWidthRange(int& min, int& max) const
{
    const long long span = m_delegate ? (long long)m_delegate->getPlaybackEndFrame() -
                                            (long long)m_delegate->getPlaybackStartFrame()
                                      : 0;
    min = int(std::clamp<long long>(std::max(0LL, span) * kFrameWidth + 300, 0, 65535));
    max = 65535;
}

bool TpTimelinePanel::onContentResizing(int width)
{
    // Stored first, because the sizes below and framesThatFit() are all derived from it.
    m_defaultWidth = width - kPalettesWidth;
    if (m_scrollBar)
        m_scrollBar->setWidth(unsigned(std::max(0, m_defaultWidth)));
    if (m_frameStrip)
        m_frameStrip->setSize(std::max(0, m_defaultWidth), kStripHeight);
    for (auto& rule : m_separators)
        if (rule)
            rule->setSize(m_defaultWidth + kPalettesWidth, 1);
    // Before onInit() there is no column, and the layout steps are skipped. Afterwards the old
    // sizes, and the position of the right palette, which lies after the column, must be marked as
    // unset before the row is calculated again. The outer layout comes last, since its size
    // depends on the row.
    if (m_middleColumn) {
        m_middleColumn->setSizeUninited();
        m_rightPalette->setPosUninited();
        m_contentRow->setSizeUninited();
        m_contentRow->calcAndUpdateLayoutRect();
        contentLayout()->calcAndUpdateLayoutSize();
    }
    // Done after the new layout, so that the widgets are filled at their final width.
    reloadContent(kEverything);
    return true;
}

// The pane's left and right caption pictures differ just in the side index handed to
// captionImage().
qoString::IString TpTimelinePanel::getLeftCaptionItemResource(int set, int state)
{
    return captionImage(0, set, state);
}

qoString::IString TpTimelinePanel::getRightCaptionItemResource(int set, int state)
{
    return captionImage(1, set, state);
}
