/*
 * Turns pen events into colour samples and drives the magnifier that previews them. Press and drag
 * round the pen's point, remember it in m_lastPosition and pass it to sampleAt, which has
 * pickColor read the image and keeps the result in m_hasColor and m_sampledColor for the release
 * or finishPick to hand to the tool. While the magnifier is shown, pickColor also cuts out the
 * area around the pixel, enlarges it and gives it to the picker window. The blank cursor is an
 * application-wide override, so m_cursorHidden pairs one restore with one override.
 */
#include "TpMacEyeDropper.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "TpEyeDropperTool.h"
#include "TpPenEvent.h"
#include "TpQColorPickerWidget.h"
#include "TpQMagnifierBitmap.h"
#include "TpRazereVivaController.h"
#include "TpToolClock.h"
#include "ilPixel.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A tablet pen held this long (seconds) shows the magnifier at its next drag.
constexpr double kTabletMagnifierDelay = 0.2;
constexpr double kMagnifierRadius = 60.0;

float rounded(float v) { return std::trunc(v + 0.5f); }

// Components this near 0 or 1 are exactly that.
float component(unsigned char byte)
{
    // Neighbouring byte values lie about 0.0039 apart, so only 0 and 255 fall within these limits;
    // 128 gives about 0.502.
    const float v = float(byte) / 255.0f;
    return v < 0.0001f ? 0.0f : v > 0.9999f ? 1.0f : v;
}

} // namespace

TpMacEyeDropper::TpMacEyeDropper(TpEyeDropperTool* tool) : TpEyeDropper(tool) {}

TpMacEyeDropper::~TpMacEyeDropper()
{
    if (m_pickerWidget)
        m_pickerWidget->hide();
    // The override would otherwise outlive the picker and leave the whole application without a
    // cursor.
    showCursor();
}

void TpMacEyeDropper::install()
{
    TpEyeDropper::installCreator(
        [](TpEyeDropperTool* tool) -> std::unique_ptr<TpEyeDropper> { return std::make_unique<TpMacEyeDropper>(tool); });
}

void TpMacEyeDropper::finishPick()
{
    hideMagnifier();
    m_tool->finishPick(m_hasColor, m_sampledColor);
}

void TpMacEyeDropper::cancelPick()
{
    hideMagnifier();
    // Passes false even when the last sample hit the image, where finishPick passes m_hasColor.
    m_tool->finishPick(false, m_sampledColor);
}

void TpMacEyeDropper::OnPenMoveInAir(const TpPenEvent& event)
{
    if (m_pickerWidget)
        m_pickerWidget->moveSelf();
    // Hovering takes no sample, but showMagnifier samples at this point if it is called next.
    m_lastPosition[0] = rounded(event.m_x);
    m_lastPosition[1] = rounded(event.m_y);
}

void TpMacEyeDropper::OnPenDown(const TpPenEvent& event)
{
    if (event.m_deviceType == TpPenEvent::kInputStylus)
        m_penDownTime = TpToolClock::theOne().seconds();
    else
        delayShowMagnifier();
    m_lastPosition[0] = rounded(event.m_x);
    m_lastPosition[1] = rounded(event.m_y);
    sampleAt(m_lastPosition[0], m_lastPosition[1]);
}

void TpMacEyeDropper::OnPenDrag(const TpPenEvent& event)
{
    if (m_pickerWidget)
        m_pickerWidget->moveSelf();
    if (event.m_deviceType == TpPenEvent::kInputStylus && m_penDownTime >= 0 &&
        TpToolClock::theOne().seconds() - m_penDownTime >= kTabletMagnifierDelay) {
        // -1 means that no press is waiting for the magnifier, so later drags of the same press do
        // not ask for it again.
        m_penDownTime = -1;
        showMagnifier();
    }
    const float x = rounded(event.m_x), y = rounded(event.m_y);
    // Both points are rounded, so this skips a pen that is still on the same whole point. The
    // magnifier check comes first because a pen held still must be able to bring it up.
    if (std::fabs(x - m_lastPosition[0]) < 1 && std::fabs(y - m_lastPosition[1]) < 1)
        return;
    m_lastPosition[0] = x;
    m_lastPosition[1] = y;
    sampleAt(x, y);
}

void TpMacEyeDropper::OnPenUp(const TpPenEvent&)
{
    hideMagnifier();
    m_tool->onPickedColor(m_hasColor, m_sampledColor);
}

void TpMacEyeDropper::sampleAt(float x, float y)
{
    PaintColor colour;
    // A miss clears the flag but keeps the last colour, and announces no change.
    m_hasColor = pickColor(colour, x, y);
    if (!m_hasColor)
        return;
    m_sampledColor = colour;
    onColorChanged(colour);
}

