/*
 * Edits the current brush for the properties window and the resize tool, and tells the other brush
 * windows about it. A change goes into the preset held in m_brushPreset, the save timer is
 * started, the brush is queued to the brush tool again and the library, palette and marking menu
 * are notified; the write to the library waits for the timer or for a step that must flush it
 * first. m_brushId, m_brushPreset and m_params describe one brush and change together, so
 * setBrush() has to run before rows are built. The view may be null or hidden, and the rows are
 * then still listed for the resize tool.
 */
#include "TpQBrushEditorDialogController.h"

#include <algorithm>
#include <cmath>

#include "BrushPresetMetaParams.h"
#include "BrushWindowsPort.h"
#include "NetworkPort.h"
#include "PaintManager.h"
#include "TpBrush.h"
#include "TpBrushEditorWindow.h"
#include "TpBrushManager.h"
#include "TpColorlessModeHost.h"
#include "TpDevuroToolManager.h"
#include "TpModelessDialogManager.h"
#include "TpPenPressureController.h"
#include "TpPreviewGenerator.h"
#include "TpQBrushGodDialog.h"
#include "TpQWindowMgr.h"
#include "TpServiceRegistry.h"
#include "qoPersistentData.h"
#include "qoResourceManager.h"
#include "qoTimer.h"

namespace {

using Catalogue = TpBrushParamCatalogue;

// A change counts only beyond this, so that a slider sending the brush's
// own value back changes nothing.
constexpr double kChangeEpsilon = 1e-6;

// Shared by the whole program and null until setMarkingMenuNotice() is called, so
// fireBrushChangeEvent() tests it before each use.
TpQBrushEditorDialogController::MarkingMenuNotice sMarkingMenuNotice = nullptr;

// Without a resource manager the key itself is shown, so a label is not lost.
qoString::IString localized(const qoString::IString& key)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    return resources ? resources->localizedString(key) : key;
}

// The subtraction is done in double. 0.5 against 0.5000001 counts as equal, 0.5 against 0.501 as a
// change. From 16 upwards neighbouring floats lie more than the epsilon apart, so there only
// identical values count as equal.
bool differs(float a, float b)
{
    return std::fabs(double(a) - double(b)) > kChangeEpsilon;
}

TpBrushManager& brushes()
{
    return TpBrushManager::theOne();
}

// A result of -1 means that there is no stack to work on; changeParamValue() tests for it before
// touching the canvas.
int currentStack()
{
    return PaintCore.GetCurrentLayerStack();
}

// Writes the value an id edits; ranges take the addressed end only.
void writeValue(BrushPreset& p, int id, float v)
{
    // Each range is read whole, one end is replaced and the whole is written back, so the other
    // end survives. With a radius of 2 to 10, kMinSize with 4 gives 4 to 10.
    BrushPreset::ParamRange r;
    switch (id) {
    case Catalogue::kHardness: p.setHardness(v); break;
    case Catalogue::kMaxSize: r = p.getRadius(), r.maximum = v, p.setRadius(r); break;
    case Catalogue::kMinSize: r = p.getRadius(), r.minimum = v, p.setRadius(r); break;
    case Catalogue::kMaxOpacity: r = p.getStrokeOpacity(), r.maximum = v, p.setStrokeOpacity(r); break;
    case Catalogue::kMinOpacity: r = p.getStrokeOpacity(), r.minimum = v, p.setStrokeOpacity(r); break;
    case Catalogue::kMaxFlow: r = p.getFlow(), r.maximum = v, p.setFlow(r); break;
    case Catalogue::kMinFlow: r = p.getFlow(), r.minimum = v, p.setFlow(r); break;
    case Catalogue::kStampSpacing: p.setSpacingBias(v); break;
    case Catalogue::kRoundness: p.setSquish(v); break;
    case Catalogue::kSlant: p.setAngle(v); break;
    case Catalogue::kScale: p.setTiltFactor(v); break;
    case Catalogue::kRadiusJitter: p.setRadiusJitter(v); break;
    case Catalogue::kOpacityJitter: p.setStrokeOpacityJitter(v); break;
    case Catalogue::kFlowJitter: p.setFlowJitter(v); break;
    case Catalogue::kRotationJitter: p.setRotationJitter(v); break;
    case Catalogue::kSpaceNoise: p.setSpacingNoise(v); break;
    case Catalogue::kBasicStrength: p.setStrength(v, false); break;
    case Catalogue::kBasicWetness: p.setWetness(v, false); break;
    case Catalogue::kBasicBlending: p.setBlending(v, false); break;
    case Catalogue::kBasicPersistence: p.setPersistence(v, false); break;
    case Catalogue::kBasicDilution: p.setDilution(v, false); break;
    // An id without a case leaves the preset as it is. The Basic tab's size, opacity and flow do
    // not come here under their own ids: updateRange() turns each into its maximum and minimum id
    // first.
    default: break;
    }
}

// The ids whose change resets the pen pressure window's curve.
bool resetsPressure(int id)
{
    // The size ids are absent because their changes run through applyEnd(), which resets the curve
    // itself. This test serves the default branch of changeParamValue().
    return id == Catalogue::kMaxOpacity || id == Catalogue::kMinOpacity || id == Catalogue::kMaxFlow ||
           id == Catalogue::kMinFlow;
}

// Format style, decimals and scale are not carried over, so the resize tool gets its value text
// from formatPrimaryParam() and formatAngleParam().
TpBrushEditorParams::Param toolParam(const TpQBrushEditorDialog::Param& p)
{
    TpBrushEditorParams::Param out;
    out.label = p.m_label;
    out.minimum = p.m_min;
    out.maximum = p.m_max;
    out.step = p.m_step;
    out.value = p.m_value;
    return out;
}

} // namespace

// Built on the first call and destroyed with the program's other statics, which is why
// onAppShutdown() lets go of the heavy members earlier.
TpQBrushEditorDialogController& TpQBrushEditorDialogController::instance()
{
    static TpQBrushEditorDialogController theOne;
    return theOne;
}

TpQBrushEditorDialogController::TpQBrushEditorDialogController()
    : m_saveTimer(std::make_unique<qoTimer>(kSaveDelay, nullptr, false))
{
    qoPersistentData::registerResetHandler(this);
    // The timer only saves; updateBrush() starts it after a change, and the flushing paths call
    // onSaveBrush() directly.
    m_saveTimer->fireSignal().addCallback(
        new qoRTB::FunctionVoidMember<TpQBrushEditorDialogController>(this, &TpQBrushEditorDialogController::onSaveBrush),
        m_signalClient);
}

