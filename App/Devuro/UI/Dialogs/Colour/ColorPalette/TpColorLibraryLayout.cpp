/*
 * Lays out one library cell and turns mouse events into chip numbers. A gesture starts in press,
 * passes through drag and ends in release, with m_pressedChip telling its kind: -1 for none, 0 for
 * dragging the current chip, 1 to 9 for a click on a preset. The layout changes no colours itself;
 * it sends signals, and new pictures come in through setChipImage, setChipsImage and updateCursor.
 */
#include "TpColorLibraryLayout.h"

#include <string>

#include "TpColorChipItem.h"
#include "TpColorChipItemRep.h"
#include "TpPaletteImages.h"
#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneUtil.h"
#include "ilVQMemoryImg.h"
#include "qoUICursor.h"
#include "qoUIFactory.h"
#include "qoUIImage.h"
#include "qoUIMouseEvent.h"

namespace {

// Layout units, multiplied by the canvas factor for the pictures: at factor 2 the current chip's
// picture is 210 by 56 pixels while its place stays 105 by 28.
constexpr int kChip = 35, kCurrentWidth = 105, kCurrentHeight = 28;
// About the middle of a 35-unit chip, so the dragged picture is centred on the pointer.
const qoLinear::Tuple2 kDragHotSpot(18, 18);

qoString::CString named(const std::string& text)
{
    return qoString::CString(text.c_str());
}

} // namespace

TpColorLibraryLayout::PixelSize TpColorLibraryLayout::colorChipSize()
{
    const int f = TpPaletteImages::hdFactor();
    return {kChip * f, kChip * f};
}

TpColorLibraryLayout::PixelSize TpColorLibraryLayout::activeColorChipSize()
{
    const int f = TpPaletteImages::hdFactor();
    return {kCurrentWidth * f, kCurrentHeight * f};
}

TpColorLibraryLayout::TpColorLibraryLayout(const qoString::IString& name, TpPane* pane, bool chipShadow)
    : qoUI::WindowLayout(qoString::CString(name.asUTF8()), kVertical), m_pane(pane), m_chipShadow(chipShadow)
{
    init();
}

TpColorLibraryLayout::~TpColorLibraryLayout() = default;

void TpColorLibraryLayout::init()
{
    const qoString::IString frame(L"color_palette_colors_bkg.png");
    setItemRep(new TpPaneGenericItemRep("ColorLib.Layout.Rep", frame, frame, frame, frame));

    m_chipArea = new qoUI::WindowLayout("ColorLib.ColorSetChips.Layout", kHorizontal);
    m_chipArea->setSize(3 * kChip, 3 * kChip)->setPos(7, 8);
    addItem(m_chipArea.get());
    // Made bottom row first: row r, r = 2, 1, 0, holds chips 3r + 1 to 3r + 3.
    for (int r = 2, y = 0; r >= 0; --r, y += kChip) {
        qo::Reference<qoUI::WindowLayout>& row = m_rows[size_t(r)];
        row = new qoUI::WindowLayout(named("ColorLib.ColorRow" + std::to_string(r) + ".Layout"), kHorizontal);
        // y grows upwards here: row 2 with chips 7 to 9 sits at 0 and row 0 with chips 1 to 3 at
        // 70, just below the current chip, which is placed at 116.
        row->setSize(3 * kChip, kChip)->setPos(0, y);
        m_chipArea->addItem(row.get());
        for (int i = 0; i < 3; ++i) {
            const int n = 3 * r + 1 + i;
            qo::Reference<TpColorChipItem>& chip = m_chips[size_t(n)];
            chip = new TpColorChipItem(named("ColorLib.ColorChip" + std::to_string(n) + ".Layout"), n);
            chip->setSize(kChip, kChip)->setPos(i * kChip, 0);
            chip->setImages(L"colorChip_bkg_transparent.png", L"colorChip_normal_highlight.png",
                            L"colorChip_normal_mask.png", m_chipShadow ? L"colorChip_normal_shadow.png" : L"");
            row->addItem(chip.get());
        }
    }
    m_chips[0] = new TpColorChipItem("ColorLib.CurrentColorChip.Layout", 0);
    m_chips[0]->setSize(kCurrentWidth, kCurrentHeight)->setPos(7, 116);
    m_chips[0]->setImages(L"colorChip_active_bkg_transparent.png", L"colorChip_active_highlight.png",
                          L"colorChip_active_mask.png", L"colorChip_active_shadow.png");
    addItem(m_chips[0].get());
}

void TpColorLibraryLayout::setChipsImage(const qo::vector<qo::Reference<ilVQMemoryImg>>& images)
{
    // A shorter list leaves the remaining chips as they are, and surplus images are ignored.
    for (int i = 0; i < images.size() && i < int(m_chips.size()); ++i)
        m_chips[size_t(i)]->setChipImage(images[i]);
}

