/*
 * Connects a fill to the tool manager's pen signals while it is in use, and does what the fills
 * share: cursor, tool icon, colour pad and seed point. init and resume connect the signals, exit
 * and pause disconnect them, and the active state changes only in init and exit. A move in the air
 * goes to the colour pad first and reaches penMoveInAir only if the pad doesn't take it.
 */
#include "TpFillTool.h"

#include <cmath>
#include <initializer_list>
#include <string>

#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpRazereVivaController.h"
#include "TpToolNeighbours.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

TpFillTool::TpFillTool(TpDevuroToolManager* manager) : TpTool(manager, true) {}

TpFillTool::~TpFillTool() = default;

void TpFillTool::connectSignals(bool connect)
{
    TpDevuroToolManager* manager = devuroToolManager();
    // Returns early when already in the wanted state, so a repeated connect doesn't register the
    // handlers twice, and exit after pause has nothing left to disconnect.
    if (!manager || connect == hookedUpSignals())
        return;
    if (connect) {
        using Handler = qoRTB::FunctionArgMember<const TpPenEvent&, TpFillTool>;
        manager->sigPenMoveInAir.addCallback(new Handler(this, &TpFillTool::onPenMoveInAir), m_signalClient);
        manager->sigPenDown.addCallback(new Handler(this, &TpFillTool::onPenDown), m_signalClient);
        manager->sigPenDrag.addCallback(new Handler(this, &TpFillTool::onPenDrag), m_signalClient);
        manager->sigPenUp.addCallback(new Handler(this, &TpFillTool::onPenUp), m_signalClient);
    } else {
        // Handlers are dropped by their instance, so the ones created above need not be
        // remembered.
        for (qoRTB::SignalBase* signal : std::initializer_list<qoRTB::SignalBase*>{
                 &manager->sigPenMoveInAir, &manager->sigPenDown, &manager->sigPenDrag, &manager->sigPenUp})
            signal->disconnectInstance(this);
    }
    // The compressor's own signals stay connected from construction: the
    // pen reaches it only through the connections above.
    setHookedUpSignals(connect);
}

bool TpFillTool::init()
{
    connectSignals(true);
    DoCursor(0, 0);
    TpToolNeighbours::theOne().setColorPadEnabled(true);
    showIndicator();
    setActive();
    return true;
}

bool TpFillTool::exit()
{
    connectSignals(false);
    TpToolNeighbours::theOne().setColorPadEnabled(false);
    setInActive();
    return true;
}

void TpFillTool::pause()
{
    TpToolNeighbours::theOne().setColorPadEnabled(false);
    connectSignals(false);
}

void TpFillTool::resume()
{
    connectSignals(true);
    DoCursor(0, 0);
    TpToolNeighbours::theOne().setColorPadEnabled(true);
    showIndicator();
}

void TpFillTool::showIndicator()
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    std::wstring name(getIconId().asWChar());
    std::wstring highDensity = name;
    highDensity.insert(highDensity.size() - 4, L"@2x");
    TpToolNeighbours::theOne().setCurrentToolIcon(resources->loadImage(name.c_str(), true).get(),
                                                  resources->loadImage(highDensity.c_str(), true).get());
}

void TpFillTool::DoCursor(float, float)
{
    // The position plays no part; the choice rests on canStroke alone, asked afresh at each call.
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->setCurrentCursor(canStroke() ? getCursorType() : kRefusedCursor);
}

void TpFillTool::onPenMoveInAir(const TpPenEvent& event)
{
    // The pad gets the event as it came, while the fill gets the point multiplied by the view
    // scale.
    if (!TpToolNeighbours::theOne().colorPadPenMoveInAir(event))
        penMoveInAir(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
}

void TpFillTool::onHandleDeferPenDown(const TpPenEvent& event) { TpToolNeighbours::theOne().colorPadHandleEvent(event); }
void TpFillTool::onHandleDeferPenUp(const TpPenEvent& event) { TpToolNeighbours::theOne().colorPadHandleEvent(event); }

// On false, x and y are left untouched, so the caller must test the result before using them.
bool TpFillTool::seedOf(const TpPenEvent& event, int& x, int& y)
{
    float layerX = event.m_x * event.m_viewScale, layerY = event.m_y * event.m_viewScale;
    PaintCore.ScreenToCurrentLayerCoords(layerX, layerY, -2, -2);
    // Has to come before the casts below, since converting a NaN or an infinity to int is
    // undefined.
    if (!std::isfinite(layerX) || !std::isfinite(layerY))
        return false;
    // The nearest whole pixel, also left of and below the layer's origin,
    // where truncating would round towards zero.
    x = int(std::floor(layerX + 0.5f));
    // For example, -1.7 becomes floor(-1.2) = -2, where a plain cast of -1.2 would give -1.
    y = int(std::floor(layerY + 0.5f));
    return true;
}
