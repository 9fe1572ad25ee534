/*
 * Decides what a click, a drop or an outside colour change does to the marker selection, and posts
 * picked colours as recorded actions. The selection lives in two places that are updated together
 * here: the current preset inside the presets object, and the colour and tablet ids kept by the
 * controller. Clicks arrive in setSelected and drops in changeSelected; a colour made current by
 * another sender clears the selection. Redraws go through the virtual notifyColorChanged(bool),
 * whose rebuild form is used when the selection is emptied or the custom set may have changed.
 */
#include "TpTavixLibraryController.h"

#include "TpBrushActions.h"
#include "TpColorlessBrush.h"
#include "TpDevuroToolManager.h"
#include "TpModelessDialogManager.h"
#include "TpRazereVivaController.h"
#include "TpTavixGroup.h"
#include "TpTavixPreset.h"
#include "TpTavixPresets.h"
#include "qoPlaybackManager.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {
const wchar_t* const kStandardCollapsed = L"TavixStandardGroupCollapsed";
const wchar_t* const kCustomCollapsed = L"TavixCustomGroupCollapsed";
constexpr unsigned int kResetColourPalette = 2;
constexpr int kTavixLibraryEditor = 5;
} // namespace

TpTavixLibraryController::TpTavixLibraryController(TpTavixPresets& presets)
    : m_standardGroupCollapsed(qoUserPreferenceBool::sCreate(qoString::IString(kStandardCollapsed), false, 0)),
      m_customGroupCollapsed(qoUserPreferenceBool::sCreate(qoString::IString(kCustomCollapsed), false, 0)),
      m_presets(presets)
{
    // Paired with the revoke in the destructor, so the reset list does not keep a pointer to a
    // destroyed controller.
    qoPersistentData::registerResetHandler(this);
    // Before the first canvas view there is no stored colour to start from.
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    m_selectedColorId = view ? view->initialTavixId() : -1;
    if (TpTavixPreset* preset = m_selectedColorId > 0 ? m_presets.GetPreset(m_selectedColorId, true) : nullptr) {
        m_presets.selectPreset(preset);
        // A positive colour id can only have come from a view, so view is not null here.
        m_selectedGroupId = view->initialTavixGroupId();
    } else {
        m_presets.selectPreset(nullptr);
    }
}

TpTavixLibraryController::~TpTavixLibraryController()
{
    qoPersistentData::revokeResetHandler(this);
}

void TpTavixLibraryController::show()
{
    TpModelessDialogManager::theOne().setTavixLibraryVisible(true);
    // Read afresh at each show, and stored without sending m_colorlessEnabledSignal.
    m_colorlessModeEnabled = m_brush && m_brush->isColorlessBlenderEnabled();
}

void TpTavixLibraryController::hide()
{
    TpModelessDialogManager::theOne().setTavixLibraryVisible(false);
}

void TpTavixLibraryController::onClose()
{
    qoPlaybackManager::instance()->addAction(new TpDisplayEditorsAction(kTavixLibraryEditor), true);
}

// The group comes first here, the reverse of setSelected's argument order. Without a current view
// nothing is stored.
void TpTavixLibraryController::storeInitial(int groupId, int colorId)
{
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->setInitialTavixId(groupId, colorId);
}

void TpTavixLibraryController::colorlessOff()
{
    // The flag is cleared before the redraw, so whatever is drawn already sees the mode as off.
    m_colorlessMode = false;
    notifyColorChanged(false);
    if (m_brush)
        m_brush->updateColorlessBlenderMode(false);
}