TpQBrushEditorDialogController::~TpQBrushEditorDialogController()
{
    qoPersistentData::revokeResetHandler(this);
    // Only its own registration is taken back; parameters installed by another object stay in
    // place.
    if (TpBrushEditorParams::current() == this)
        TpBrushEditorParams::install(nullptr);
    // The timer is already null here if onAppShutdown() has run.
    if (m_saveTimer)
        m_saveTimer->stop();
}

// A view is filled with its sections and rows as soon as it is attached. Null detaches it, after
// which the methods that touch the window skip that part or return.
void TpQBrushEditorDialogController::setView(TpBrushEditorWindow* view)
{
    m_view = view;
    if (m_view)
        prepareControls();
}

void TpQBrushEditorDialogController::listenForShutdown(qoRTB::SignalVoid& shutdown)
{
    // Guards against a second registration, which would run the shutdown handler twice.
    if (m_listening)
        return;
    shutdown.addCallback(new qoRTB::FunctionVoidMember<TpQBrushEditorDialogController>(
                             this, &TpQBrushEditorDialogController::onAppShutdown),
                         m_signalClient);
    m_listening = true;
}

// Saves through the manager directly, because onSaveBrush() could queue the brush to the tool
// again. The save has to come before the preset is released below.
void TpQBrushEditorDialogController::onAppShutdown()
{
    // The last change of a drag that ended just before the quit is kept;
    // the brush tool has gone already.
    if (isSavePending() && m_brushPreset && brushes().getPresetById(m_brushId))
        brushes().save(m_brushPreset.get());
    // The controller is a static object, so without these releases the images, the generators and
    // the preset would live on until static destruction.
    m_previewGenerator = nullptr;
    m_stampPreviewGenerator = nullptr;
    m_previewImage = nullptr;
    m_stampPreviewImage = nullptr;
    m_brushPreset = nullptr;
    m_params.clear();
    if (m_saveTimer)
        m_saveTimer->stop();
    // From here on isSavePending() answers false and updateBrush() skips the start of the timer,
    // so late calls find nothing to run.
    m_saveTimer.reset();
}

void TpQBrushEditorDialogController::setMarkingMenuNotice(MarkingMenuNotice notice)
{
    sMarkingMenuNotice = notice;
}

// ---- the window ---------------------------------------------------------------------

TpQWindow* TpQBrushEditorDialogController::window()
{
    return TpQWindowMgr::instance()->brushEditorDialogQWindow();
}

// True implies that m_view is not null, and callers use the view without a further test on the
// strength of it.
bool TpQBrushEditorDialogController::windowVisible() const
{
    return m_view && m_view->isVisible();
}

bool TpQBrushEditorDialogController::isVisible()
{
    return windowVisible();
}

void TpQBrushEditorDialogController::show()
{
    // The brush is taken and the window filled while it may still be hidden, hence the forced
    // update; it is shown only once its content matches the brush.
    if (m_view) {
        setBrush();
        updateDialog(true);
        m_view->showExportButton(true);
        m_view->enableEditButton(true);
        m_view->showWindow();
    }
    // Recorded even without a view, so the wish to have the window open is kept.
    TpModelessDialogManager::theOne().setBrushEditorVisible(true);
}

void TpQBrushEditorDialogController::hide()
{
    // A window that is already hidden causes no events and leaves the stored visibility alone.
    if (!windowVisible())
        return;
    // Capture mode is ended in the window before it disappears and in the brush tool afterwards,
    // so that neither goes on capturing with no window open.
    m_view->exitCaptureMode();
    m_view->hideWindow();
    TpModelessDialogManager::theOne().setBrushEditorVisible(false);
    TpBrush::setCaptureMode(0);
    fireBrushChangeEvent(kChangeAll);
}

// Shows the window with the content it has; unlike show() it neither takes the brush again nor
// rebuilds rows.
void TpQBrushEditorDialogController::onShow()
{
    if (m_view)
        m_view->showWindow();
}

void TpQBrushEditorDialogController::onClose()
{
    if (m_view)
        m_view->closeWindow();
}

void TpQBrushEditorDialogController::storeFrameInfo()
{
    if (!m_view)
        return;
    int left = 0, top = 0, right = 0, bottom = 0;
    m_view->frameGeometry(left, top, right, bottom);
    TpModelessDialogManager& dialogs = TpModelessDialogManager::theOne();
    dialogs.setBrushEditorPosition(left, top);
    // The frame's right and bottom edges are inclusive, hence the 1: left 10 and right 269 make a
    // width of 260.
    dialogs.setBrushEditorSize(right - left + 1, bottom - top + 1);
}

// type is a set of bits, so the brush reset is recognised among others. The pending change is
// dropped here, not flushed.
void TpQBrushEditorDialogController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The library goes back to its factory state: a pending save of the old
    // brush would write into it.
    if (type & TpModelessDialogManager::kResetBrushes)
        stopSaveTimer();
}

void TpQBrushEditorDialogController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // One bit in common with kResetAll is enough. This part restores position, size and sections
    // and leaves the brush alone.
    if ((type & TpModelessDialogManager::kResetAll) && m_view) {
        if (m_view->isVisible())
            m_view->hideWindow();
        m_view->positionWindow();
        m_view->defaultSize();
        prepareSectionCollaspeStatus();
        showSections();
    }
    if (!(type & TpModelessDialogManager::kResetBrushes))
        return;
    // The presets of the library before the reset are gone.
    clearRows();
    // Fetched directly and not through setBrush(), which would begin by flushing a pending change
    // into the library that has just been reset.
    m_brushId = TpBrush::m_QueueHead;
    m_brushPreset = brushes().getPresetById(m_brushId);
    // A window that was never realized has nothing to refill; show() fills it when it is first
    // opened. The forced update is needed because hide() has just made the window invisible.
    if (m_view && m_view->realized()) {
        hide();
        m_view->positionWindow();
        m_view->defaultSize();
        prepareSectionCollaspeStatus();
        showSections();
        updateDialog(true);
    }
}

// ---- sections and the fixed content --------------------------------------------------

