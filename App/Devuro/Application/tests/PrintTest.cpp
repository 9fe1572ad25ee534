// Printing to a PDF file through the real printer on the offscreen platform,
// the dialogs answered by the test; poppler reads the page back.

#include <gtest/gtest.h>

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpMacPrintManager.h"

namespace {

// Prints to a PDF file of the canvas image's shape, with no margins.
class PdfDialogs : public TpMacPrintManager::Dialogs
{
public:
    explicit PdfDialogs(std::string file) : m_file(std::move(file)) {}
    bool runPrintDialog(QPrinter& printer) override
    {
        // Noted even when the dialog is then cancelled, so an empty list means that no dialog was
        // shown. The pointers are not owned and must not be used once the printer is gone.
        printers.push_back(&printer);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(m_file));
        printer.setFullPage(true);
        // 120 by 80 points, one point for each pixel of the canvas image. Portrait takes the size
        // as given, although it is wider than tall; landscape would swap the sides.
        printer.setPageLayout(QPageLayout(QPageSize(QSizeF(120, 80), QPageSize::Point), QPageLayout::Portrait,
                                          QMarginsF(0, 0, 0, 0)));
        return accept;
    }
    bool runPageSetupDialog(QPrinter& printer) override
    {
        printers.push_back(&printer);
        return true;
    }

    bool accept = true;
    std::vector<QPrinter*> printers;

private:
    std::string m_file;
};

// Three blocks, so that a turned or mirrored page shows.
QImage canvasImage()
{
    QImage image(120, 80, QImage::Format_RGB32);
    QPainter painter(&image);
    // The three blocks cover the whole image, which matters because a new QImage's pixels are
    // uninitialised.
    painter.fillRect(0, 0, 60, 80, Qt::red);
    painter.fillRect(60, 0, 60, 40, Qt::blue);
    painter.fillRect(60, 40, 60, 40, Qt::green);
    return image;
}

class ShellPrint : public TempTree
{
protected:
    TpFakeShell m_shell;
};

TEST_F(ShellPrint, PrintsTheCanvasViewAfterTheImagePlaneUpdate)
{
    PdfDialogs dialogs(path("page.pdf"));
    // The dialogs are set for the whole class and this object is local, so the previous ones are
    // put back at the end.
    TpMacPrintManager::Dialogs* previous = TpMacPrintManager::setDialogs(&dialogs);
    TpMacPrintManager manager;
    m_shell.canvasView.m_canvasView = true;
    m_shell.canvasView.m_canvasImage = canvasImage();
    manager.onPrint(nullptr);
    EXPECT_EQ(m_shell.log.calls(), (std::vector<std::string>{"PaintCore.UpdateImagePlaneBits(true, true, -2, true)",
                                                             "canvas view print:"}));

    std::string info;
    ASSERT_EQ(runWithEvents({"pdfinfo", path("page.pdf")}, &info), 0);
    EXPECT_NE(info.find("Pages:           1\n"), std::string::npos) << info;
    // At 72 dots an inch a point is one pixel, so the page gives a 120 by 80 image that can be
    // laid over the canvas image.
    ASSERT_EQ(runWithEvents({"pdftoppm", "-r", "72", "-png", "-singlefile", path("page.pdf"), path("page")}), 0);
    ASSERT_TRUE(canvasImage().save(QString::fromStdString(path("canvas.png"))));
    std::string difference;
    // Prints width, height and the mean difference, from 0 for equal images up to 1. A page
    // flipped top to bottom would swap blue and green over the right half, far above the 0.02 left
    // for small rendering differences.
    ASSERT_EQ(runWithEvents({"convert-im6.q16", path("page.png"), path("canvas.png"), "-compose", "difference",
                             "-composite", "-colorspace", "gray", "-format", "%w %h %[fx:mean]", "info:"},
                            &difference),
              0);
    int width = 0, height = 0;
    double mean = 1;
    ASSERT_EQ(std::sscanf(difference.c_str(), "%d %d %lf", &width, &height, &mean), 3) << difference;
    EXPECT_EQ(width, 120);
    EXPECT_EQ(height, 80);
    EXPECT_LT(mean, 0.02) << "the page shows the canvas image";

    manager.onPageSetup();
    ASSERT_EQ(dialogs.printers.size(), 2u);
    EXPECT_EQ(dialogs.printers[0], dialogs.printers[1]) << "one printer keeps the page set-up";
    TpMacPrintManager::setDialogs(previous);
}

TEST_F(ShellPrint, NothingWithoutACanvasViewOrWhenCancelled)
{
    PdfDialogs dialogs(path("page.pdf"));
    TpMacPrintManager::Dialogs* previous = TpMacPrintManager::setDialogs(&dialogs);
    TpMacPrintManager manager;
    // No canvas view has been set in the fake, so neither the update nor the dialog may happen.
    manager.onPrint(nullptr);
    EXPECT_TRUE(m_shell.log.calls().empty());
    EXPECT_TRUE(dialogs.printers.empty());

    m_shell.canvasView.m_canvasView = true;
    m_shell.canvasView.m_canvasImage = canvasImage();
    dialogs.accept = false;
    manager.onPrint(nullptr);
    // The image plane is updated whatever the dialog's answer, so cancelling leaves that call but
    // no print call.
    EXPECT_EQ(m_shell.log.calls(), (std::vector<std::string>{"PaintCore.UpdateImagePlaneBits(true, true, -2, true)"}));
    EXPECT_FALSE(exists("page.pdf"));
    EXPECT_EQ(TpPrintManager::theOne(), TpPrintManager::theOne());
    TpMacPrintManager::setDialogs(previous);
}

} // namespace