// The cases are tried in order: the current preset again, another known colour, the colourless
// entry, then the empty selection (-1, -1). The ids are recorded at the end even when no case
// applied.
void TpTavixLibraryController::setSelected(int colorId, int groupId)
{
    const TpTavixPreset* colorless = m_presets.GetColorlessPreset();
    const TpTavixPreset* selected = m_presets.currentPreset();
    const int colorlessId = colorless ? static_cast<int>(colorless->GetCommandID()) : -1;
    TpTavixPreset* clicked = colorId > 0 ? m_presets.GetPreset(colorId, true) : nullptr;
    if (selected && static_cast<int>(selected->GetCommandID()) == colorId) {
        // The selected colour again: only colourless mode ends.
        if (colorless && m_colorlessMode && colorlessId != colorId)
            colorlessOff();
    } else if (clicked) {
        // pickColor has to run before selectPreset: it compares the new colour with the preset
        // that is still current to decide whether colourless mode ends. Selecting first would make
        // the two equal and leave the mode on.
        pickColor(clicked->GetColor());
        m_presets.selectPreset(clicked);
        storeInitial(groupId, colorId);
    } else if (colorless && colorId == colorlessId) {
        // A click on the colourless entry only switches the mode on, and the current preset stays
        // selected. Clicking that preset's colour afterwards therefore reaches the first case and
        // ends the mode without posting the colour again.
        if (!m_colorlessMode) {
            m_colorlessMode = true;
            notifyColorChanged(false);
            if (m_brush)
                m_brush->updateColorlessBlenderMode(true);
        }
    } else if (colorId == -1 && groupId == -1) {
        m_presets.selectPreset(nullptr);
        storeInitial(-1, -1);
    }
    m_selectedColorId = colorId;
    m_selectedGroupId = groupId;
}

void TpTavixLibraryController::setSelectedEmptyColor()
{
    if (m_selectedColorId == -1 || m_selectedGroupId == -1)
        return;
    setSelected(-1, -1);
    m_presets.selectPreset(nullptr);
    notifyColorChanged(true);
}

void TpTavixLibraryController::pickColor(const PaintColor& colour)
{
    const TpTavixPreset* selected = m_presets.currentPreset();
    if ((!selected || !(selected->GetColor() == colour)) && m_colorlessMode)
        colorlessOff();
    // Remembered before the action is added, so an applySelectedColor that runs during the posting
    // finds the colour equal and does not post it twice.
    m_hasPicked = true;
    m_lastPicked = colour;
    // The controller passes itself as sender; a notification that carries this sender back is
    // ignored, so its own pick does not clear the selection.
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(colour, this), true);
    TpDevuroToolManager::instance()->activateDrawingTool();
}

void TpTavixLibraryController::applySelectedColor()
{
    const TpTavixPreset* selected = m_presets.currentPreset();
    if (selected && (!m_hasPicked || !(selected->GetColor() == m_lastPicked)))
        pickColor(selected->GetColor());
}

void TpTavixLibraryController::notifyColorChanged(const PaintColor&, void* sender)
{
    if (sender == this)
        return;
    // Forgetting the last pick lets applySelectedColor post a selected colour again, even one
    // equal to the colour posted before the outside change.
    m_hasPicked = false;
    if (m_colorlessMode)
        colorlessOff();
    setSelectedEmptyColor();
}

bool TpTavixLibraryController::isAllowDragOut(int id) const
{
    return id > 0 && m_presets.GetPreset(id, true);
}

bool TpTavixLibraryController::isAllowDragIn(int id) const
{
    // Only members of the custom group accept a drop; isAllowDelete uses the same test, which
    // keeps the standard colours from being removed.
    const TpTavixPreset* preset = id > 0 ? m_presets.GetPreset(id, true) : nullptr;
    return preset && preset->GetGroupName() == qoString::IString(TpTavixPresets::GROUP_PRESET_CUSTOM);
}