void TpQBrushEditorDialogController::prepareControls()
{
    if (!m_view)
        return;
    TpBrushEditorWindow& w = *m_view;
    // Adds one section's sliders in catalogue order. The labels in the catalogue are keys, so each
    // is localized on its copy in param before it reaches the window.
    auto addRows = [&](int section) {
        for (int id : Catalogue::advancedIds(section)) {
            Param param;
            int s = 0;
            Catalogue::find(id, param, s);
            param.m_label = localized(param.m_label);
            // The tilt choices belong directly above this slider, so the selector is added just
            // before its row.
            if (id == Catalogue::kScale) {
                w.addTiltSelector(section);
                for (const auto& option : Catalogue::tiltOptions())
                    w.addTiltOption(localized(option.label), option.type);
            }
            w.addAdvancedParamWidget(param, section);
        }
    };
    for (int section = 0; section < Catalogue::kSectionCount; ++section) {
        // Widgets appear in the order they are added: in this section the brush type list stands
        // above the title, the texture and capture widgets between the title and the sliders.
        if (section == 3) {
            w.addBrushTypeWidget();
            addBrushTypes();
        }
        w.addSectionTitle(section, localized(Catalogue::kSectionTitles[section]));
        if (section == 3) {
            w.addTextureWidget(section);
            w.addCaptureTypeWidget(section);
            for (const auto& capture : Catalogue::captureTypes())
                w.addCaptureType(localized(capture.label), capture.type);
        }
        addRows(section);
    }
    // Comes last because a section can be collapsed only after its title and rows exist.
    prepareSectionCollaspeStatus();
    showSections();
}

void TpQBrushEditorDialogController::addBrushTypes()
{
    for (const auto& type : Catalogue::brushTypes()) {
        if (Catalogue::separatorBefore(type.type))
            m_view->addBrushTypeSeparator();
        m_view->addBrushType(localized(type.label), type.type);
    }
}

// Reports the stored state, whether or not the window is open. An index outside the sections
// counts as not visible.
bool TpQBrushEditorDialogController::isSectionVisible(int section) const
{
    return section >= 0 && section < Catalogue::kSectionCount && m_sectionExpanded[section];
}

void TpQBrushEditorDialogController::prepareSectionCollaspeStatus()
{
    const TpModelessDialogManager& dialogs = TpModelessDialogManager::theOne();
    // The stored flags count groups from 1 and mean collapsed, while the array counts from 0 and
    // means expanded: section 0 is the negation of group 1.
    for (int i = 0; i < Catalogue::kSectionCount; ++i)
        m_sectionExpanded[i] = !dialogs.isBrushPropertyGroupCollapsed(i + 1);
}

void TpQBrushEditorDialogController::showSections()
{
    if (!m_view)
        return;
    for (int i = 0; i < Catalogue::kSectionCount; ++i)
        m_sectionExpanded[i] ? m_view->showSection(i) : m_view->hideSection(i);
}

// Works without a view too; the new state is then stored and applied by showSections() when a view
// is attached.
void TpQBrushEditorDialogController::toggleSection(int section)
{
    if (section < 0 || section >= Catalogue::kSectionCount)
        return;
    const bool wasExpanded = m_sectionExpanded[section];
    m_sectionExpanded[section] = !wasExpanded;
    if (m_view)
        wasExpanded ? m_view->hideSection(section) : m_view->showSection(section);
    // The old expanded state is exactly the new collapsed state. Closing an open section 2 stores
    // true for group 3.
    TpModelessDialogManager::theOne().setBrushPropertyGroupCollasped(section + 1, wasExpanded);
}

// ---- the current brush -----------------------------------------------------------------

bool TpQBrushEditorDialogController::isSavePending() const
{
    // After the shutdown there is no timer, and so no pending save.
    return m_saveTimer && m_saveTimer->isRunning();
}

// Drops the pending save; a caller that wants to keep the change calls onSaveBrush() instead.
void TpQBrushEditorDialogController::stopSaveTimer()
{
    if (m_saveTimer)
        m_saveTimer->stop();
}

// The list and the widgets are emptied together, since a row left in only one of them would show
// or index a parameter of the previous brush.
void TpQBrushEditorDialogController::clearRows()
{
    m_params.clear();
    if (m_view) {
        m_view->removeAllBasicParams();
        m_view->removeAllParams();
    }
}

// Tells the host whether the current brush's medium offers colourless blending. Without a host
// there is nothing to do. The update methods call this after queueing the brush.
void TpQBrushEditorDialogController::enableColorless(bool refresh)
{
    if (TpColorlessModeHost* host = TpColorlessModeHost::current())
        host->enableColorlessMode(isColorlessBlenderEnabled(), refresh);
}

// Makes the brush at the queue's head the current one. It leaves the row list empty, and each
// caller fills it again, through updateDialog() or preparePrimaryParams().
void TpQBrushEditorDialogController::setBrush()
{
    // A pending change belongs to the brush being left.
    if (isSavePending())
        onSaveBrush();
    // Emptied before the lookup, so that an id without a preset does not keep the rows of the
    // previous brush in the list.
    m_params.clear();
    m_brushId = TpBrush::m_QueueHead;
    m_brushPreset = brushes().getPresetById(m_brushId);
    if (!m_brushPreset)
        return;
    enableColorless(false);
    // Filling and drawing shapes exclude each other, so picking a flood fill brush ends the shape
    // tools, provided that a tool manager already exists.
    if (brushes().isFloodFill(m_brushId) || brushes().isFloodFillAll(m_brushId))
        if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
            tools->deactivateShapeTools();
    clearRows();
}

void TpQBrushEditorDialogController::notifyBrushChanged(int flags)
{
    // A new colour leaves the brush as it is: only the previews follow.
    if (flags == kChangeColor) {
        // The colour passed is a mere placeholder, as notifyColorChanged() ignores its arguments.
        // The test above is for equality: kChangeColor combined with other flags takes the full
        // path below.
        notifyColorChanged(PaintColor(), nullptr);
        return;
    }
    onBrushChanged();
}

// Capture mode is ended and open edits are baked down before setBrush() replaces the preset; only
// then are the rows rebuilt, and last the colourless state is matched to the new brush.
void TpQBrushEditorDialogController::onBrushChanged()
{
    if (m_view)
        m_view->setCaptureMode(false);
    if (TpDevuroToolManager* tools = TpDevuroToolManager::existing())
        tools->bakeDownEditTools(true);
    TpBrush::setCaptureMode(0);
    setBrush();
    updateDialog(false);
    if (isColorlessBlenderBrush())
        PaintCore.CleanStampSourceImage(-2);
    if (isColorlessBlenderEnabled()) {
        TpColorlessModeHost* host = TpColorlessModeHost::current();
        // The new brush takes over the mode the host is in; without a host it is treated as not
        // colourless.
        updateColorlessBlenderMode(host && host->getColorlessMode());
    }
}

void TpQBrushEditorDialogController::notifyColorChanged(const PaintColor&, void*)
{
    // A hidden window needs no previews; updateDialog() schedules them when the window is filled
    // again.
    if (windowVisible())
        schedulePreviews();
}

