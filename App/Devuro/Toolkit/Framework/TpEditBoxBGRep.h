#pragma once

#include "TpPaneGenericItemRep.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

namespace qoUI {
class Window;
}

// The frame of a number box: the idle and the typing frame images stretched
// by nine-slice to the item's size in pixels, set a little inside the item.
// Normal and over show the idle frame, pressed the typing one.  A plain rep
// (a box without a native edit box) and a rep given image names build no
// frames.
class TpEditBoxBGRep : public TpPaneGenericItemRep
{
public:
    // The window converts points to pixels; not owned.
    TpEditBoxBGRep(qoUI::Window* pane, bool plain);
    ~TpEditBoxBGRep() override;

    // Also drops the loaded frame images, to load them again in the
    // density of the next update.
    void reset() override;
    void update(const qoUI::WindowLayoutItem* item) override;

    void setPlain(bool plain) { m_plain = plain; }
    bool isPlain() const { return m_plain; }

    static const char* const kIdleFrame;
    static const char* const kActiveFrame;

private:
    bool hasImageNames() const;
    qo::Reference<qoUI::Image> frame(qo::Reference<ilVQMemoryImg>& source, const char* name, int width, int height);

    qoUI::Window* m_pane; // not owned
    qo::Reference<ilVQMemoryImg> m_idleSource;
    qo::Reference<ilVQMemoryImg> m_activeSource;
    bool m_plain;
};
