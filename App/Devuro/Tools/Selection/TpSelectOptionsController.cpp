/*
 * Fills the shared tool options bar for the selection tool and keeps it in step with that tool.
 * Activation builds one of two layouts from the tool's current settings and registers the
 * controller as the bar's delegate; clicks and slider changes then come back here and are passed
 * to the tool, which owns the settings. In the other direction, the update and set methods push
 * tool state into the bar, and they do nothing unless the panel is shown.
 */
#include "TpSelectOptionsController.h"

#include "MaskImageManager.h"
#include "NetworkPort.h"
#include "TpDevuroToolManager.h"
#include "TpHotkeyHandler.h"
#include "TpMMControls.h"
#include "TpSelectNew.h"
#include "TpServiceRegistry.h"
#include "ilSmartImage.h"
#include "TpToolTexts.h"

namespace {

// These command ids serve only to look up labels and hotkey text. A click arrives with the item's
// own id instead, such as 0 for the rectangle.
constexpr TpCommandID kRectangleCommand = TpCommandID(688);
constexpr TpCommandID kOvalCommand = TpCommandID(610);
constexpr TpCommandID kLassoCommand = TpCommandID(689);
constexpr TpCommandID kPolylineCommand = TpCommandID(611);
constexpr TpCommandID kMagicWandCommand = TpCommandID(2022);
constexpr TpCommandID kInvertCommand = TpCommandID(2023);
constexpr TpCommandID kDeselectCommand = TpCommandID(508);
constexpr unsigned kQuickTransformTool = 32;

const wchar_t* const kShapeBackground = L"bk_tool_active.png";
const wchar_t* const kModeBackground = L"bk_tool_selected.png";

using TpToolTexts::localized;

TpToolOptionsPanelController& bar() { return *TpToolOptionsPanelController::instance(); }

} // namespace

void TpSelectOptionsController::activateOptionsPanel()
{
    const int shape = m_tool->getShapeType();
    const int mode = m_tool->getOperationMode();
    // Kept for as long as this layout is up, so later calls test which items were really added,
    // even if the tool's own flag changes meanwhile.
    m_classic = m_tool->isInClassicMode();
    TpToolOptionsPanelController& b = bar();
    b.reset();
    b.setDelegate(this);
    // A shape's button id is its EShapeType value, so the same number selects the pressed button
    // here, is cast back to a shape on a click, and finds the button in setShapeMode.
    auto shapeToggle = [&](unsigned id, const qoString::IString& tip, const wchar_t* image) {
        b.addToggleButton(id, tip, image, shape == int(id), 1, kShapeBackground);
    };
    if (m_classic) {
        shapeToggle(0, TpMMControls::getCommandLabel(kRectangleCommand, true), L"select_rectangle.png");
        shapeToggle(2, TpMMControls::getCommandLabel(kLassoCommand, true), L"select_lasso.png");
        shapeToggle(5, localized(L"Entire Layer"), L"tool_transformlayer.png");
    } else {
        shapeToggle(0, TpMMControls::getCommandLabel(kRectangleCommand, false), L"select_rectangle.png");
        shapeToggle(1, TpMMControls::getCommandLabel(kOvalCommand, false), L"select_oval.png");
        shapeToggle(2, TpMMControls::getCommandLabel(kLassoCommand, false), L"select_lasso.png");
        shapeToggle(3, TpMMControls::getCommandLabel(kPolylineCommand, false), L"select_polyline.png");
        shapeToggle(4, TpMMControls::getCommandLabel(kMagicWandCommand, false), L"select_magicWand.png");
        b.addSeperator();
        // The range matches the 1 to 255 to which the tool clamps recorded tolerances. The
        // starting value is the tool's present one, 32 if it was never changed.
        TpToolOptionRegulator* tolerance = b.addRegulator(kToleranceId, L"Tolerance", localized(L"Tolerance: 1~255"));
        tolerance->setMaxMinValue(255, 1);
        tolerance->setDefaultValue(m_tool->getMagicWandTolerance());
        const qoString::IString& sampleTip = localized(L"Sample one/Sample all layers");
        b.addToggleButton(kSampleAllLayersId, localized(L"Sample All Layers"), sampleTip, sampleTip,
                          L"tool_sampleAllLayers_on.png",
                          L"tool_sampleAllLayers_off.png", m_tool->doesMagicWandUseAllLayers());
        b.addSeperator();
        // Row order must follow the values of MaskImage::EType, because the index is compared with
        // the mode and cast back to it on a click. Row 1, Add, gets id kFirstModeId + 1, and
        // clicking it yields EType(1).
        const wchar_t* const modes[3][2] = {
            {L"Replace", L"select_replace.png"}, {L"Add", L"select_add.png"}, {L"Remove", L"select_remove.png"}};
        for (unsigned i = 0; i < 3; ++i)
            b.addToggleButton(kFirstModeId + i, localized(modes[i][0]), modes[i][1], mode == int(i), 2,
                              kModeBackground);
        b.addSeperator();
        // A copy, because the hotkey text is added to it; without a hotkey handler the plain label
        // is used.
        qoString::IString invert = localized(L"Invert");
        if (TpHotkeyHandler* keys = TpHotkeyHandler::makeMeTheOne())
            invert = keys->appendHotkeyString(invert, true, kInvertCommand, false);
        b.addButton(kInvertId, invert, L"select_invert.png");
        b.addButton(kDeselectId, TpMMControls::getCommandLabel(kDeselectCommand, false), L"select_deselect.png");
        enableWandItems(shape == TpSelectNew::kMagicWand);
    }
    b.show();
    // Must be set before the status update, which returns at once while the panel counts as
    // hidden.
    m_shown = true;
    updateOptionsStatus();
}

void TpSelectOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    // Detaches the controller, so the shared bar keeps no pointer to it once another tool takes
    // over.
    b.setDelegate(nullptr);
    m_shown = false;
}

void TpSelectOptionsController::updateOptionsStatus()
{
    // The classic layout has no Invert or Deselect button to enable.
    if (!m_shown || m_classic)
        return;
    // What the Deselect command asks: a selection with content.
    const bool selected = MaskImageManager::instance()->hasSelection();
    bar().setItemEnabled(kInvertId, selected);
    bar().setItemEnabled(kDeselectId, selected);
}

void TpSelectOptionsController::updateUI()
{
    if (!m_shown)
        return;
    setShapeMode(m_tool->getShapeType());
    if (!m_classic)
        enableWandItems(m_tool->getShapeType() == TpSelectNew::kMagicWand);
}

// Shows a mode the tool already has, without setting it there. The mode must be 0 to 2, as it is
// added to the first id unchecked.
void TpSelectOptionsController::setOperationMode(int mode)
{
    if (m_shown && !m_classic)
        bar().setButtonPressed(kFirstModeId + unsigned(mode), true);
}

void TpSelectOptionsController::setShapeMode(int shape)
{
    if (m_shown)
        bar().setButtonPressed(unsigned(shape), true);
}

void TpSelectOptionsController::enableWandItems(bool enabled)
{
    bar().setItemEnabled(kToleranceId, enabled);
    bar().setItemEnabled(kSampleAllLayersId, enabled);
}

void TpSelectOptionsController::onButtonClicked(unsigned id)
{
    if (id <= 4) {
        m_tool->setShapeType(TpSelectNew::EShapeType(id));
    } else if (id >= kFirstModeId && id < kFirstModeId + 3) {
        m_tool->setOperationMode(MaskImage::EType(id - kFirstModeId));
    } else if (id == kSampleAllLayersId) {
        // The new value is the opposite of the tool's setting; the button's own state is not
        // consulted.
        m_tool->setMagicWandUseAllLayers(!m_tool->doesMagicWandUseAllLayers());
    } else if (id == kInvertId) {
        // As the menu's Invert: inverting everything selected deselects.
        if (MaskImageManager::instance()->paintCoreSelectionMaskImage()->isSelectedAll())
            m_tool->onDeselect();
        else
            m_tool->onInvertSelection();
    } else if (id == kDeselectId) {
        m_tool->onDeselect();
    }
    // Asks the tool for the shape again, since the click may have switched to or from the magic
    // wand.
    if (!m_classic)
        enableWandItems(m_tool->getShapeType() == TpSelectNew::kMagicWand);
    // Serving the quick transform's select phase, the click counts as the
    // quick transform's.
    TpDevuroToolManager* manager = TpDevuroToolManager::existing();
    if (manager && manager->isToolActive(kQuickTransformTool))
        tpPort<NetworkPort>().quickTransformEvent(id);
    else
        tpPort<NetworkPort>().selectEvent(id);
}

void TpSelectOptionsController::onRegulatorValueChanged(unsigned id, int value)
{
    if (id == kToleranceId)
        m_tool->setMagicWandTolerance(value);
}