// Rebuilds all rows from the preset. A customizable brush gets Basic and Advanced rows, another
// one its meta parameters, with the Advanced rows only if m_alwaysShowAdvanced is set. A forced
// update uses m_view untested, so the caller must have a view, as both forcing callers check.
void TpQBrushEditorDialogController::updateDialog(bool force)
{
    if (!m_brushPreset)
        return;
    clearRows();
    const bool customizable = m_brushPreset->isCustomizable();
    // With the window hidden just m_params is filled, which is what the resize tool reads; the
    // widgets wait for a forced update.
    if (!force && !windowVisible()) {
        customizable ? addBasicParamWidgets(false) : addMetaParamWidgets(false);
        return;
    }
    if (customizable) {
        addBasicParamWidgets(true);
        addAdvancedWidgets();
        m_view->setTabCurrentIndex();
    } else {
        addMetaParamWidgets(true);
        if (m_alwaysShowAdvanced) {
            addAdvancedWidgets();
            m_view->setTabCurrentIndex();
        }
        m_view->showStandardMediaView(m_alwaysShowAdvanced);
    }
    m_view->setBrushName(brushes().getBrushDisplayName(m_brushId));
    setBrushIcon();
    m_view->scheduleBrushPreviewUpdate();
    // This adds the stamp preview, which a brush with meta parameters does not get here.
    if (customizable)
        schedulePreviews();
}

void TpQBrushEditorDialogController::addRow(const Param& param, bool force)
{
    // The row is listed even if no widget is made for it, because the resize tool needs it with
    // the window closed.
    m_params.push_back(param);
    if (m_view && (force || m_view->isVisible()))
        m_view->addBasicParamWidget(param);
}

void TpQBrushEditorDialogController::addBasicParamWidgets(bool force)
{
    if (!m_brushPreset)
        return;
    const BrushPreset& preset = *m_brushPreset;
    auto row = [&](int id) {
        Param param = Catalogue::basicParam(id, preset);
        param.m_label = localized(param.m_label);
        addRow(param, force);
    };
    // Size comes first, so it sits at position 0 of m_params, where getPrimaryParamAt() expects
    // it. Which rows follow depends on the stamp blend style.
    row(Catalogue::kBasicSize);
    for (int id : Catalogue::basicIdsAfterSize(preset.getStampBlendStyle()))
        row(id);
}

void TpQBrushEditorDialogController::addMetaParamWidgets(bool force)
{
    if (!m_brushPreset)
        return;
    const BrushPreset& preset = *m_brushPreset;
    // The window has a fixed number of meta rows; parameters beyond kMetaRowCount get no row.
    const size_t count = std::min<size_t>(preset.getMetaParamCount(), Catalogue::kMetaRowCount);
    for (size_t i = 0; i < count; ++i) {
        const BrushPreset::MetaParameter* meta = preset.getMetaParamAt(i);
        // An empty entry leaves its slot empty.
        if (!meta || meta->name.isEmpty())
            continue;
        Param param;
        // The slot in the preset, which may differ from the position in m_params: if slot 1 is
        // empty, slot 2 lands at position 1. Code that starts from a position must therefore go
        // through m_index.
        param.m_index = int(i);
        param.m_label = localized(meta->label);
        param.m_labelLocalized = true;
        param.setRangeStep(meta->min, meta->max, meta->step, meta->formatStyle, meta->decimals, 1);
        // The plain label is set before the value, because updateMetaParamWidgetsValue() replaces
        // it with label and value text for a parameter that names its values.
        if (m_view && (force || m_view->isVisible())) {
            m_view->setMetaParamRange(param);
            m_view->setMetaParamText(int(i), param.m_label, true);
            updateMetaParamWidgetsValue(int(i), preset.getMetaParamValueAt(i));
        }
        m_params.push_back(param);
    }
}

void TpQBrushEditorDialogController::updateMetaParamWidgetsValue(int slot, float value)
{
    if (!m_view || !m_brushPreset || slot < 0 || slot >= Catalogue::kMetaRowCount)
        return;
    const BrushPreset::MetaParameter* meta = m_brushPreset->getMetaParamAt(size_t(slot));
    if (!meta)
        return;
    m_view->setMetaParamValue(slot, value);
    // Only a parameter that names its values shows the value inside its label, so the text is
    // built anew at each change. The others keep the label set when the row was made.
    if (meta->valueName) {
        qoString::IString label = localized(meta->label);
        label.append(Catalogue::LABEL_VALUE_SEPARATOR);
        label.append(formatMetaParameterValueText(*meta, value));
        m_view->setMetaParamText(slot, label, true);
    }
}

void TpQBrushEditorDialogController::addAdvancedWidgets()
{
    if (!m_brushPreset || !m_view)
        return;
    const BrushPreset& preset = *m_brushPreset;
    updateAdvancedWidgets();
    const int style = preset.getStampBlendStyle();
    if (style == 2 || style == 3 || isColorlessBlenderBrush())
        m_view->deleteCaptureType(TpQBrushEditorDialog::kCaptureShapeColor);
    else
        addColorTextureType();
    m_view->setCaptureType(Catalogue::captureTypeOf(preset.getTextureType()));
    m_view->showCustomMediaTypeView(true);
    m_view->enableStrokeOpacityWidget(preset.useStrokeOpacity());
    if (preset.useColorTexture())
        addColorTextureType();
    else
        m_view->deleteCaptureType(TpQBrushEditorDialog::kCaptureShapeColor);
}

void TpQBrushEditorDialogController::addColorTextureType()
{
    // The test keeps the entry from being listed twice, as prepareControls() has already added the
    // capture types and one refresh may ask for this one more than once.
    if (m_view && !m_view->existsCaptureType(TpQBrushEditorDialog::kCaptureShapeColor))
        m_view->addCaptureType(localized(Catalogue::LABEL_SHAPE_COLOR), TpQBrushEditorDialog::kCaptureShapeColor);
}

void TpQBrushEditorDialogController::updateAdvancedWidgets()
{
    if (!m_brushPreset || !m_view)
        return;
    const BrushPreset& preset = *m_brushPreset;
    // The size limits come from the brush and not from the catalogue. They are set before the
    // values below so that each value meets the range it belongs to.
    const BrushPreset::ParamRange limits = preset.getRadiusRange();
    m_view->setMaxSizeRange(Catalogue::kMaxSize, limits.minimum, limits.maximum, 0.1f);
    m_view->setMinSizeRange(Catalogue::kMinSize, limits.minimum, limits.maximum, 0.1f);
    static const int kOrder[] = {
        Catalogue::kHardness, Catalogue::kMaxSize, Catalogue::kMinSize, Catalogue::kMaxOpacity,
        Catalogue::kMinOpacity, Catalogue::kMaxFlow, Catalogue::kMinFlow, Catalogue::kRoundness, Catalogue::kScale,
        Catalogue::kSlant, Catalogue::kStampSpacing, Catalogue::kSpaceNoise, Catalogue::kRotationJitter,
        Catalogue::kOpacityJitter, Catalogue::kFlowJitter, Catalogue::kRadiusJitter,
    };
    // The catalogue supplies each id's slot in the window and the preset its value. The locals
    // start afresh in each turn, so nothing carries over from the slider before.
    for (int id : kOrder) {
        Param param;
        int section = 0;
        float value = 0;
        Catalogue::find(id, param, section);
        Catalogue::valueOf(id, preset, value);
        m_view->setAdvancedParamValue(param.m_index, value);
    }
    m_view->setBrushType(preset.getBrushType());
    const int rotation = preset.getRotationType();
    // A rotation type outside 0 to 3 has no matching option, and the selector then stays as it is.
    if (rotation >= 0 && rotation <= 3)
        m_view->setTiltSelectorOption(rotation);
}

