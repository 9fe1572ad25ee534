/*
 * Renders into one picture, made at the first call and reused, with the line running edge to edge:
 * 58 pixels at factor 2.
 */
#include "TpColorManipulatorConnectLine.h"

#include "TpFillLinePicture.h"
#include "TpGuideOutline.h"

void TpColorManipulatorConnectLine::render()
{
    const int side = kSide * TpGuideOutline::resolutionFactor();
    if (!m_image)
        m_image = TpGuideOutline::newPicture(side, side);
    const float middle = float(side) * 0.5f;
    TpFillLinePicture::draw(m_image.get(), {middle, 0.0f}, {middle, float(side)}, TpFillLinePicture::dottedLine());
}
