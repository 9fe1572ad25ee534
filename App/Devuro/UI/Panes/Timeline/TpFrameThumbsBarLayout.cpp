/*
 * Lays out the strip's cells and serves as the context of the drag states: mouse events go to the
 * current state, which calls back here to hit-test, set cursors, preview and drop. Cells are
 * thrown away and made again on every layout sync, including each move of a key-frame drag, so the
 * drag states keep cell indices and never cell pointers. An index becomes a frame number by adding
 * the playback start. Selection changes take a cheaper path that marks and updates only the cells
 * they may affect, using the key frame and selection remembered from the last sync.
 */
#include "TpFrameThumbsBarLayout.h"

#include <algorithm>
#include <cstring>

#include "ITimelinePanelDelegate.h"
#include "ImageBlenderUtil.h"
#include "TpFrameThumbLayoutItem.h"
#include "TpHorizontalPanel.h"
#include "TpPaneResources.h"
#include "qoUIColor.h"
#include "qoUIFactory.h"
#include "qoUIImageUtil.h"
#include "qoUIMouseEvent.h"

namespace {

constexpr int kCursorSide = 64;

// The thumbnail a dragged key frame shows as the pointer: its frame's
// picture over white, a little see-through; plain white for a frame
// without a picture.
qo::Reference<qoUI::Image> cursorImage(ilVQMemoryImg* thumbnail)
{
    qo::Reference<ilVQMemoryImg> pixels(new ilVQMemoryImg(ilSize(kCursorSide, kCursorSide, 1, 4), ilUChar, ilInterleaved));
    // Sets all four bytes of each pixel to 255, opaque white, so a picture that does not fill the
    // card has white around it.
    std::memset(pixels->getData(), 255, size_t(kCursorSide) * kCursorSide * 4);
    qo::Reference<qoUI::Image> card = TpPaneResources::wrap(pixels.get());
    if (thumbnail) {
        qo::Reference<qoUI::Image> picture = TpPaneResources::wrap(thumbnail);
        qoUIImageUtil::drawImage(card.get(), picture.get(), 0, 0);
    }
    return TpPaneResources::wrap(ImageBlenderUtil::setOpacityTo(pixels.get(), 0.75f).get());
}

} // namespace

TpFrameThumbsBarLayout::TpFrameThumbsBarLayout(ITimelinePanelDelegate* delegate, TpHorizontalPanel* pane)
    : WindowLayout("frame.thumbs.bar.layout", kHorizontal), m_delegate(delegate), m_pane(pane)
{
    auto* background = new qoUI::WindowLayoutItemRep("bg");
    background->setColor(qoUI::Color::fromRGBA(219, 219, 219, 255).get());
    setItemRep(background);
}

TpFrameThumbsBarLayout::~TpFrameThumbsBarLayout() = default;

unsigned int TpFrameThumbsBarLayout::start() const
{
    return m_delegate ? m_delegate->getPlaybackStartFrame() : 1;
}

long long TpFrameThumbsBarLayout::frameCount() const
{
    if (!m_delegate)
        return 0;
    // Signed: the range setters let the end fall below the start.
    const long long count = (long long)m_delegate->getPlaybackEndFrame() - (long long)start() + 1;
    return count > 0 ? count : 0;
}

void TpFrameThumbsBarLayout::syncFramesLayout()
{
    const long long count = frameCount();
    // A strip 600 wide gives 30 frames 20 units each and shows them; 40 frames would get 15 and
    // show none. An empty range counts as width 0 and takes the same way out.
    const float x = count > 0 ? float(getFrame().width() / double(count)) : 0.0f;
    if (x < kMinItemWidth) {
        removeAllItems();
        m_items.clear();
        if (m_pane)
            m_pane->updateItem(this, true, false);
        return;
    }
    // The count fits an int here, since cells at least 20 wide bound it by the strip's width. The
    // delegate is known to be set too: without one the count is 0 and the method has returned.
    _createSubLayouts(int(count), x);
    // The cells are only marked here; the single pane update after the loop covers them all.
    for (long long i = 0; i < count; ++i)
        syncFrameData(start() + unsigned(i), false);
    if (m_pane)
        m_pane->updateItem(this, true, false);
    unsigned int key = 0;
    // 0 stands for no current key frame, and syncSelectedFrame reads it that way.
    m_lastKeyFrame = m_delegate->getCurrentKeyFrameIndex(key) ? key : 0;
    m_lastSelectedFrame = m_delegate->getSelectedFrame();
}