void TpQBrushEditorDialogController::setBrushIcon()
{
    if (m_view)
        m_view->updateBrushIcon(m_brushId);
}

// Only asks the view to update; the drawing takes place in generateBrushPreview() and
// generateStampPreview().
void TpQBrushEditorDialogController::schedulePreviews()
{
    if (!m_view)
        return;
    m_view->scheduleBrushPreviewUpdate();
    m_view->scheduleStampPreviewUpdate();
}

bool TpQBrushEditorDialogController::resetPreset(BrushPreset::BrushResetType type)
{
    if (!m_brushPreset)
        return false;
    // The library resets the user's copy of the brush, which a pending
    // change has not written yet.
    if (isSavePending())
        onSaveBrush();
    // Runs on the preset that the flush above may have fetched again, not on the one held on
    // entry.
    m_brushPreset->reset(true, type);
    if (type == BrushPreset::kResetIcon)
        m_brushPreset->setUseTextureIcon(false);
    // The reset may leave the library with another object for this id, so the reference is
    // renewed. A false result means that there is no brush to go on with, and the caller must
    // stop.
    m_brushPreset = brushes().getPresetById(m_brushId);
    return bool(m_brushPreset);
}

void TpQBrushEditorDialogController::showGodUI()
{
    if (!m_brushPreset)
        return;
    // The view is an interface and the dialog needs a widget as parent; if the view is null or no
    // widget, the cast gives null and the dialog has no parent.
    TpQBrushGodDialog dialog(dynamic_cast<QWidget*>(m_view), m_brushId);
    if (TpQWindowMgr::instance()->showModalDialog(&dialog) != QDialog::Accepted)
        return;
    // The dialog was given the id and not the preset, so its result is read back from the library.
    // A cancelled dialog returns before this and changes nothing here.
    m_brushPreset = brushes().getPresetById(m_brushId);
    updateDialog(false);
    TpBrush::SetAndEnqueueBrush(m_brushId);
    fireBrushChangeEvent(kChangeAll);
}

void TpQBrushEditorDialogController::resetBrushToDefault()
{
    if (!resetPreset(BrushPreset::kResetParameters))
        return;
    if (isColorlessBlenderEnabled())
        if (TpColorlessModeHost* host = TpColorlessModeHost::current()) {
            // The mode is switched off first and then offered again with a refresh, so that the
            // reset brush starts out not colourless while its medium still allows the mode.
            host->setColorlessMode(false);
            host->enableColorlessMode(true, true);
        }
    TpBrush::SetAndEnqueueBrush(m_brushId);
    fireBrushChangeEvent(kChangeParameters);
    enableColorless(false);
    updateDialog(false);
    fireBrushChangeEvent(kChangeAll);
    // The curve is reset last, once the brush tool and the windows have the default values.
    TpPenPressureController::sReset();
}

void TpQBrushEditorDialogController::onBrushNameChanged(const qoString::IString& name)
{
    if (!m_brushPreset)
        return;
    const qoString::IString shown = brushes().getBrushDisplayName(*m_brushPreset);
    if (!name.isEmpty() && name != shown) {
        m_brushPreset->setPersonalizedName(name);
        // No parameter event is fired here, so listeners get the single kChangeName event that
        // follows.
        updateBrush(true, false, kChangeParameters);
        fireBrushChangeEvent(kChangeName);
    } else if (m_view) {
        // An empty or unchanged name is refused by putting the displayed name back, which also
        // refills a field that was cleared.
        m_view->setBrushName(shown);
    }
}

// ---- changes ------------------------------------------------------------------------------

void TpQBrushEditorDialogController::updateBrush(bool restartSaveTimer, bool fireEvent, int flags)
{
    // The save waits for the timer, while the brush tool gets the change at once, so a drag does
    // not write to the library at each step.
    if (restartSaveTimer && m_saveTimer)
        m_saveTimer->start();
    TpBrush::SetAndEnqueueBrush(m_brushId);
    if (fireEvent)
        fireBrushChangeEvent(flags);
    enableColorless(false);
}

// The variant for changes that must reach the library now. The timer is stopped first, and the
// brush is queued only after the save, when m_brushPreset has been renewed.
void TpQBrushEditorDialogController::updateBrushNoDelay(bool fireEvent, int flags)
{
    stopSaveTimer();
    onSaveBrush();
    TpBrush::SetAndEnqueueBrush(m_brushId);
    if (fireEvent)
        fireBrushChangeEvent(flags);
    enableColorless(false);
}

void TpQBrushEditorDialogController::onSaveBrush()
{
    if (!m_brushPreset)
        return;
    stopSaveTimer();
    TpBrushManager& manager = brushes();
    // A brush that has left the library meanwhile must not be written back into it.
    if (!manager.getPresetById(m_brushId))
        return;
    // After a failed save the edited preset stays in m_brushPreset, so the change still applies to
    // the brush in hand.
    if (!manager.save(m_brushPreset.get()))
        return;
    // Saving may give the library another object for this id; later edits must go to that one.
    m_brushPreset = manager.getPresetById(m_brushId);
    // setBrush() also comes here to flush the brush being left. Queueing that one without this
    // test could push it back in front of the brush just picked.
    if (TpBrush::m_EffectiveBrushId == m_brushId)
        TpBrush::SetAndEnqueueBrush(m_brushId);
}

// The windows are told in a fixed order, library, palette, then marking menu. Without a preset
// nobody is told, as the last notice needs one.
void TpQBrushEditorDialogController::fireBrushChangeEvent(int flags)
{
    if (!m_brushPreset)
        return;
    BrushWindowsPort& windows = tpPort<BrushWindowsPort>();
    windows.notifyBrushChanged(BrushWindowsPort::kBrushLibrary, flags);
    windows.notifyBrushChanged(BrushWindowsPort::kBrushPalette, flags);
    if (sMarkingMenuNotice)
        sMarkingMenuNotice(*m_brushPreset);
}