bool TpMacEyeDropper::pickColor(PaintColor& colour, float x, float y)
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    if (!view || !view->canSampleCanvas())
        return false;
    // The view point becomes one in screen pixels, (10, 10) at scale 2 being (20, 20), before
    // screenToImageCoords turns x and y into image coordinates in place.
    const float s = view->viewScale();
    x *= s;
    y *= s;
    ilVQMemoryImg* image = TpEyeDropperTool::getUpdateImage();
    ilPixel pixel(ilUChar, 4);
    int px = 0, py = 0;
    if (image) {
        if (!TpEyeDropperTool::screenToImageCoords(x, y))
            return false;
        px = int(rounded(x));
        py = int(rounded(y));
        // The grey margin around the canvas has no colour of the image.
        const ilSize size = image->getSize();
        if (px < 0 || py < 0 || px >= size.x || py >= size.y)
            return false;
        image->getPixel3D(px, py, 0, pixel);
    }
    const unsigned char* bytes = pixel.getData();
    colour = PaintColor(component(bytes[0]), component(bytes[1]), component(bytes[2]), 1.0f);
    if (m_magnifierShown && m_pickerWidget) {
        const QPixmap sample = getImageSubTile(image, px, py, MAGNIFIER_PIXEL_AREA_SIZE, MAGNIFIER_PIXEL_AREA_SIZE);
        m_pickerWidget->update(generateMagnifierPixmap(sample, 1.0, s));
    }
    return true;
}

QPixmap TpMacEyeDropper::getImageSubTile(ilImage* image, int x, int y, int w, int h)
{
    const double r = TpEyeDropperTool::getCanvasRotation();
    const bool turned = std::fabs(r) > 0.0005;
    int readW = w, readH = h;
    if (turned) {
        // The side of the upright square that encloses a turned one, relative to its own. At 45
        // degrees this is about 1.414, so 11 pixels need 16, which the step below makes 17.
        const double cover = std::fabs(std::cos(r)) + std::fabs(std::sin(r));
        readW = int(std::trunc(w * cover + 0.5));
        readH = int(std::trunc(h * cover + 0.5));
    }
    // Adds one to an even size, so that the area has a middle pixel.
    readW += readW % 2 == 0;
    readH += readH % 2 == 0;
    std::vector<unsigned char> buffer(size_t(readW) * size_t(readH) * 4, 0);
    if (!TpEyeDropperTool::getImageSubTile(image, x, y, readW, readH, buffer.data()))
        return QPixmap();
    // QImage uses the buffer without copying it, so the buffer must live until the drawing is
    // done.
    const QImage read(buffer.data(), readW, readH, readW * 4, QImage::Format_ARGB32_Premultiplied);
    QPixmap sample(w, h);
    sample.fill(Qt::black);
    QPainter painter(&sample);
    if (turned) {
        // The painter applies these to the image from last to first: its centre goes to the
        // origin, is turned by -r, then moves to the middle of the sample.
        painter.translate(w / 2.0, h / 2.0);
        painter.rotate(-r * 180.0 / kPi);
        painter.translate(-readW / 2.0, -readH / 2.0);
    }
    painter.drawImage(0, 0, read);
    return sample;
}

QPixmap TpMacEyeDropper::generateMagnifierPixmap(const QPixmap& sample, double scale, double viewScale)
{
    if (!m_magnifierBitmap)
        m_magnifierBitmap = std::make_unique<TpQMagnifierBitmap>();
    // An empty sample leaves the previous picture in the magnifier.
    if (!sample.isNull()) {
        const int side = int(std::trunc(MAGNIFIER_SIZE * scale + 0.5));
        QPixmap enlarged = sample.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        enlarged.setDevicePixelRatio(1);
        m_magnifierBitmap->setPixmap(enlarged);
    }
    return m_magnifierBitmap->generate(MAGNIFIER_SIZE, kMagnifierRadius, scale, viewScale);
}

void TpMacEyeDropper::showMagnifier()
{
    TpEyeDropper::showMagnifier();
    if (!m_pickerWidget) {
        m_pickerWidget = std::make_unique<TpQColorPickerWidget>(this, nullptr);
        m_pickerWidget->setFixedSize(MAGNIFIER_SIZE, MAGNIFIER_SIZE);
    }
    m_pickerWidget->moveSelf();
    m_pickerWidget->show();
    m_tool->setCursor();
    // pickColor draws the magnifier only once it is shown and has its window, so sampling the
    // remembered point again gives the window its picture without waiting for a movement.
    sampleAt(m_lastPosition[0], m_lastPosition[1]);
}

void TpMacEyeDropper::hideMagnifier()
{
    TpEyeDropper::hideMagnifier();
    if (m_pickerWidget)
        m_pickerWidget->hide();
    m_tool->setCursor();
}

bool TpMacEyeDropper::onSetCursor()
{
    if (m_magnifierShown) {
        // Each override goes on a stack, so a repeated call must not add a second one that
        // showCursor would leave behind.
        if (!m_cursorHidden) {
            QGuiApplication::setOverrideCursor(Qt::BlankCursor);
            m_cursorHidden = true;
        }
        return true;
    }
    showCursor();
    return false;
}

void TpMacEyeDropper::showCursor()
{
    if (!m_cursorHidden)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_cursorHidden = false;
}
