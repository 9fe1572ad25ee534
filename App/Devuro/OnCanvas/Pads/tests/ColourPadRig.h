#pragma once

// The colour pad's tests: a headless canvas view of 800 × 600 points with a
// viewer that keeps overlays, the placeholder artwork, scripted canvas and
// action neighbours (the heads-up text and the performed colour changes are
// in their logs), recording colour windows and a manual clock for the pads'
// drag compressor.  The colour pad made through it is destroyed with it.

#include <map>
#include <string>
#include <vector>

#include <QImage>

#include "PlaceholderArtwork.h"
#include "RecordingCanvasView.h"
#include "RecordingColourWindows.h"
#include "StandInCanvasNeighbours.h"
#include "StandInViewActionNeighbours.h"
#include "StandInViewNeighbours.h"
#include "TestFactory.h"
#include "TpCocoaLayerStackView.h"
#include "TpColorPad.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"
#include "qoUserPreferenceTypes.h"

class ColourPadRig
{
public:
    explicit ColourPadRig(float scale = 1) : m_canvas(800, 600), m_view(800, 600, scale)
    {
        m_viewNeighbours.m_viewScale = scale;
        m_previousResources = qoResourceManager::install(&m_artwork);
        ViewerParms parms;
        parms.m_nativeView = static_cast<TpNativeCanvasView*>(&m_canvas);
        m_viewer = qo::Reference<TpCocoaLayerStackView>(new TpCocoaLayerStackView(0, parms));
        m_view.m_viewer = m_viewer.get();
        resetPreferences();
    }
    ~ColourPadRig()
    {
        TpColorPad::destroyInstance();
        m_view.m_viewer = nullptr;
        qoResourceManager::install(m_previousResources);
        resetPreferences();
    }
    ColourPadRig(const ColourPadRig&) = delete;
    ColourPadRig& operator=(const ColourPadRig&) = delete;

    static void resetPreferences()
    {
        *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}) = {192, 32767};
        *qoUserPreferenceBool::sCreate(L"Color Pad Visibility", true, 0) = true;
        *qoUserPreferenceBool::sCreate(L"Enable Color Brightness Saturation", true, 0) = true;
        *qoUserPreferenceBool::sCreate(L"Enable Color Brightness Only", false, 0) = false;
        *qoUserPreferenceBool::sCreate(L"Enable Color Saturation Only", false, 0) = false;
    }

    // The pad shown at the point, in the colour.
    TpColorPad& shownPad(TpViewPoint where, const PaintColor& colour = PaintColor(0.75f, 0.25f, 0.25f, 1))
    {
        *qoUserPreferencePoint::sCreate(L"Color Pad Position", {192, 32767}) = {where.x, where.y};
        TpColorPad* pad = TpColorPad::instance();
        pad->setColor(colour);
        pad->init();
        return *pad;
    }

    TpPenEvent at(float x, float y)
    {
        return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputMouse, m_view.viewScale());
    }

    // The overlay's opacity, -1 when the image is no overlay.
    float overlayOpacity(ilVQMemoryImg* image)
    {
        TpLSVBase::Offset offset;
        ilTile bounds;
        float opacity = 0;
        int z = 0;
        return m_viewer->getManipOverlayInformation(image, offset, bounds, opacity, z) ? opacity : -1;
    }

    // The heads-up texts shown, and "hide", in order; the log is emptied.
    std::vector<std::string> takeHUD()
    {
        std::vector<std::string> hud;
        for (const std::string& line : m_canvasNeighbours.takeLog())
            if (line.rfind("showHUDText ", 0) == 0)
                hud.push_back(line.substr(12));
            else if (line == "hideHUDText")
                hud.push_back("hide");
        return hud;
    }

    // How many colour changes were performed since the last call.
    int takeColourChanges()
    {
        int n = 0;
        for (const std::string& line : m_actionNeighbours.m_log)
            n += line.rfind("setPaintColor", 0) == 0;
        m_actionNeighbours.m_log.clear();
        return n;
    }

    // The picture upright (row 0 at the top), as stored.
    static QImage pictureOf(ilVQMemoryImg* image)
    {
        const ilSize size = image->getSize();
        std::vector<unsigned char> bytes(size_t(size.x) * size.y * 4);
        image->getSubTile3D(0, 0, 0, size.x, size.y, 1, bytes.data(), 0, 0, 0, size.x, size.y, 1, nullptr);
        return QImage(bytes.data(), size.x, size.y, 4 * size.x, QImage::Format_RGBA8888_Premultiplied)
            .mirrored();
    }

    TestFactory m_factory;
    PlaceholderArtwork m_artwork;
    qoResourceManager* m_previousResources = nullptr;
    StandInViewNeighbours m_viewNeighbours;
    StandInCanvasNeighbours m_canvasNeighbours;
    StandInViewActionNeighbours m_actionNeighbours;
    RecordingColourWindows m_windows;
    RecordingCanvasView m_canvas;
    qo::Reference<TpCocoaLayerStackView> m_viewer;
    TpHeadlessRazereVivaController m_view;
};
