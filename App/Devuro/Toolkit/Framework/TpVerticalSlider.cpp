#include "TpVerticalSlider.h"

#include <algorithm>

#include "ImageBlender.h"
#include "ImageBlenderUtil.h"
#include "TpPane.h"
#include "TpPaneResources.h"
#include "qoUIImage.h"
#include "qoUIImageUtil.h"

TpVerticalSlider::TpVerticalSlider(const qoString::IString& name, TpPane* pane)
    : Slider(qoString::CString(name.asUTF8(nullptr)), kVertical), m_pane(pane)
{
}

TpVerticalSlider::~TpVerticalSlider() = default;

float TpVerticalSlider::scaleFactor() const
{
    return m_pane ? m_pane->scaleFactor() : 1.0f;
}

void TpVerticalSlider::setLineStyle(const qoString::IString& lineImage, const qoString::IString& fillImage,
                                    int width, int height)
{
    {
        TpHDModeScope density(scaleFactor());
        m_fillImage = TpPaneResources::loadMemImage(fillImage);
        m_lineImage = TpPaneResources::loadMemImage(lineImage);
    }
    setLineImage(TpPaneResources::wrap(m_lineImage.get()).get());
    m_lineWidth = width;
    m_lineHeight = height;
    line()->setSize(width, height);
}

void TpVerticalSlider::setMarkStyle(const qoString::IString& image, int width, int height)
{
    qo::Reference<ilVQMemoryImg> loaded;
    {
        TpHDModeScope density(scaleFactor());
        loaded = TpPaneResources::loadMemImage(image);
    }
    qo::Reference<qoUI::Image> shown = TpPaneResources::wrap(loaded.get());
    qo::Reference<qoUI::Image> faded;
    if (loaded)
        faded = TpPaneResources::wrap(ImageBlenderUtil::setOpacityTo(loaded.get(), 0.5f).get());
    setMarkImages(shown.get(), shown.get(), shown.get(), faded.get());
    m_markWidth = width;
    m_markHeight = height;
    mark()->setSize(width, height);
}

void TpVerticalSlider::doAutoFit()
{
    setDirty(true);
    line()->setMargin(0, 0, 0, 0);
    line()->setSize(m_lineWidth, m_lineHeight);
    mark()->setSize(m_markWidth, m_markHeight);
    update();
}

void TpVerticalSlider::update()
{
    Slider::update();
    updateLineState();
}

void TpVerticalSlider::updateLineState()
{
    if (!m_lineImage)
        return;
    // Rows of the pane's density: the images were loaded in it.
    const int scale = std::max(1, int(scaleFactor() + 0.5f));
    qo::Reference<ilVQMemoryImg> track = m_lineImage->Replicate();
    if (!track)
        return;
    const int rows = std::min(getMarkMargin() * scale, track->getHeight());
    if (m_fillImage && rows > 0) {
        qo::Reference<ImageBlender> blender(new ImageBlender(track.get()));
        blender->SetBlendFunc(ImageBlender::kOver);
        qoUIImageUtil::drawImage(blender.get(), m_fillImage.get(), 0, 0,
                                 qoUI::Rectangle(0, 0, track->getWidth(), rows));
    }
    setLineImage(TpPaneResources::wrap(track.get()).get());
}

bool TpVerticalSlider::onMouseEvent(qoUI::MouseEvent& event)
{
    const bool used = Slider::onMouseEvent(event);
    if (used && m_pane)
        m_pane->updateItem(this, true, false);
    return used;
}
