#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUISlider.h"

class TpPane;

// The panes' vertical slider: a track image and a thumb image, and a filled
// image over the track from its lower end up to the thumb, which follows the
// thumb at every update.  Its images load in the density of its pane; the
// owner sets both styles before the first update.  It redraws itself after
// every pointer event it takes.
class TpVerticalSlider : public qoUI::Slider
{
public:
    // The pane is not owned.
    TpVerticalSlider(const qoString::IString& name, TpPane* pane);
    ~TpVerticalSlider() override;

    // The track and its fill, and the track's size in points.
    void setLineStyle(const qoString::IString& lineImage, const qoString::IString& fillImage, int width,
                      int height);
    // The thumb's image, and its size in points; disabled, it shows at half
    // opacity.
    void setMarkStyle(const qoString::IString& image, int width, int height);
    // The track rebuilt with the fill up to the thumb.
    void updateLineState();

    void doAutoFit() override;
    void update() override;
    bool onMouseEvent(qoUI::MouseEvent& event) override;

private:
    float scaleFactor() const;

    TpPane* m_pane; // not owned
    qo::Reference<ilVQMemoryImg> m_lineImage;
    qo::Reference<ilVQMemoryImg> m_fillImage;
    int m_markWidth = 0;
    int m_markHeight = 0;
    int m_lineWidth = 0;
    int m_lineHeight = 0;
};
