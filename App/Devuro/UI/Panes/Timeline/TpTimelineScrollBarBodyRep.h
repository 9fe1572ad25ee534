#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"
#include "qoUIWindowLayoutItemRep.h"

// The body of the range bar's thumb: its picture tiled over the item, the
// first frame's number at its left and the last frame's at its right, in
// white.  Drawn again only when its size or a number changed.
class TpTimelineScrollBarBodyRep : public qoUI::WindowLayoutItemRep
{
public:
    TpTimelineScrollBarBodyRep();
    ~TpTimelineScrollBarBodyRep() override;

    void setStartNumber(int number);
    void setEndNumber(int number);
    int startNumber() const { return m_start; }
    int endNumber() const { return m_end; }

    WindowLayoutItemRep* setState(EState state) override;
    void update(const qoUI::WindowLayoutItem* item) override;

private:
    int m_start = 1;
    int m_end = 2;
    qo::Reference<ilVQMemoryImg> m_body;
    qo::Reference<ilVQMemoryImg> m_pressedBody;
};