void TpFrameThumbsBarLayout::_createSubLayouts(int count, float itemWidth)
{
    removeAllItems();
    m_items.clear();
    m_items.reserve(size_t(count));
    const int height = int(getFrame().height());
    for (int i = 0; i < count; ++i) {
        qo::Reference<TpFrameThumbLayoutItem> cell(new TpFrameThumbLayoutItem(start() + unsigned(i), m_delegate));
        // Rounded ends, so that the widths fill the strip without gaps.
        cell->setSize(int((i + 1) * itemWidth + 0.5f) - int(i * itemWidth + 0.5f), height);
        cell->setAvgWidth(int(itemWidth));
        cell->setDropTarget(false, Timeline::DropOnto);
        // Drag mode reaches the cells only when they are made, which is why switching the preview
        // rebuilds the strip.
        cell->setDragMode(m_dropPreview);
        addItem(cell.get());
        m_items.push_back(cell);
    }
    // Both sides of the gap a key frame would be inserted into are marked.
    if (m_dropPreview && m_dropIndex >= 0 && m_dropIndex < count) {
        m_items[size_t(m_dropIndex)]->setDropTarget(true, m_dropMode);
        if (m_dropMode == Timeline::DropAfter && m_dropIndex + 1 < count)
            m_items[size_t(m_dropIndex) + 1]->setDropTarget(true, Timeline::DropBefore);
        if (m_dropMode == Timeline::DropBefore && m_dropIndex > 0)
            m_items[size_t(m_dropIndex) - 1]->setDropTarget(true, Timeline::DropAfter);
    }
    // Must follow the adding of all cells: hit-testing reads each cell's own frame to tell header
    // from thumbnail.
    calcAndUpdateLayoutItemPosition();
}

void TpFrameThumbsBarLayout::syncFrameData(unsigned int frame, bool redraw)
{
    // The lower bound is checked first, so the unsigned subtraction further down cannot wrap.
    if (m_items.empty() || frame < start() || (long long)frame - start() >= (long long)m_items.size())
        return;
    TpFrameThumbLayoutItem* cell = m_items[frame - start()].get();
    cell->syncContent();
    if (redraw && m_pane)
        m_pane->updateItem(cell, false, false);
}

void TpFrameThumbsBarLayout::syncSelectedFrame()
{
    if (!m_delegate)
        return;
    unsigned int key = 0;
    const unsigned int K = m_delegate->getCurrentKeyFrameIndex(key) ? key : 0;
    const unsigned int S = m_delegate->getSelectedFrame();
    const unsigned int K0 = m_lastKeyFrame, S0 = m_lastSelectedFrame;
    qo::vector<TpFrameThumbLayoutItem*> changed;
    for (const qo::Reference<TpFrameThumbLayoutItem>& cell : m_items) {
        const unsigned int f = cell->getFrameIndex();
        const bool selectionLook = cell->wasSelected() != (f == S);
        // When the key frame changes, both the old and the new band need drawing. From key 3 with
        // 5 selected to key 8 with 9 selected, this takes frames 3 to 6 and 8 to 10; the extra
        // frame at each end is the one whose left strip shows its neighbour's selection.
        const bool keyMoved = K != K0 && ((K0 != 0 && K0 <= f && f <= S0 + 1) || (K != 0 && K <= f && f <= S + 1));
        // With the same key frame the band may have grown or shrunk, so every later cell is taken,
        // to the end of the strip: for key 3 and an old selection of 5, all frames after 3.
        const bool bandMoved = K == K0 && K != 0 && f > std::min(K, S0);
        // The old and new selected cells and the ones just after them, whose left strip is blue or
        // grey by the selection.
        const bool besideSelection = f == S || f == S + 1 || f == S0 || f == S0 + 1;
        if (selectionLook || keyMoved || bandMoved || besideSelection) {
            cell->syncContent();
            changed.push_back(cell.get());
        }
    }
    m_lastKeyFrame = K;
    m_lastSelectedFrame = S;
    if (m_pane)
        for (TpFrameThumbLayoutItem* cell : changed)
            m_pane->updateItem(cell, false, false);
}

