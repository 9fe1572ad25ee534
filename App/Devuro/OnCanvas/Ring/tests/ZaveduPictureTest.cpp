// The ring as the view is handed it, drawn from the placeholder artwork at
// both densities, for either hand, as ring and as nub, against stored PNGs
// made by this program and looked at once: the disc in the current colour,
// the brush's icon in the tool indicator, undo and redo dimmed on a fresh
// document, and a hovered and a pressed button.  A missing picture is
// written to the data folder and the case fails until it is looked at and
// kept.

#include <string>

#include <QFile>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>

#include "RecordingCanvasView.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "ViewerParms.h"
#include "ZaveduRig.h"

namespace {

// The overlay over grey, turned from y-up pixels into a picture's rows.
QImage shown(ilVQMemoryImg* overlay)
{
    const ilSize size = overlay->getSize();
    QImage picture(size.x, size.y, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(QColor(128, 128, 128));
    const auto* pixels = static_cast<const unsigned char*>(overlay->getData());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned char* p = pixels + 4 * (x + y * size.x);
            const int a = p[3];
            // Premultiplied over grey.
            const auto over = [a](int c) { return c + (128 * (255 - a) + 127) / 255; };
            picture.setPixelColor(x, size.y - 1 - y, QColor(over(p[0]), over(p[1]), over(p[2]), 255));
        }
    return picture;
}

TEST(ZaveduPicture, TheRingAsTheViewShowsIt)
{
    struct Case
    {
        const char* name;
        bool left, nub;
        int hover, press; // -1 for none
    };
    const Case cases[] = {
        {"ring-right", false, false, -1, -1}, {"ring-left", true, false, -1, -1},
        {"nub-right", false, true, -1, -1},   {"nub-left", true, true, -1, -1},
        {"ring-hover-2", false, false, 2, -1}, {"ring-press-3", false, false, -1, 3},
    };
    TpDevuroDocument* document = TpDocumentManager::theOne()->createNewDevuroDocument();
    for (const Case& c : cases)
        for (int scale : {1, 2}) {
            const std::string name = std::string(c.name) + "@" + std::to_string(scale) + "x";
            SCOPED_TRACE(name);
            ZaveduRig rig(float(scale), c.left);
            RecordingCanvasView canvas(500 * scale, 300 * scale);
            ViewerParms parms;
            parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvas);
            qo::Reference<TpCocoaLayerStackView> viewer(new TpCocoaLayerStackView(0, parms));
            rig.m_view.m_viewer = static_cast<TpLSVBase*>(viewer.get());
            rig.m_view.setInitialColor(PaintColor(0.8f, 0.2f, 0.1f, 1));
            TpDevuroZavedu& ring = rig.ring();
            ring.SetCurrentToolIcon(L"modeIndicator_brush.png");
            ring.setNubMode(c.nub);
            if (c.hover >= 0) {
                const qoHotSpot& spot = ring.hotRegion(scale - 1).spots()[size_t(c.hover)];
                ring.OnPenMoveInAir(rig.at(spot.m_x, spot.m_y));
            }
            if (c.press >= 0)
                ring.setPressedMenu(unsigned(c.press));

            ASSERT_NE(viewer->uiOverlay(), nullptr);
            EXPECT_EQ(viewer->uiOverlayPosition().x, int(ring.posX()));
            EXPECT_EQ(viewer->uiOverlayPosition().y, 0);
            EXPECT_EQ(viewer->uiOverlay()->getSize().x, ring.getWidth());
            const QImage made = shown(viewer->uiOverlay());
            const QString stored = QString(RING_TEST_DATA) + "/" + QString::fromStdString(name) + ".png";
            if (!QFile::exists(stored)) {
                made.save(stored);
                ADD_FAILURE() << "written " << stored.toStdString() << ": look at it once and keep it";
            } else {
                EXPECT_EQ(made, QImage(stored).convertToFormat(QImage::Format_RGBA8888_Premultiplied));
            }
            ring.setNubMode(false);
            rig.m_ring.reset();
            rig.m_view.m_viewer = nullptr;
        }
    TpDocumentManager::theOne()->releaseDevuroDocument(document);
}

} // namespace