// Writes one value into the preset and tells whether anything was written. Saving, queueing and
// notifying are left to the caller, which does them only on true.
bool TpQBrushEditorDialogController::applyValue(int id, float value)
{
    if (!m_brushPreset)
        return false;
    float low = 0, high = 0;
    // Clamping precedes the comparison, so pulling a slider past its end is no change: with a
    // range of 0 to 1 and a current 1, a value of 1.4 becomes 1 and false is returned.
    if (Catalogue::clampRange(id, low, high))
        value = std::clamp(value, low, high);
    float current = 0;
    // A value the preset does not hold yet has nothing to be compared with and is written in any
    // case.
    const bool held = Catalogue::valueOf(id, *m_brushPreset, current);
    if (held && !differs(value, current))
        return false;
    writeValue(*m_brushPreset, id, value);
    return true;
}

// Sets one end of a pressure range and does all that follows from it. The curve is reset because
// the range it works on has moved.
bool TpQBrushEditorDialogController::applyEnd(int id, float value)
{
    if (!applyValue(id, value))
        return false;
    updateBrush(true, true, kChangeParameters);
    TpPenPressureController::sReset();
    return true;
}

bool TpQBrushEditorDialogController::updateMaxSize(float size)
{
    return applyEnd(Catalogue::kMaxSize, size);
}

bool TpQBrushEditorDialogController::updateMinSize(float size)
{
    return applyEnd(Catalogue::kMinSize, size);
}

// Moves both ends for one Basic slider. With a range of 2 to 10, a new maximum of 20 makes the
// minimum 2 * 20 / 10 = 4. If the maximum may only reach 16, the value becomes 16 and the minimum
// 3.2.
bool TpQBrushEditorDialogController::updateRange(int maxId, int minId, float value)
{
    if (!m_brushPreset)
        return false;
    float oldMin = 0, oldMax = 0, low = 0, high = 0;
    // Both old ends are read before either is written, as the ratio needs the old maximum.
    Catalogue::valueOf(minId, *m_brushPreset, oldMin);
    Catalogue::valueOf(maxId, *m_brushPreset, oldMax);
    // The minimum keeps its ratio to the maximum the brush takes.
    if (Catalogue::clampRange(maxId, low, high))
        value = std::clamp(value, low, high);
    // Two statements on purpose: joined by || the minimum would be left out whenever the maximum
    // had changed.
    const bool maxChanged = applyEnd(maxId, value);
    // An old maximum of 0 gives no ratio, and the minimum then stays as it is instead of being
    // divided by zero.
    const bool minChanged = applyEnd(minId, oldMax > 0 ? oldMin * value / oldMax : oldMin);
    if ((maxChanged || minChanged) && m_view) {
        // The sliders are set from the preset and not from the computed values, since applyValue()
        // may have clamped either end.
        for (int id : {maxId, minId}) {
            Param param;
            int section = 0;
            float now = 0;
            Catalogue::find(id, param, section);
            Catalogue::valueOf(id, *m_brushPreset, now);
            m_view->setAdvancedParamValue(param.m_index, now);
        }
    }
    return maxChanged || minChanged;
}

// The Basic slider stands for the maximum radius; the minimum follows in proportion.
bool TpQBrushEditorDialogController::updateBasicSize(float size)
{
    return updateRange(Catalogue::kMaxSize, Catalogue::kMinSize, size);
}

bool TpQBrushEditorDialogController::updateBasicOpacity(float opacity)
{
    return updateRange(Catalogue::kMaxOpacity, Catalogue::kMinOpacity, opacity);
}

bool TpQBrushEditorDialogController::updateBasicFlow(float flow)
{
    return updateRange(Catalogue::kMaxFlow, Catalogue::kMinFlow, flow);
}

void TpQBrushEditorDialogController::updateBrushType(BrushPreset::BrushType type)
{
    if (m_brushPreset) {
        m_brushPreset->setBrushType(type);
        updateBrush(true, true, kChangeParameters);
        // Sent after the type is set, so the event carries the new type.
        tpPort<NetworkPort>().brushEvent(m_brushPreset->getMediaType(), m_brushPreset->getBrushType());
    }
    updateDialog(false);
}

bool TpQBrushEditorDialogController::updateRotationDynamics(BrushPreset::RotationType type)
{
    // Choosing the present type again stops here, without a save, an event or a reset of the
    // pressure curve.
    if (!m_brushPreset || m_brushPreset->getRotationType() == type)
        return false;
    m_brushPreset->setRotationType(type);
    updateBrush(true, true, kChangeParameters);
    TpPenPressureController::sReset();
    schedulePreviews();
    return true;
}

// Shows a changed value on its own slider and on the Basic slider that mirrors it. The Advanced
// slider is set even in a hidden window, the Basic ones only in a visible one.
void TpQBrushEditorDialogController::refreshWindow(int id, float value)
{
    if (!m_view || !m_brushPreset)
        return;
    Param param;
    int section = 0;
    Catalogue::find(id, param, section);
    const bool visible = m_view->isVisible();
    const int style = m_brushPreset->getStampBlendStyle();
    // A negative section marks an id of the Basic tab.
    if (section >= 0)
        m_view->setAdvancedParamValue(param.m_index, value);
    else if (visible)
        m_view->setBasicParamValue(param.m_index, value);
    if (!visible)
        return;
    // Slots 0, 1 and 5 are size, opacity and flow on the Basic tab, as in getPrimaryParamAt().
    // Opacity is mirrored for the normal stamp blend and flow for the other styles.
    if (id == Catalogue::kMaxSize)
        m_view->setBasicParamValue(0, value);
    else if (id == Catalogue::kMaxOpacity && style == StrokeParameters::eStampBlendNormal)
        m_view->setBasicParamValue(1, value);
    else if (id == Catalogue::kMaxFlow && style != StrokeParameters::eStampBlendNormal)
        m_view->setBasicParamValue(5, value);
}