void TpColorLibraryLayout::setChipImage(int chip, const qo::Reference<ilVQMemoryImg>& image)
{
    if (chip < 0 || chip >= int(m_chips.size()))
        return;
    m_chips[size_t(chip)]->setChipImage(image);
    redraw(m_chips[size_t(chip)].get());
}

qo::Reference<qoUI::Image> TpColorLibraryLayout::getAddChipCursorImage() const
{
    // Empty until updateCursor has been given a picture; a press then sets no cursor.
    if (!m_cursorImage)
        return nullptr;
    return new qoUI::Image(m_cursorImage.get(), m_pane ? m_pane->scaleFactor() : 1);
}

void TpColorLibraryLayout::resetReps()
{
    if (qoUI::WindowLayoutItemRep* rep = itemRep())
        rep->reset();
    for (const qo::Reference<TpColorChipItem>& chip : m_chips)
        chip->rep()->reset();
}

int TpColorLibraryLayout::highlightedChip() const
{
    return m_highlighted ? m_highlighted->chip() : -1;
}

void TpColorLibraryLayout::redraw(qoUI::WindowLayoutItem* item)
{
    if (m_pane)
        m_pane->updateItem(item, false, false);
}

void TpColorLibraryLayout::unhighlight()
{
    if (!m_highlighted)
        return;
    // The state goes back to normal before the redraw, which would otherwise paint the pressed
    // picture again.
    m_highlighted->setHightLight(false);
    redraw(m_highlighted);
    m_highlighted = nullptr;
}

bool TpColorLibraryLayout::onMouseEvent(qoUI::MouseEvent& event)
{
    if (!isVisible())
        return false;
    // A hit may be a row or the frame instead of a chip, and the cast leaves those out.
    auto* chip = dynamic_cast<TpColorChipItem*>(hitMe(event));
    if (!chip) {
        // The pressed chip is kept, so a drag that leaves the chips goes on when it comes back to
        // one.
        unhighlight();
        return false;
    }
    if (event.newButton() == qoUI::MouseEvent::kLeftButton && event.isInitialPress()) {
        press(*chip);
        return true;
    }
    if (event.isButtonDown() && !event.isInitialPress() && !event.isFinalRelease()) {
        drag(*chip);
        return true;
    }
    // What passes this point is a plain move without a button, which sets the hand over the
    // current chip.
    if (event.isButtonRelease())
        return release(*chip);
    if (chip->chip() == 0 && m_pane)
        if (qoUI::Factory* factory = qoUI::Factory::getInstance())
            m_pane->setCursor(factory->createCursor(qoUI::Cursor::kPointHand));
    return true;
}

void TpColorLibraryLayout::press(TpColorChipItem& chip)
{
    m_pressedChip = chip.chip();
    // A preset chip does nothing until it is released.
    if (m_pressedChip != 0)
        return;
    // Sent before the picture is read: a listener answers by calling updateCursor, and the next
    // line uses the result.
    chipPressed.send(0);
    const qo::Reference<qoUI::Image> image = getAddChipCursorImage();
    if (!image || !m_pane)
        return;
    qoUI::Rectangle region;
    const bool placed = TpPaneUtil::itemRegion(m_pane, this, region);
    const qoLinear::Tuple2 hotSpot = placed ? kDragHotSpot : qoLinear::Tuple2(0, 0);
    // Kept as a member so that release can tell this cursor from one set by somebody else.
    m_cursor = new qoUI::Cursor(L"ColorPalettePane.Preview", image.get(), hotSpot);
    m_pane->setCursor(m_cursor.get());
}

void TpColorLibraryLayout::drag(TpColorChipItem& chip)
{
    m_releasedChip = chip.chip();
    if (m_pressedChip != 0)
        return;
    if (m_highlighted && m_highlighted != &chip)
        unhighlight();
    // The current chip is not highlighted, since dropping it on itself saves nothing.
    if (chip.chip() != 0 && m_highlighted != &chip) {
        chip.setHightLight(true);
        m_highlighted = &chip;
        redraw(&chip);
    }
}

bool TpColorLibraryLayout::release(TpColorChipItem& chip)
{
    m_releasedChip = chip.chip();
    // A release without a press on a chip, for example one begun elsewhere, is not this layout's.
    if (m_pressedChip == -1)
        return false;
    if (m_pressedChip != 0) {
        // Pressing chip 4 and releasing on chip 5 sends nothing.
        if (m_releasedChip == m_pressedChip)
            chipClicked.send(m_releasedChip);
    } else {
        unhighlight();
        // The drag picture goes with the drag.
        if (m_pane && m_cursor && m_pane->cursor() == m_cursor.get())
            m_pane->setCursor(nullptr);
        if (m_releasedChip != 0)
            saveChip.send(m_releasedChip);
    }
    // Cleared after the signals, so the next release needs a press of its own.
    m_pressedChip = m_releasedChip = -1;
    return true;
}
