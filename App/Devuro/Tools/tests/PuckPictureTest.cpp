// The pucks as pictures, with the placeholder artwork, against stored PNGs
// made by this program and looked at once: the view as the headless rig
// shows it (grey, the puck picture over it, the outline picture over that,
// as a frame lays them) when tool 5 is chosen from the tool ring and when
// the pen then hovers its inner disc, and the transform puck's square in each of its zones.  A
// missing picture is written to the data folder and the case fails until it
// is looked at and kept.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLocale>
#include <QPainter>
#include <QString>

#include <string>
#include <vector>

#include "ManualActionClock.h"
#include "RecordedActions.h"
#include "RecordingCanvasView.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpCocoaLayerStackView.h"
#include "TpDevuroToolManager.h"
#include "TpEditPucks.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPanZoomPuck.h"
#include "TpPanZoomTool.h"
#include "TpPenEvent.h"
#include "TpServiceRegistry.h"
#include "TpToolsAdapters.h"
#include "TpToolsCanvasNeighbours.h"
#include "TpViewActionNeighbours.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoMacResourceManager.h"

namespace {

// A picture with row 0 at the bottom, as the canvas view draws it, turned
// into one with row 0 at the top.
QImage pictureOf(ilVQMemoryImg* image)
{
    const ilSize size = image->getSize();
    return QImage(static_cast<const uchar*>(image->getData()), size.x, size.y, 4 * size.x,
                  QImage::Format_RGBA8888_Premultiplied)
        .mirrored();
}

// The stored picture's name in the data folder; compared, or written when
// missing.
void expectStored(const QImage& made, const char* name)
{
    const QString stored = QString(TOOLS_TEST_DATA) + "/" + name;
    if (!QFile::exists(stored)) {
        made.save(stored);
        ADD_FAILURE() << "stored a new picture, to be looked at: " << stored.toStdString();
        return;
    }
    const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(made.convertToFormat(QImage::Format_RGBA8888_Premultiplied), expected) << name;
}

class PuckPictures : public ::testing::Test
{
protected:
    static constexpr int kWidth = 240, kHeight = 180;

    PuckPictures() : m_canvas(kWidth, kHeight)
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_previousResources = qoResourceManager::install(&m_resources);
        m_resources.setResourceFolder(qoString::IString(DEVURO_ARTWORK_FOLDER, qoString::UTF8));
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = static_cast<TpLSVBase*>(m_viewer.get());
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        TpCanvasNeighbours::install(&m_neighbours);
        m_view.setDocument(&m_document, false, false);
    }
    ~PuckPictures() override
    {
        TpDevuroToolManager::resetForTests();
        TpCanvasNeighbours::install(nullptr);
        TpViewActionNeighbours::install(nullptr);
        TpServiceRegistry::theOne().clear();
        destroyRecordedActions();
        qoResourceManager::install(m_previousResources);
    }

    // The view at this moment: the puck and its outline over grey.
    QImage viewPicture()
    {
        QImage view(kWidth, kHeight, QImage::Format_RGBA8888_Premultiplied);
        view.fill(QColor(128, 128, 128));
        QPainter painter(&view);
        const TpLSVBase::Offset corner = m_viewer->puckPosition();
        for (ilVQMemoryImg* image : {m_viewer->puckImage(), m_viewer->puckOutlineImage()})
            if (image)
                painter.drawImage(corner.x, kHeight - corner.y - image->getHeight(), pictureOf(image));
        painter.end();
        return view;
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    static TpPenEvent pen(float x, float y) { return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1); }

    TestFactory m_factory;
    ManualActionClock m_clock;
    StandInViewNeighbours m_viewNeighbours;
    qoMacResourceManager m_resources;
    qoResourceManager* m_previousResources = nullptr;
    TpToolsCanvasNeighbours m_neighbours;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    StandInDocument m_document;
    TpHeadlessRazereVivaController m_view{kWidth, kHeight};
};

TEST_F(PuckPictures, ThePanZoomPuckCentredInTheViewAndOverItsInnerDisc)
{
    // Chosen from the tool ring, with the pen still over the ring: only the
    // outline shows, centred in the view.
    tools().activateTool(5);
    tools().sigPenOverZavedu.send(pen(kWidth / 2, kHeight / 2));
    expectStored(viewPicture(), "panzoom-activated.png");
    m_view.onPenMoveInAir(pen(kWidth / 2, kHeight / 2 + 10));
    expectStored(viewPicture(), "panzoom-inner-disc.png");
}

TEST_F(PuckPictures, TheTransformPuckInEachZone)
{
    // The cursor from the centre for the close tab, the outline (over the
    // tool ring), uniform scale, rotation, move and one-axis scale.
    const struct
    {
        int dx, dy;
        bool overRing;
    } zones[] = {{45, 45, false}, {0, 10, true}, {0, 10, false}, {-30, 0, false}, {0, 55, false}, {0, 30, false}};
    bool overRing = false;
    TpTransformPuck puck([&] { return overRing; });
    QImage strip(140 * 6, 140, QImage::Format_RGBA8888_Premultiplied);
    strip.fill(QColor(128, 128, 128));
    QPainter painter(&strip);
    int i = 0;
    for (const auto& z : zones) {
        overRing = z.overRing;
        puck.setOffset(-z.dx, -z.dy);
        puck.activate(kWidth / 2 + z.dx, kHeight / 2 + z.dy);
        const TpLSVBase::Offset corner = m_viewer->puckPosition();
        EXPECT_EQ(corner, TpLSVBase::Offset(kWidth / 2 - 70, kHeight / 2 - 70));
        for (ilVQMemoryImg* image : {m_viewer->puckImage(), m_viewer->puckOutlineImage()})
            if (image)
                painter.drawImage(140 * i, 0, pictureOf(image));
        puck.deactivate();
        ++i;
    }
    painter.end();
    expectStored(strip, "transform-puck-zones.png");
}

} // namespace