// The entry for slider changes. Low ids are meta slots, the size, opacity and flow ids go to
// methods that handle ranges, and the rest are written directly. Window and previews follow only
// if the brush really changed.
void TpQBrushEditorDialogController::changeParamValue(int id, float value, bool dragging)
{
    if (!m_brushPreset)
        return;
    // Blur and sharpen work on the canvas while they are shown: not during
    // a drag of their sliders.
    const bool blurOrSharpen = brushes().isBlur(m_brushId) || brushes().isSharpen(m_brushId);
    if (blurOrSharpen && currentStack() != -1) {
        // The effects go off with each step of the drag and on again with the call that ends it,
        // where dragging is false.
        PaintCore.SetBlurEnabled(currentStack(), !dragging);
        PaintCore.SetSharpenEnabled(currentStack(), !dragging);
    }
    // Ids below kMetaRowCount are slots of meta parameters and never reach the catalogue. For a
    // customizable brush, which has no such rows, they are ignored.
    if (id >= 0 && id < Catalogue::kMetaRowCount) {
        if (!m_brushPreset->isCustomizable())
            changeMetaParam(id, value, dragging);
        return;
    }
    Param param;
    int section = 0;
    if (!Catalogue::find(id, param, section))
        return;
    bool changed = false;
    switch (id) {
    case Catalogue::kMaxSize: changed = updateMaxSize(value); break;
    case Catalogue::kMinSize: changed = updateMinSize(value); break;
    case Catalogue::kBasicSize: changed = updateBasicSize(value); break;
    case Catalogue::kBasicOpacity: changed = updateBasicOpacity(value); break;
    case Catalogue::kBasicFlow: changed = updateBasicFlow(value); break;
    default:
        changed = applyValue(id, value);
        if (changed) {
            updateBrush(true, true, kChangeParameters);
            if (resetsPressure(id))
                TpPenPressureController::sReset();
        }
        break;
    }
    if (!changed)
        return;
    refreshWindow(id, value);
    schedulePreviews();
}

// The caller has checked that there is a preset. The slot is used directly as an index into the
// preset's meta parameters.
void TpQBrushEditorDialogController::changeMetaParam(int slot, float value, bool dragging)
{
    BrushPreset& preset = *m_brushPreset;
    const BrushPreset::ParamRange range = preset.getMetaParamRange(size_t(slot));
    value = std::clamp(value, range.minimum, range.maximum);
    const bool changed = differs(value, preset.getMetaParamValueAt(size_t(slot)));
    if (changed) {
        preset.setMetaParamValueAt(size_t(slot), value);
        // Must come between writing the value and queueing the brush, so that the tool receives a
        // brush whose other parameters already follow the new value.
        preset.processMetaParams();
        updateBrush(true, true, kChangeParameters);
        updateMetaParamWidgetsValue(slot, value);
    } else if (!dragging && (brushes().isBlur(m_brushId) || brushes().isSharpen(m_brushId))) {
        // The effect, off during the drag, is applied again.
        updateBrush(true, true, kChangeParameters);
    }
    // Processing a meta parameter can move several brush parameters, so all the Advanced sliders
    // are read again if they are on show.
    if (m_alwaysShowAdvanced)
        updateAdvancedWidgets();
    if (changed)
        schedulePreviews();
}

// ---- previews and colourless blending ------------------------------------------------------

namespace {

// Draws into a cached image. Generator and image are references to the controller's members, so
// what is created here is kept for the next call. The returned image is that same object and is
// drawn over by the next call of equal size.
qo::Reference<ilVQMemoryImg> renderPreview(qo::Reference<TpPreviewGenerator>& generator,
                                           qo::Reference<ilVQMemoryImg>& image, int width, int height, bool stamp)
{
    // A widget without an area gets the last image, which is null if none was ever drawn.
    if (width <= 0 || height <= 0)
        return image;
    // A new image is made only when the size changes. It has one plane and four byte channels: 200
    // by 50 pixels take 40,000 bytes. The generator is kept and merely pointed at the new image.
    if (!image || image->getWidth() != width || image->getHeight() != height) {
        image = new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
        if (!generator)
            generator = new TpPreviewGenerator(qo::Reference<ilZUZImage>(image.get()));
        else
            generator->setOutputImage(qo::Reference<ilZUZImage>(image.get()));
    }
    stamp ? generator->generateStampPreview() : generator->generatePreview();
    return image;
}

} // namespace

qo::Reference<ilVQMemoryImg> TpQBrushEditorDialogController::generateBrushPreview(int width, int height)
{
    if (!m_brushPreset)
        return m_previewImage;
    return renderPreview(m_previewGenerator, m_previewImage, width, height, false);
}

// Has its own generator and image, so two previews of different size do not make each other
// allocate anew at each turn.
qo::Reference<ilVQMemoryImg> TpQBrushEditorDialogController::generateStampPreview(int width, int height)
{
    if (!m_brushPreset)
        return m_stampPreviewImage;
    return renderPreview(m_stampPreviewGenerator, m_stampPreviewImage, width, height, true);
}

bool TpQBrushEditorDialogController::isColorlessBlenderEnabled() const
{
    if (!m_brushPreset)
        return false;
    const int media = m_brushPreset->getMediaType();
    // Both ends are included. The test relies on the enumerators of these media lying next to each
    // other.
    return media >= BrushPreset::TavixOval && media <= BrushPreset::TavixMarkerWide;
}

// Tells whether the brush blends colourless at present, while isColorlessBlenderEnabled() tells
// whether its medium offers the mode at all.
bool TpQBrushEditorDialogController::isColorlessBlenderBrush() const
{
    return m_brushPreset && m_brushPreset->getStampBlendStyle() == 4;
}

void TpQBrushEditorDialogController::updateColorlessBlenderMode(bool colorless)
{
    if (!m_brushPreset)
        return;
    const int style = m_brushPreset->getStampBlendStyle();
    // Only a brush in one of the two styles switched between below, or one with marker blending,
    // is changed; another style would be lost by the switch.
    if (style != 1 && style != 4 && !m_brushPreset->useMarkerBlend())
        return;
    m_brushPreset->setBlendStyles(StrokeParameters::EStampBlendStyle(colorless ? 4 : 1), npc::eBlendNormal);
    updateBrush(true, true, kChangeParameters);
    if (!colorless)
        PaintCore.CleanStampSourceImage(-2);
    if (m_view)
        m_view->scheduleBrushPreviewUpdate();
}

// ---- the resize tool's parameters ------------------------------------------------------------

void TpQBrushEditorDialogController::preparePrimaryParams()
{
    // The brush tool may have taken another brush without telling.
    if (!m_brushPreset || m_brushId != TpBrush::m_QueueHead)
        setBrush();
    if (windowVisible() || !m_brushPreset || !m_params.empty())
        return;
    // Reached only with a hidden window and an empty list. The rows are built unforced, so this
    // fills m_params and makes no widgets.
    m_brushPreset->isCustomizable() ? addBasicParamWidgets(false) : addMetaParamWidgets(false);
}