bool TpFrameThumbsBarLayout::onMouseEvent(qoUI::MouseEvent& event)
{
    // Held for the call: the state replaces itself while it runs.
    qo::Reference<DragState::State> current(state());
    return current->process(event, this);
}

int TpFrameThumbsBarLayout::_getHitItemIndex(const qoUI::MouseEvent& event, bool& inHeaderBar, bool checkVertical,
                                             float* position)
{
    const qoUI::Rectangle frame = getFrame();
    const qoLinear::Point2& at = event.getLocalXY();
    const double y = at.y - frame.y();
    if (checkVertical && (y < 0 || y > frame.height()))
        return -1;
    const long long count = frameCount();
    if (count == 0 || frame.width() <= 0)
        return -1;
    // Positions use the exact cell width, not the rounded one, so near a border the result can
    // differ from the drawn edge by a fraction of a unit.
    const float p = float(at.x / (frame.width() / double(count)));
    // Stored before the x check, so a drag beside the strip still learns how far out it is. The
    // earlier returns leave it untouched, and callers must initialise it.
    if (position)
        *position = p;
    if (at.x < 0 || at.x > frame.width())
        return -1;
    inHeaderBar = false;
    // At the strip's exact right edge the index equals the frame count, and a strip too narrow for
    // cells has an empty list; both end in -1 here.
    const int index = int(p);
    if (index < 0 || index >= int(m_items.size()))
        return -1;
    const qoUI::Rectangle cell = m_items[size_t(index)]->getFrame();
    // y grows upwards, so the header is the top 22 units: in a cell 87 high, anything above 65.
    inHeaderBar = y - cell.y() > cell.height() - kHeaderBarHeight;
    return index;
}

// ---- DragState::Context ----------------------------------------------------------

int TpFrameThumbsBarLayout::getHitItemIndex(const qoUI::MouseEvent& event, bool& inHeaderBar)
{
    return _getHitItemIndex(event, inHeaderBar, true, nullptr);
}

bool TpFrameThumbsBarLayout::isKeyFrame(int item)
{
    return m_delegate && item >= 0 && m_delegate->isKeyFrame(start() + unsigned(item));
}

int TpFrameThumbsBarLayout::getDropTarget(int dragItem, const qoUI::MouseEvent& event, Timeline::DropMode& mode)
{
    if (m_items.empty())
        return -1;
    bool inHeaderBar = false;
    float p = 0;
    // No vertical check, so a drag may wander above or below the strip and keep its target.
    const int hit = _getHitItemIndex(event, inHeaderBar, false, &p);
    // Over the dragged key frame, or within a quarter cell of it.
    if (!inHeaderBar && dragItem - 0.25f < p && p < dragItem + 1.25f)
        return -1;
    const int last = int(m_items.size()) - 1;
    int target;
    // Positions off the left end snap to the first cell's left edge, which gives DropBefore on a
    // key frame. On the right, with 9 the last cell, 12.4 becomes 9.99 and gives DropAfter.
    if (p < 0) {
        target = 0;
        p = 0;
    } else if (p > last) {
        target = last;
        if (p - last > 0.75f)
            p = last + 0.99f;
    } else {
        target = hit;
    }
    if (target < 0)
        return -1;
    mode = Timeline::DropOnto;
    // Only a key frame has insertion zones, a quarter cell at each side; at 5.1 the drop goes
    // before cell 5, at 5.5 onto it, at 5.9 after it. Other frames take the drop directly.
    if (isKeyFrame(target)) {
        const float r = p - target;
        if (r < 0.25f)
            mode = Timeline::DropBefore;
        else if (r > 0.75f)
            mode = Timeline::DropAfter;
    }
    return target;
}

