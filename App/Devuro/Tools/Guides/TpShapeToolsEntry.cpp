/*
 * Runs one of the four shape tools on behalf of the entry tool and shows toggle buttons to choose
 * between them. A click goes through the controller to activateTool, which swaps the running tool,
 * while init and exit start and stop the chosen one together with the bar. The controller reads
 * the current shape from the entry, so the choice is stored in one place.
 */
#include "TpShapeToolsEntry.h"

#include <array>

#include "NetworkPort.h"
#include "TpDevuroToolManager.h"
#include "TpLocalizedTexts.h"
#include "TpServiceRegistry.h"

namespace {

const unsigned kFirstShapeTool = 15;
const int kShapeCount = 4;

struct ShapeButton
{
    const wchar_t* label;
    const wchar_t* image;
};

// The index is at once button id, shape number and offset from kFirstShapeTool, so the order must
// match the tool ids: Oval at 2 is tool 17.
const std::array<ShapeButton, kShapeCount> kButtons{{{L"Line", L"tool_line.png"},
                                                     {L"Rectangle", L"tool_rectangle.png"},
                                                     {L"Oval", L"tool_oval.png"},
                                                     {L"Polyline", L"tool_polyline.png"}}};

TpToolOptionsPanelController& bar()
{
    return *TpToolOptionsPanelController::instance();
}

} // namespace

void TpShapeToolOptionsController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    // The panel can be shown again while already filled, so it is reset before buttons are added.
    b.reset();
    b.setDelegate(this);
    for (int id = 0; id < kShapeCount; ++id)
        b.addToggleButton(unsigned(id), tpLocalized(kButtons[id].label), kButtons[id].image,
                          id == m_entry->currentShapeTool(), 0, L"");
    b.show();
}

void TpShapeToolOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    // The bar is shared, so it must not keep a pointer to a controller that dies with its entry.
    b.setDelegate(nullptr);
}

void TpShapeToolOptionsController::onButtonClicked(unsigned id)
{
    // An id beyond the last button falls back to the line, shape 0.
    m_entry->activateTool(id < unsigned(kShapeCount) ? int(id) : 0);
}

TpShapeToolsEntry::TpShapeToolsEntry(TpDevuroToolManager* manager)
    : TpTool(manager, false), m_optionsController(std::make_unique<TpShapeToolOptionsController>(this))
{
}

TpShapeToolsEntry::~TpShapeToolsEntry() = default;

TpTool* TpShapeToolsEntry::shapeTool() const
{
    // setCurrentShapeTool stores any number unchecked; the range is enforced here.
    if (m_shapeTool < 0 || m_shapeTool >= kShapeCount)
        return nullptr;
    return dynamic_cast<TpTool*>(TpDevuroToolManager::instance()->getTool(kFirstShapeTool + unsigned(m_shapeTool)));
}

bool TpShapeToolsEntry::init()
{
    setActive();
    m_optionsController->activateOptionsPanel();
    activeToolPaletteIcon(true);
    if (TpTool* tool = shapeTool())
        tool->init();
    return true;
}

bool TpShapeToolsEntry::exit()
{
    if (TpTool* tool = shapeTool())
        tool->exit();
    activeToolPaletteIcon(false);
    m_optionsController->deactivateOptionsPanel();
    setInActive();
    return true;
}

void TpShapeToolsEntry::activateTool(int shape)
{
    // The old tool must exit before m_shapeTool changes, because shapeTool() looks it up from that
    // field. Going from 0 to 2 exits tool 15, then starts tool 17.
    if (TpTool* tool = shapeTool())
        tool->exit();
    m_shapeTool = shape;
    if (TpTool* tool = shapeTool())
        tool->init();
    tpPort<NetworkPort>().drawStyleEvent(shape);
}

void TpShapeToolsEntry::activateToolOptionsPanel()
{
    if (isActiveFlagSet())
        m_optionsController->activateOptionsPanel();
}
