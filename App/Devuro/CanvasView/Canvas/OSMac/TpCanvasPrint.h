#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

class QPrinter;
class ilVQMemoryImg;

// Printing the canvas: its image on one page, as large as the page's
// printable area allows without changing its shape, centred on the paper.
// Main thread only.
class TpCanvasPrint
{
public:
    // The canvas's rectangle at the page's origin: the page's width or
    // height, whichever scales the canvas less; empty for an empty canvas.
    static QRectF rectForPage(const QSizeF& page, const QSizeF& canvas);
    // Where the rectangle, scaled by the print scaling (at most 1), lies
    // centred on the paper.
    static QPointF locationOfPrintRect(const QSizeF& paper, const QSizeF& rect, double scaling);

    // Lets the tools leave their editing modes and brings the canvas image up
    // to date.
    static void prepare();
    // Prints the canvas image (row 0 at the bottom) on one page of the
    // printer, under the title; false when there is nothing to print or the
    // printer cannot start.
    static bool print(ilVQMemoryImg* canvas, QPrinter& printer, const QString& title);
};