void TpFrameThumbsBarLayout::dropItem(int from, int to, Timeline::DropMode mode)
{
    if (!m_delegate || from < 0 || to < 0)
        return;
    const unsigned int a = start() + unsigned(from);
    // After a cell is the same as before the next one, so the delegate needs only a frame and the
    // insert flag. With the start at 1, moving cell 2 after cell 5 asks for frame 3 to be inserted
    // at frame 7.
    const unsigned int b = start() + unsigned(to) + (mode == Timeline::DropAfter ? 1 : 0);
    const bool insert = mode != Timeline::DropOnto;
    if (m_delegate->canReorderKeyFrame(a, b, insert))
        m_delegate->onReorderKeyFrame(a, b, insert);
}

bool TpFrameThumbsBarLayout::canDropItem(int from, int to, Timeline::DropMode mode)
{
    if (!m_delegate || from < 0 || to < 0)
        return false;
    const int t = to + (mode == Timeline::DropAfter ? 1 : 0);
    // Dropping cell 4 after cell 3 comes out as its own place, so the pointer shows no refusal
    // there and the delegate is not asked.
    if (from == t)
        return true;
    return m_delegate->canReorderKeyFrame(start() + unsigned(from), start() + unsigned(t), mode != Timeline::DropOnto);
}

void TpFrameThumbsBarLayout::setCursorToThumbnail(int item)
{
    m_dragCursor = nullptr;
    qo::Reference<ilVQMemoryImg> thumbnail;
    if (m_delegate && item >= 0)
        thumbnail = m_delegate->getFrameThumbnail(start() + unsigned(item), kCursorSide, kCursorSide);
    // The hot spot is the middle of the picture itself, which sits in the card's corner and may be
    // smaller than 64 x 64: a 64 x 36 picture is held at 32, 18.
    const int w = thumbnail ? thumbnail->getWidth() : kCursorSide;
    const int h = thumbnail ? thumbnail->getHeight() : kCursorSide;
    m_dragCursor = new qoUI::Cursor(qoString::IString(L"timeline.drag.preview"), cursorImage(thumbnail.get()).get(),
                                    qoLinear::Tuple2(w / 2, h / 2));
    if (m_pane)
        m_pane->setCursor(m_dragCursor.get());
}

void TpFrameThumbsBarLayout::setPaneCursor(qoUI::Cursor::ECursorKind kind)
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    if (m_pane && factory)
        m_pane->setCursor(factory->createCursor(kind));
}

void TpFrameThumbsBarLayout::setCursorToHand()
{
    setPaneCursor(qoUI::Cursor::kPointHand);
}

void TpFrameThumbsBarLayout::clearCursor()
{
    // The pane gets the arrow before the strip lets go of its reference to the drag cursor.
    setPaneCursor(qoUI::Cursor::kArrow);
    m_dragCursor = nullptr;
}

void TpFrameThumbsBarLayout::setCursorToDont()
{
    setPaneCursor(qoUI::Cursor::kDont);
}

void TpFrameThumbsBarLayout::toggleDropAreaPreview(bool on)
{
    m_dropPreview = on;
    syncFramesLayout();
}

void TpFrameThumbsBarLayout::updateDropAreaPreview(int item, Timeline::DropMode mode)
{
    // An item of -1 matches no cell in the rebuild, so the marks disappear while there is no
    // target.
    m_dropIndex = item;
    m_dropMode = mode;
    syncFramesLayout();
}

void TpFrameThumbsBarLayout::setMouseCapture(bool on)
{
    if (!m_pane)
        return;
    if (on)
        m_pane->setMouseCapture(this);
    else
        m_pane->releaseMouseCapture();
}

void TpFrameThumbsBarLayout::clickItem(int item)
{
    if (m_delegate && item >= 0)
        m_delegate->onSelectFrame(start() + unsigned(item));
}

void TpFrameThumbsBarLayout::startScrub()
{
    if (m_delegate)
        m_delegate->startScrub();
}

void TpFrameThumbsBarLayout::scrubToItem(int item)
{
    // Scrubbing selects a frame just as a click does, once for each event that has a target, even
    // if the cell is unchanged.
    clickItem(item);
}

void TpFrameThumbsBarLayout::endScrub()
{
    if (m_delegate)
        m_delegate->endScrub();
}
