/*
 * Builds the frame pictures behind a number box to fit its size. An update with no picture cached
 * for the normal state measures the item in pixels, loads the two source images if needed,
 * stretches them and hands the results to the base class, which then does its own update. The
 * loaded sources stay in members until a reset, so a rebuild in between does not load them again.
 */
#include "TpEditBoxBGRep.h"

#include "NineGrid.h"
#include "TpPaneResources.h"
#include "qoUIImageUtil.h"
#include "qoUIWindow.h"
#include "qoUIWindowLayoutItem.h"

namespace {

// In points: the frame images' slice insets, and how far the frame sits
// inside the item across and up.
const int kSliceInset = 5;
// A field of 60 by 20 points gets a frame of 56 by 18; at two pixels to the point that is 112 by
// 36 within 120 by 40.
const int kInsetX = 2;
const int kInsetY = 1;

} // namespace

const char* const TpEditBoxBGRep::kIdleFrame = "InputBox_normal.png";
const char* const TpEditBoxBGRep::kActiveFrame = "InputBox_active.png";

TpEditBoxBGRep::TpEditBoxBGRep(qoUI::Window* pane, bool plain)
    : TpPaneGenericItemRep("EditBox.TextBackground.Rep"), m_pane(pane), m_plain(plain)
{
}

TpEditBoxBGRep::~TpEditBoxBGRep() = default;

void TpEditBoxBGRep::reset()
{
    TpPaneGenericItemRep::reset();
    m_idleSource = nullptr;
    m_activeSource = nullptr;
}

bool TpEditBoxBGRep::hasImageNames() const
{
    // A single name given for any state is enough to keep the built frames away.
    for (EState s : {kNormal, kOver, kPressed, kDisabled})
        if (!imageName(s).isEmpty())
            return true;
    return false;
}

// The source is a reference to one of the two members, so the image loaded here is kept for the
// next call. Returns null if the image cannot be loaded, if the insets leave no room, or if a
// picture cannot be made.
qo::Reference<qoUI::Image> TpEditBoxBGRep::frame(qo::Reference<ilVQMemoryImg>& source, const char* name, int width,
                                                 int height)
{
    auto pixels = [this](int points) { return m_pane ? m_pane->toPixelSize(points) : points; };
    if (!source)
        source = TpPaneResources::loadMemImage(qoString::IString(name, qoString::UTF8));
    if (!source)
        return nullptr;
    const int insetX = pixels(kInsetX), insetY = pixels(kInsetY);
    unsigned caps[2] = {unsigned(pixels(kSliceInset)), unsigned(pixels(kSliceInset))};
    unsigned rows[2] = {caps[0], caps[1]};
    if (width - 2 * insetX <= 0 || height - 2 * insetY <= 0)
        return nullptr;
    // The slice call takes the height before the width.
    qo::Reference<ilVQMemoryImg> stretched =
        NineGrid::sliceImage(source.get(), caps, rows, unsigned(height - 2 * insetY), unsigned(width - 2 * insetX));
    // The picture has the full size of the item and the frame is drawn into it at the insets,
    // which leaves the margin around it undrawn.
    qo::Reference<qoUI::Image> whole = qoUIImageUtil::create(width, height);
    if (!stretched || !whole)
        return nullptr;
    qo::Reference<qoUI::Image> part = TpPaneResources::wrap(stretched.get());
    qoUIImageUtil::drawImage(whole.get(), part.get(), insetX, insetY);
    return whole;
}

void TpEditBoxBGRep::update(const qoUI::WindowLayoutItem* item)
{
    if (item && !m_plain && !hasImageNames() && !cachedImage(kNormal)) {
        const qoUI::Rectangle f = item->getFrame();
        const int width = m_pane ? m_pane->toPixelSize(int(f.width())) : int(f.width());
        const int height = m_pane ? m_pane->toPixelSize(int(f.height())) : int(f.height());
        // Stands before the two frame calls so that it is in force while they load their images.
        TpHDModeScope density(m_pane ? m_pane->scaleFactor() : 1.0f);
        qo::Reference<qoUI::Image> idle = frame(m_idleSource, kIdleFrame, width, height);
        qo::Reference<qoUI::Image> active = frame(m_activeSource, kActiveFrame, width, height);
        setImages(idle.get(), idle.get(), active.get(), nullptr);
    }
    TpPaneGenericItemRep::update(item);
}
