/*
 * Answers a cell's questions about its frame by asking the delegate afresh each time, so the cell
 * holds no copy of the key-frame or selection state that could go stale. Without a delegate those
 * answers are false and the thumbnail is null. Drawing is left to the rep the constructor
 * installs, and the cast in rep relies on no other kind being set.
 */
#include "TpFrameThumbLayoutItem.h"

#include <string>

#include "ITimelinePanelDelegate.h"
#include "TpFrameThumbLayoutItemRep.h"

TpFrameThumbLayoutItem::TpFrameThumbLayoutItem(unsigned int frame, ITimelinePanelDelegate* delegate)
    : WindowLayout(qoString::CString((std::to_string(frame) + "f").c_str()), kHorizontal), m_frame(frame),
      m_delegate(delegate)
{
    setItemRep(new TpFrameThumbLayoutItemRep());
}

TpFrameThumbLayoutItem::~TpFrameThumbLayoutItem() = default;

TpFrameThumbLayoutItemRep* TpFrameThumbLayoutItem::rep() const
{
    return static_cast<TpFrameThumbLayoutItemRep*>(itemRep());
}

bool TpFrameThumbLayoutItem::isKeyFrame() const
{
    return m_delegate && m_delegate->isKeyFrame(m_frame);
}

bool TpFrameThumbLayoutItem::isSelected() const
{
    return m_delegate && m_delegate->getSelectedFrame() == m_frame;
}

bool TpFrameThumbLayoutItem::isPrevFrameSelected() const
{
    // One is added to the selection, not taken from the frame, so that frame 0 cannot wrap round.
    return m_delegate && m_delegate->getSelectedFrame() + 1 == m_frame;
}

bool TpFrameThumbLayoutItem::isCurrentKeyFrame() const
{
    unsigned int key = 0;
    return m_delegate && m_delegate->getCurrentKeyFrameIndex(key) && key == m_frame;
}

bool TpFrameThumbLayoutItem::isExpandedFrame() const
{
    // With the current key frame at 5 and frame 8 selected, frames 6, 7 and 8 are expanded, less
    // those that are key frames themselves.
    unsigned int key = 0;
    return m_delegate && !isKeyFrame() && m_delegate->getCurrentKeyFrameIndex(key) && key < m_frame &&
           m_frame <= m_delegate->getSelectedFrame();
}

qo::Reference<ilVQMemoryImg> TpFrameThumbLayoutItem::getFrameThumbnail(int width, int height) const
{
    if (!m_delegate || width <= 0 || height <= 0)
        return nullptr;
    return m_delegate->getFrameThumbnail(m_frame, width, height);
}

void TpFrameThumbLayoutItem::setDropTarget(bool target, Timeline::DropMode mode)
{
    m_dropTarget = target;
    m_dropMode = mode;
}

bool TpFrameThumbLayoutItem::isDropTarget(Timeline::DropMode& mode) const
{
    // Written whatever the result, so the mode counts only when true is returned.
    mode = m_dropMode;
    return m_dropTarget;
}

void TpFrameThumbLayoutItem::syncContent()
{
    rep()->setNeedsUpdate();
}

bool TpFrameThumbLayoutItem::wasSelected() const
{
    return rep()->wasSelected();
}
