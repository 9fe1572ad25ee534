/*
 * Routes the fill tool's operations to one of three fills, picked by the current type, and holds
 * the tolerance and sampling choice they share. Starting, pausing, resuming and leaving first
 * update the palette icon, and for init and exit the options panel and active state, and then end
 * in the current fill. A change of type closes the old fill, opens the new one and only then hands
 * it the shared settings. The option handlers for sampling, tolerance and Reverse pass an action
 * to the playback manager.
 */
#include "TpFloodFillTools.h"

#include <algorithm>

#include "TpDevuroToolManager.h"
#include "TpFillOptionActions.h"
#include "TpFillTool.h"
#include "TpFloodFillOptionsController.h"
#include "TpFloodFillToolLink.h"
#include "TpGradientFillTool.h"
#include "TpSolidFillTool.h"
#include "qoPlaybackManager.h"

TpFloodFillTools::TpFloodFillTools(TpDevuroToolManager* manager)
    : TpTool(manager, true), m_optionsController(std::make_unique<TpFloodFillOptionsController>(this)),
      m_link(std::make_unique<TpFloodFillToolLink>(*this))
{
    // The slot number is the type value itself. getCurrentFillTool() indexes without a check, so
    // each of the three slots has to be filled here.
    m_fillTools[kSolid] = std::make_unique<TpSolidFillTool>(manager);
    m_fillTools[kLinear] = std::make_unique<TpLinearFillTool>(manager);
    m_fillTools[kRadial] = std::make_unique<TpRadialFillTool>(manager);
    // Seeds all three, since later changes of a setting are carried to the current fill alone.
    for (const std::unique_ptr<TpFillTool>& fill : m_fillTools) {
        fill->setTolerance(m_tolerance);
        fill->setUseAllLayers(m_useAllLayers);
    }
    TpFillToolLink::install(m_link.get());
    // The listener captures this, which is why the destructor has to replace it with an empty one.
    if (manager)
        manager->setColorListener([this](const PaintColor& colour, void* sender) { changeColor(colour, sender); });
}

TpFloodFillTools::~TpFloodFillTools()
{
    // Uninstalls the link only if it is still the installed one, so a link put in later by someone
    // else stays.
    if (&TpFillToolLink::theOne() == m_link.get())
        TpFillToolLink::install(nullptr);
    if (TpDevuroToolManager* manager = devuroToolManager())
        manager->setColorListener({});
}

TpFloodFillTools* TpFloodFillTools::find()
{
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    // The cast also gives null when the tool registered under this id is of another class.
    return manager ? dynamic_cast<TpFloodFillTools*>(manager->getTool(kToolId)) : nullptr;
}

bool TpFloodFillTools::init()
{
    m_optionsController->activateOptionsPanel();
    activeToolPaletteIcon(true);
    setActive();
    return getCurrentFillTool()->init();
}

bool TpFloodFillTools::exit()
{
    m_optionsController->deactivateOptionsPanel();
    activeToolPaletteIcon(false);
    setInActive();
    return getCurrentFillTool()->exit();
}

// Unlike exit(), this leaves the options panel and the active state as they are.
void TpFloodFillTools::pause()
{
    activeToolPaletteIcon(false);
    getCurrentFillTool()->pause();
}

void TpFloodFillTools::resume()
{
    activeToolPaletteIcon(true);
    getCurrentFillTool()->resume();
}

qoString::IString TpFloodFillTools::getIconId() { return getCurrentFillTool()->getIconId(); }

void TpFloodFillTools::commit()
{
    // The flag asked is the fill's own, not this tool's, and isPending() reports the same one.
    if (getCurrentFillTool()->isActiveFlagSet())
        getCurrentFillTool()->commit();
}

void TpFloodFillTools::BakeDown(bool commit)
{
    if (getCurrentFillTool()->isActiveFlagSet())
        getCurrentFillTool()->BakeDown(commit);
}

void TpFloodFillTools::cancel(bool deferred)
{
    if (getCurrentFillTool()->isActiveFlagSet())
        getCurrentFillTool()->cancel(deferred);
}

bool TpFloodFillTools::isPending() { return getCurrentFillTool()->isActiveFlagSet(); }

// Passed on without asking whether the fill is active, unlike commit(), BakeDown() and cancel().
void TpFloodFillTools::changeColor(const PaintColor& colour, void* sender)
{
    getCurrentFillTool()->changeColor(colour, sender);
}

bool TpFloodFillTools::isGradientFillActived() const { return m_currentType == kLinear || m_currentType == kRadial; }

// Needs no range check: the type starts as kSolid and is changed only after
// onChangeCurrentFillTool() has clamped it.
TpFillTool* TpFloodFillTools::getCurrentFillTool() const { return m_fillTools[size_t(m_currentType)].get(); }

TpFillTool* TpFloodFillTools::getFillTool(int type) const
{
    return type >= kSolid && type <= kRadial ? m_fillTools[size_t(type)].get() : nullptr;
}

// onChangeSampleAllLayers() stores and records the choice without touching a fill. This call
// carries it to the current one.
TpFillTool* TpFloodFillTools::updateUseAllLayers()
{
    TpFillTool* current = getCurrentFillTool();
    current->setUseAllLayers(m_useAllLayers);
    return current;
}

void TpFloodFillTools::updateUI() { m_optionsController->updateUI(); }

void TpFloodFillTools::setOptionsStatus(bool enabled) { m_optionsController->onChangeOptionsStatus(enabled); }

void TpFloodFillTools::onChangeCurrentFillTool(int type)
{
    // Commands and recordings may carry any number.
    type = std::clamp(type, int(kSolid), int(kRadial));
    // Choosing the current type again must not reach exit(), which would end an open gradient.
    if (type == m_currentType)
        return;
    // Only the active tool's fill takes the pen: an inactive tool (a type
    // chosen before the tool comes up, a replay) only remembers the type.
    const bool active = isActiveFlagSet();
    // Leaving a fill ends what it holds.
    if (active)
        getCurrentFillTool()->exit();
    // Has to change between exit() and init(), because getCurrentFillTool() looks the fill up by
    // this value.
    m_currentType = type;
    TpFillTool* current = getCurrentFillTool();
    if (active)
        current->init();
    // After init, so that what init begins keeps the fill's previous values.
    current->setUseAllLayers(m_useAllLayers);
    current->setTolerance(m_tolerance);
    m_optionsController->onChangeOptionsStatus(false);
}

void TpFloodFillTools::onChangeSampleAllLayers(bool on)
{
    m_useAllLayers = on;
    qoPlaybackManager::instance()->addAction(new TpFloodFillChangeSampleOptionAction(on), true);
}

void TpFloodFillTools::onChangeTolerance(int tolerance)
{
    // 0 becomes 1 and 300 becomes 255. The comparison and the recorded action both use the clamped
    // value, so 300 after 255 records nothing.
    tolerance = std::clamp(tolerance, 1, 255);
    if (tolerance == m_tolerance)
        return;
    m_tolerance = tolerance;
    qoPlaybackManager::instance()->addAction(new TpFloodFillChangeToleranceAction(tolerance), true);
}

void TpFloodFillTools::onReverseColorSequence()
{
    qoPlaybackManager::instance()->addAction(new TpGradientFillReverseAction(), true);
}