// Three situations are told apart: a drop inside the selected colour's own tablet, a drop of that
// colour elsewhere, and a drop of the pending complementary colour. A refused drop returns early
// without a redraw; the others reach the rebuild at the end.
void TpTavixLibraryController::changeSelected(int colorId, int groupId)
{
    const int dragged = m_selectedColorId;
    if (colorId == dragged)
        return;
    const qoString::IString custom(TpTavixPresets::GROUP_PRESET_CUSTOM);
    if (groupId == m_selectedGroupId) {
        // Within one tablet: two custom colours swap.
        if (dragged < 0 || !isAllowDragOut(dragged) || colorId < 0)
            return;
        const TpTavixPreset* preset = m_presets.GetPreset(dragged, true);
        if (isAllowDragIn(colorId) && preset) {
            m_presets.SwapPresets(preset->GetGroupName(), dragged, colorId);
            setSelected(m_selectedColorId, m_selectedGroupId);
        }
    } else if (dragged >= 0 && isAllowDragOut(dragged)) {
        if (colorId >= 0) {
            if (!isAllowDragIn(colorId))
                return;
            // Dragging colour 12 from tablet 1 onto custom colour 40 in tablet 3 calls
            // InsertCustomPreset(40, 12). The new copy becomes the selection with its own id, and
            // the tablet id becomes 3 below. A null result leaves the selected colour as it was.
            if (TpTavixPreset* copy = m_presets.InsertCustomPreset(colorId, dragged)) {
                m_presets.selectPreset(copy);
                m_selectedColorId = static_cast<int>(copy->GetCommandID());
            }
        } else if (groupId >= 0) {
            if (TpTavixPreset* copy = m_presets.PushCustomPreset(dragged)) {
                m_presets.selectPreset(copy);
                m_selectedColorId = static_cast<int>(copy->GetCommandID());
            }
        } else {
            // Out of every tablet: a custom colour is deleted, unless it was
            // taken from the current-colour panel.
            if (!isAllowDelete(dragged) || m_selectedGroupId == kCurrentColorTablet)
                return;
            m_presets.RemovePreset(custom, dragged);
            m_presets.selectPreset(nullptr);
        }
    } else {
        if (!m_complementaryPressed || !m_complementaryDropPending)
            return;
        // Both flags are cleared before the edit, so one gesture adds at most one colour.
        m_complementaryPressed = m_complementaryDropPending = false;
        if (colorId >= 0 && isAllowDragIn(colorId))
            m_presets.InsertCustomPreset(colorId, m_complementaryColorId);
        else if (colorId < 0 && groupId >= 0)
            m_presets.PushCustomPreset(m_complementaryColorId);
        m_complementaryColorId = -1;
    }
    if (groupId > 0)
        m_selectedGroupId = groupId;
    notifyColorChanged(true);
}

void TpTavixLibraryController::setColorlessMode(bool colorless)
{
    if (colorless == m_colorlessMode)
        return;
    m_colorlessMode = colorless;
    notifyColorChanged(false);
    if (m_brush)
        m_brush->updateColorlessBlenderMode(colorless);
}

void TpTavixLibraryController::enableColorlessMode(bool enabled, bool force)
{
    // force passes the state on even when it is unchanged, which reaches listeners after show()
    // has set the flag silently.
    if (!force && enabled == m_colorlessModeEnabled)
        return;
    m_colorlessModeEnabled = enabled;
    m_colorlessEnabledSignal.send(enabled);
    notifyColorChanged(false);
}

void TpTavixLibraryController::restorePressedOverlay(int previousId)
{
    m_restorePressedOverlaySignal.send(previousId, m_selectedColorId);
}

void TpTavixLibraryController::OnToResetData(qoPersistentData::PrefResetType type)
{
    if (!(type & kResetColourPalette))
        return;
    const TpTavixPreset* selected = m_presets.currentPreset();
    // The id is kept rather than the pointer, because emptying the custom set may delete the
    // preset. Looking the id up afterwards tells whether the selection survived, as a standard
    // colour does.
    const int remembered = selected ? static_cast<int>(selected->GetCommandID()) : -1;
    m_presets.RemoveCustomColors();
    if (remembered != -1 && !m_presets.GetPreset(remembered, true))
        m_selectedColorId = m_selectedGroupId = -1;
    qoUserPreference::reset(qoString::IString(kStandardCollapsed));
    qoUserPreference::reset(qoString::IString(kCustomCollapsed));
}