// index is a position in the row list, not a slot: position 1 may hold slot 5. A bad index gives a
// default Param, recognisable by its m_index of -1.
TpQBrushEditorDialog::Param TpQBrushEditorDialogController::getPrimaryParamAt(int index) const
{
    if (!m_brushPreset || index < 0 || index >= primaryParamCount())
        return Param();
    Param param = m_params[size_t(index)];
    const BrushPreset& preset = *m_brushPreset;
    if (preset.isCustomizable()) {
        // The listed row keeps the value it was built with, so these are read from the preset
        // again. Of each range the maximum is the value shown.
        if (param.m_index == 0)
            param.m_value = preset.getRadius().maximum;
        else if (param.m_index == 1)
            param.m_value = preset.getStrokeOpacity().maximum;
        else if (param.m_index == 5)
            param.m_value = preset.getFlow().maximum;
    } else {
        param.m_value = preset.getMetaParamValueAt(size_t(param.m_index));
    }
    // The first row is labelled as the size whatever the brush calls it, so that the resize tool
    // shows the same word for all brushes.
    if (index == 0) {
        param.m_label = localized(Catalogue::kBasicSizeLabel);
        param.m_labelLocalized = true;
    }
    return param;
}

TpBrushEditorParams::Param TpQBrushEditorDialogController::primaryParam(int index) const
{
    return toolParam(getPrimaryParamAt(index));
}

void TpQBrushEditorDialogController::updatePrimaryParam(int index, float value, bool refreshPreview)
{
    setPrimaryParam(index, value, refreshPreview);
}

// Returns the value the brush holds afterwards, not the one asked for, so the tool can show what
// was really set. A bad index gives the value back untouched.
float TpQBrushEditorDialogController::setPrimaryParam(int index, float value, bool refreshPreview)
{
    if (!m_brushPreset || index < 0 || index >= primaryParamCount())
        return value;
    BrushPreset& preset = *m_brushPreset;
    const int slot = m_params[size_t(index)].m_index;
    if (preset.isCustomizable()) {
        bool shown = true;
        switch (slot) {
        case 0: updateBasicSize(value), value = preset.getRadius().maximum; break;
        case 1: updateBasicOpacity(value), value = preset.getStrokeOpacity().maximum; break;
        case 3: {
            // Strength never reaches zero here: 0 becomes 0.01 and 1.5 becomes 1.
            value = std::clamp(value, 0.01f, 1.0f);
            float strength = 0;
            // A brush without a stored strength is written even if the value matches the initial 0
            // of the local variable.
            if (!preset.getStrength(strength) || differs(strength, value)) {
                preset.setStrength(value, false);
                updateBrush(true, true, kChangeParameters);
            }
            preset.getStrength(value);
            break;
        }
        case 5: updateBasicFlow(value), value = preset.getFlow().maximum; break;
        // Other slots are not set from the resize tool; the value goes back as it came and the
        // window's slider is left alone.
        default: shown = false; break;
        }
        if (shown && windowVisible())
            m_view->setBasicParamValue(slot, value);
    } else {
        const BrushPreset::ParamRange range = preset.getMetaParamRange(size_t(slot));
        // The preset's own range applies: with 1 to 50, a value of 80 is stored and returned as
        // 50.
        value = std::clamp(value, range.minimum, range.maximum);
        preset.setMetaParamValueAt(size_t(slot), value);
        preset.processMetaParams();
        updateBrush(true, true, kChangeParameters);
        if (windowVisible())
            updateMetaParamWidgetsValue(slot, value);
    }
    if (refreshPreview && windowVisible())
        schedulePreviews();
    return value;
}

// Formats the value given, not the one in the brush, so a value can be shown before it is applied.
// A bad index gives an empty text.
qoString::IString TpQBrushEditorDialogController::formatPrimaryParam(int index, float value) const
{
    if (!m_brushPreset || index < 0 || index >= primaryParamCount())
        return qoString::IString();
    const Param& param = m_params[size_t(index)];
    return Catalogue::formatValue(param.m_formatStyle, param.m_decimals, value);
}

// Finds the angle among the listed rows by its degree format, as meta parameters have no fixed
// slot for it. The first match wins, and the result is a position in m_params.
int TpQBrushEditorDialogController::angleRow() const
{
    for (size_t i = 0; i < m_params.size(); ++i)
        if (m_params[i].m_formatStyle == BrushPreset::kFormatDegrees)
            return int(i);
    return -1;
}

bool TpQBrushEditorDialogController::getAngleParam(Param& out) const
{
    if (!m_brushPreset)
        return false;
    const BrushPreset& preset = *m_brushPreset;
    // A customizable brush always has an angle, so its row is described here and needs no entry in
    // m_params. For the others the rows must have been listed before.
    if (preset.isCustomizable()) {
        out.m_label = localized(Catalogue::kSlantLabel);
        out.m_labelLocalized = true;
        out.setRangeStep(0, 360, 1, BrushPreset::kFormatDegrees, 0, 1);
        out.m_value = preset.getAngle();
        return true;
    }
    const int row = angleRow();
    // Without an angle row out is left untouched.
    if (row < 0)
        return false;
    out = m_params[size_t(row)];
    out.m_value = preset.getMetaParamValueAt(size_t(out.m_index));
    return true;
}

bool TpQBrushEditorDialogController::getAngleParam(TpBrushEditorParams::Param& out) const
{
    Param param;
    if (!getAngleParam(param))
        return false;
    // Copied only after success, so the caller's structure is unchanged on false.
    out = toolParam(param);
    return true;
}

void TpQBrushEditorDialogController::updateAngleParam(float degrees, bool refreshPreview)
{
    setAngleParam(degrees, refreshPreview);
}

float TpQBrushEditorDialogController::setAngleParam(float degrees, bool refreshPreview)
{
    if (!m_brushPreset)
        return degrees;
    BrushPreset& preset = *m_brushPreset;
    if (preset.isCustomizable()) {
        // The brush keeps the angle within its own range.
        preset.setAngle(degrees);
        updateBrush(true, true, kChangeParameters);
        if (m_view)
            m_view->setAdvancedParamValue(9, degrees);
    } else {
        const int row = angleRow();
        // A brush without an angle row takes no angle: nothing is written, and the caller gets its
        // own value back.
        if (row < 0)
            return degrees;
        const int slot = m_params[size_t(row)].m_index;
        const BrushPreset::ParamRange range = preset.getMetaParamRange(size_t(slot));
        // Limited to the meta parameter's own range: with 0 to 180, a value of 200 is stored and
        // returned as 180.
        degrees = std::clamp(degrees, range.minimum, range.maximum);
        preset.setMetaParamValueAt(size_t(slot), degrees);
        preset.processMetaParams();
        updateBrush(true, true, kChangeParameters);
        updateMetaParamWidgetsValue(slot, degrees);
    }
    if (refreshPreview && windowVisible())
        schedulePreviews();
    return degrees;
}

qoString::IString TpQBrushEditorDialogController::formatAngleParam(float degrees) const
{
    return Catalogue::formatAngle(degrees);
}

qoString::IString TpQBrushEditorDialogController::formatMetaParameterValueText(const BrushPreset::MetaParameter& meta,
                                                                              float value) const
{
    return Catalogue::formatMeta(meta, value);
}
