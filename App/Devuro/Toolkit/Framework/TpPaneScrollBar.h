#pragma once

#include "qoIString.h"
#include "qoUIScrollBar.h"

// The toolkit's scroll bar dressed with the panes' images: each part gets a
// named-image rep (the slider's middle tiled), and a vertical bar may have a
// tiled background of its own.  Its images load in the density of its
// window's scale.
class TpPaneScrollBar : public qoUI::ScrollBar
{
public:
    // Placement 1 is vertical, any other horizontal.
    TpPaneScrollBar(qoUI::Window* window, const qoString::CString& name, EPlacementKind placement);
    ~TpPaneScrollBar() override;

    // The background of a vertical bar, used only when all four names are
    // given; set before the bar's first update.
    void setBackgroundImages(const qoString::IString& normal, const qoString::IString& over,
                             const qoString::IString& pressed, const qoString::IString& disabled);
    // Gives every part its rep, or replaces the images of a rep it has.
    void initReps() override;
    bool onUpdate(qoUI::WindowUpdateContext* ctx) override;

private:
    qoString::IString m_background[4];
};
