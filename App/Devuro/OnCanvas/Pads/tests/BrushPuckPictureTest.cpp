// The brush puck as the canvas shows it with the default preferences, drawn
// from the placeholder artwork at standard and at high density into a view
// of 300 × 200 points, against stored PNGs made by this program and looked
// at once: the puck at x = 92, y = H − h − 42 (y up: its top 42 points below
// the view's top).  A missing picture is written
// to the data folder and the case fails until it is looked at and kept.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>

#include "RecordingCanvasView.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpBrushResizePad.h"
#include "TpCocoaLayerStackView.h"
#include "TpHeadlessRazereVivaController.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"
#include "qoUserPreference.h"

namespace {

constexpr int kWidth = 300, kHeight = 200;

// The overlay over a grey view, turned from the view's y-up pixels into a
// picture's rows.
QImage shown(ilVQMemoryImg* overlay, const TpLSVBase::Offset& at, int scale)
{
    QImage view(kWidth * scale, kHeight * scale, QImage::Format_RGBA8888_Premultiplied);
    view.fill(QColor(128, 128, 128));
    const ilSize size = overlay->getSize();
    const auto* pixels = static_cast<const unsigned char*>(overlay->getData());
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned char* p = pixels + 4 * (x + y * size.x);
            const int vx = at.x + x, vy = at.y + y;
            if (p[3] == 0 || vx < 0 || vy < 0 || vx >= view.width() || vy >= view.height())
                continue;
            view.setPixelColor(vx, view.height() - 1 - vy, QColor(p[0], p[1], p[2], 255));
        }
    return view;
}

TEST(BrushPuckPicture, TheDefaultPlaceAtBothDensities)
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    ASSERT_NE(resources, nullptr);
    resources->setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
    for (int scale : {1, 2}) {
        TestFactory factory;
        StandInViewNeighbours neighbours;
        neighbours.m_viewScale = float(scale);
        RecordingCanvasView canvas(kWidth * scale, kHeight * scale);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&canvas);
        qo::Reference<TpCocoaLayerStackView> viewer(new TpCocoaLayerStackView(0, parms));
        TpHeadlessRazereVivaController view(kWidth, kHeight, float(scale));
        view.m_viewer = static_cast<TpLSVBase*>(viewer.get());
        qoUserPreference::reset(L"Brush Resize Pad Position");
        qoUserPreference::reset(L"Brush Resize Pad Visible");
        TpBrushResizePad::instance()->init();
        TpBrushResizePad& pad = *TpBrushResizePad::existing();
        EXPECT_EQ(pad.getPos(), TpViewPoint(92, kHeight - 95 - 42)) << scale;
        ilVQMemoryImg* image = pad.stateImage(TpView::kViewNormal);
        ASSERT_NE(image, nullptr) << "the placeholder artwork is there";
        TpLSVBase::Offset at;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        ASSERT_TRUE(viewer->getManipOverlayInformation(image, at, bounds, opacity, z));
        const QImage made = shown(image, at, scale);
        const QString stored = QString(PADS_TEST_DATA) + QString("/brush-puck@%1x.png").arg(scale);
        if (!QFile::exists(stored)) {
            made.save(stored);
            ADD_FAILURE() << "stored a new picture, to be looked at: " << stored.toStdString();
        } else {
            const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            EXPECT_EQ(made, expected) << stored.toStdString();
        }
        TpBrushResizePad::resetForTests();
    }
}

} // namespace
