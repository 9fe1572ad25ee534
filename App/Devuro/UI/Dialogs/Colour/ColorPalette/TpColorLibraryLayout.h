#pragma once

#include <array>

#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"
#include "qoVector.h"

class ilVQMemoryImg;
class TpColorChipItem;
class TpPane;

namespace qoUI {
class Cursor;
class Image;
} // namespace qoUI

// One colour library cell of the palette pane: nine preset chips in three
// rows of three (1 to 3 at the top) and above them the wide current chip.
// Clicking a preset chip, and dragging the current chip onto one, are told
// as chip numbers; the controller changes the presets and sends back the
// chips' pictures.
class TpColorLibraryLayout : public qoUI::WindowLayout
{
public:
    struct PixelSize
    {
        int width = 0, height = 0;
    };
    // The pictures' sizes in pixels, doubled on a high-resolution canvas.
    static PixelSize colorChipSize();
    static PixelSize activeColorChipSize();

    // Without a pane nothing is redrawn and no cursor set.
    TpColorLibraryLayout(const qoString::IString& name, TpPane* pane, bool chipShadow);
    ~TpColorLibraryLayout() override;

    // Chip i takes images[i]; nothing is redrawn.
    void setChipsImage(const qo::vector<qo::Reference<ilVQMemoryImg>>& images);
    // The chip takes the image and is redrawn.
    void setChipImage(int chip, const qo::Reference<ilVQMemoryImg>& image);
    // The picture the pointer carries while the current chip is dragged.
    void updateCursor(const qo::Reference<ilVQMemoryImg>& image) { m_cursorImage = image; }
    qo::Reference<qoUI::Image> getAddChipCursorImage() const;
    // Every rep loads its pictures again (after a change of resolution).
    void resetReps();

    TpColorChipItem* chipItem(int chip) const { return m_chips[size_t(chip)].get(); }
    // The chip under a drag from the current chip; -1 for none.
    int highlightedChip() const;

    bool onMouseEvent(qoUI::MouseEvent& event) override;

    // The current chip dropped on a preset chip.
    qoRTB::SignalArg<int> saveChip;
    // A preset chip pressed and released.
    qoRTB::SignalArg<int> chipClicked;
    // The current chip pressed: the drag picture is wanted.
    qoRTB::SignalArg<int> chipPressed;

private:
    void init();
    void redraw(qoUI::WindowLayoutItem* item);
    void unhighlight();
    void press(TpColorChipItem& chip);
    void drag(TpColorChipItem& chip);
    bool release(TpColorChipItem& chip);

    TpPane* m_pane;
    qo::Reference<qoUI::Cursor> m_cursor;
    qo::Reference<ilVQMemoryImg> m_cursorImage;
    qo::Reference<qoUI::WindowLayout> m_chipArea;
    std::array<qo::Reference<qoUI::WindowLayout>, 3> m_rows;
    std::array<qo::Reference<TpColorChipItem>, 10> m_chips;
    TpColorChipItem* m_highlighted = nullptr;
    int m_pressedChip = -1;
    int m_releasedChip = -1;
    bool m_chipShadow;
};
