#pragma once

#include <functional>

#include "TpPuck.h"
#include "qoReference.h"

class ilVQMemoryImg;

// The pucks of the editing tools.  Both have an inner disc that scales, a
// middle ring, an outer ring that moves and the close tab that ends the
// edit.  The owner, which keeps the pen's over-the-tool-ring state, is asked
// through the query it gives; without one the pen is never over the ring.

// Over a layer or a floating selection under transformation: the middle
// ring turns, except its top sector (more than 44 and less than 136
// degrees), which scales along one axis.
class TpTransformPuck : public TpPuck
{
public:
    static constexpr int kScaleArea = 1;
    static constexpr int kRotateArea = 2;
    static constexpr int kMoveArea = 3;
    static constexpr int kOneAxisScaleArea = 4;
    static const int kRingRadii[3];
    static const CloseTab kCloseTab;

    explicit TpTransformPuck(std::function<bool()> cursorInZavedu = {});
    ~TpTransformPuck() override;

    void draw(int area) override;
    void updateCurrentState() override;
    bool isCursorInZavedu() const override { return m_cursorInZavedu && m_cursorInZavedu(); }
    ilVQMemoryImg* getPopImage() override;
    void resetImages() override;

private:
    void loadImages();

    std::function<bool()> m_cursorInZavedu;
    qo::Reference<ilVQMemoryImg> m_close, m_move, m_outline, m_scale, m_rotate, m_oneAxisScale;
};

// Over a plain selection: the middle ring is split into four sides, each
// resizing that side of the selection; area 2 is never reported.
class TpSelectionPuck : public TpPuck
{
public:
    static constexpr int kScaleArea = 1;
    static constexpr int kMoveArea = 3;
    static constexpr int kResizeTopArea = 4;
    static constexpr int kResizeRightArea = 5;
    static constexpr int kResizeBottomArea = 6;
    static constexpr int kResizeLeftArea = 7;
    static const int kRingRadii[3];
    static const CloseTab kCloseTab;

    explicit TpSelectionPuck(std::function<bool()> cursorInZavedu = {});
    ~TpSelectionPuck() override;

    void draw(int area) override;
    void updateCurrentState() override;
    bool isCursorInZavedu() const override { return m_cursorInZavedu && m_cursorInZavedu(); }
    ilVQMemoryImg* getPopImage() override;
    void resetImages() override;

private:
    void loadImages();

    std::function<bool()> m_cursorInZavedu;
    qo::Reference<ilVQMemoryImg> m_close, m_move, m_outline, m_scale, m_resizeLeft, m_resizeRight, m_resizeTop,
        m_resizeBottom;
};
