// The hover outline of an eraser as pictures, at standard and at high
// density, against stored PNGs made by this program and looked at once: a
// white circle of radius r - 0.5 inside a black one of r + 0.5.  A missing
// picture is written to the data folder and the case fails until it is
// looked at and kept.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QString>
#include <memory>
#include <string>

#include "BrushPreset.h"
#include "FakeHost.h"
#include "LayerStackTransform.h"
#include "PaintManager.h"
#include "TestFactory.h"
#include "TpBrush.h"
#include "TpBrushManager.h"
#include "TpDevuroToolManager.h"
#include "TpDrawImage.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpRecordingOverlays.h"
#include "TpStrokeSink.h"

namespace {

QImage pictureOf(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    return QImage(image->getData(), size.x, size.y, 4 * size.x, QImage::Format_RGBA8888_Premultiplied).copy();
}

TEST(BrushOutlinePicture, AnEraserHoveringAtBothDensities)
{
    for (int scale : {1, 2}) {
        TestFactory factory;
        FakeHost host;
        TpHeadlessRazereVivaController view(256, 256, float(scale));
        const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(256, 256));
        PaintCore.SetCurrentLayerStack(stack);
        LayerStackTransform transform = *PaintCore.GetLayerStackTransform(stack);
        transform.m_scaleX = transform.m_scaleY = float(scale);
        transform.RegenMatrix();
        PaintCore.SetLayerStackTransform(transform, stack);
        TpDevuroToolManager::resetForTests();
        TpBrush::resetForTests();
        TpRecordingOverlays overlays;
        TpToolOverlays::install(&overlays);
        qo::Reference<BrushPreset> eraser(new BrushPreset(nullptr));
        eraser->setRadius({1, 10});
        eraser->setFlow({0.5f, 1});
        eraser->setStrokeOpacity({0.5f, 1});
        eraser->setSquish(1);
        eraser->setTiltFactor(1);
        eraser->setBlendStyles(StrokeParameters::eStampBlendEraser, eraser->getStrokeBlendMode());
        TpBrushManager::theOne().setPresetForTests(5, eraser.get());
        TpBrush::m_EffectiveBrushId = 5;
        TpBrush::m_brushPreset = eraser;
        {
            TpBrush brush(TpDevuroToolManager::instance());
            brush.OnMoveInAir(100, 100, 0, 90, 0);
            ASSERT_NE(brush.outline(), nullptr) << scale;
            const QImage made = pictureOf(brush.outline());
            const QString stored = QString(TOOLS_TEST_DATA) + QString("/eraser-outline@%1x.png").arg(scale);
            if (!QFile::exists(stored)) {
                made.save(stored);
                ADD_FAILURE() << "stored a new picture, to be looked at: " << stored.toStdString();
            } else {
                const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
                EXPECT_EQ(made, expected) << stored.toStdString();
            }
        }
        TpToolOverlays::install(nullptr);
        TpBrushManager::theOne().resetForTests();
        TpBrush::resetForTests();
        TpDevuroToolManager::resetForTests();
        PaintCore.ResetForTests();
    }
}

} // namespace
