/*
 * Fits the canvas image to one printer page and draws it there. A caller runs prepare first, so
 * that the image is current, then print, which copies the pixels into a QImage, sizes them with
 * rectForPage and centres them with locationOfPrintRect.
 */
#include "TpCanvasPrint.h"

#include <algorithm>

#include <QImage>
#include <QPainter>
#include <QPrinter>

#include "PaintManager.h"
#include "ToolsPort.h"
#include "ilVQMemoryImg.h"

QRectF TpCanvasPrint::rectForPage(const QSizeF& page, const QSizeF& canvas)
{
    if (canvas.width() <= 0 || canvas.height() <= 0)
        return QRectF();
    // The smaller scale wins so that both sides fit: a 1200 x 800 canvas on a 600 x 800 page gives
    // 0.5 and 1, hence 600 x 400.
    const double sx = page.width() / canvas.width(), sy = page.height() / canvas.height();
    if (sx < sy)
        return QRectF(0, 0, page.width(), sx * canvas.height());
    return QRectF(0, 0, sy * canvas.width(), page.height());
}

QPointF TpCanvasPrint::locationOfPrintRect(const QSizeF& paper, const QSizeF& rect, double scaling)
{
    const double f = std::min(scaling, 1.0);
    return QPointF((paper.width() - rect.width() * f) / 2, (paper.height() - rect.height() * f) / 2);
}

void TpCanvasPrint::prepare()
{
    tpPort<ToolsPort>().exitProblemModes(true);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
}

bool TpCanvasPrint::print(ilVQMemoryImg* canvas, QPrinter& printer, const QString& title)
{
    if (!canvas || !canvas->getData() || canvas->getWidth() < 1 || canvas->getHeight() < 1)
        return false;
    const int w = canvas->getWidth(), h = canvas->getHeight();
    // Colour above alpha would print as light where it is not; a copy with
    // each channel held to its alpha.
    QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h; ++y) {
        const uint8_t* from = canvas->getData() + size_t(y) * size_t(w) * 4;
        // The canvas starts at its bottom row and QImage at its top one, so row 0 goes to row h -
        // 1.
        uint8_t* to = image.scanLine(h - 1 - y);
        for (int x = 0; x < w; ++x, from += 4, to += 4) {
            to[3] = from[3];
            // A premultiplied format needs channels no larger than alpha: 200 over alpha 128
            // becomes 128.
            for (int c = 0; c < 3; ++c)
                to[c] = std::min(from[c], from[3]);
        }
    }
    printer.setDocName(title);
    printer.setFromTo(1, 1);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRectF page = printer.pageRect(QPrinter::DevicePixel);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    QRectF rect = rectForPage(page.size(), QSizeF(w, h));
    // The location is measured from the paper's corner but the painter's origin is the printable
    // area's, hence the subtraction: (10, 210) with margins of 10 becomes (0, 200).
    rect.moveTopLeft(locationOfPrintRect(paper.size(), rect.size(), 1.0) - page.topLeft());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(rect, image);
    return painter.end();
}
