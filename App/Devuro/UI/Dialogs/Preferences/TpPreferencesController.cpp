/*
 * Runs the modal preferences dialog, applies its outcome and checks the values typed into it.
 * showDialog() creates a controller for the length of one call; doModal() shows the dialog and
 * ends in onOk() or onCancel(), which act on the change flags gathered meanwhile. Resets go
 * through the persistent data, which calls back into this object as a registered handler. The
 * validators leave their outputs alone when they accept a value, and otherwise fill in a
 * substitute and a message.
 */
#include "TpPreferencesController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "TpCanvasLimits.h"
#include "TpPreferencesHost.h"
#include "TpQPreferencesDialog.h"
#include "TpQt.h"
#include "TpQWindowMgr.h"
#include "TpZaveduEditorController.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Tools re-armed after OK so that they pick up the new settings.
const unsigned int kSymmetryTool = 13;
const unsigned int kSelectTool = 29;

// The limits are inclusive; the side is in pixels whatever unit its field uses.
const unsigned int kLeastUndoQueueSize = 1;
const unsigned int kMostUndoQueueSize = 75;
const float kLeastResolution = 0.001f;
const float kMostResolution = 100000.0f;
const int kLeastSide = 16;

// The preferences of the remaining settings: what resets with them.
const unsigned int kResetPreferenceSettings = 8;
// 15 includes the bits 4 and 8, so a full reset also passes the bit tests for the menus and for
// the remaining settings.
const unsigned int kResetAll = 15;
const unsigned int kResetZaveduMenus = 4;

qoString::IString localized(const wchar_t* key)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(key));
}

bool preference(const wchar_t* key)
{
    return *qoUserPreferenceBool::sGet(qoString::IString(key));
}

// Whole pixels of a side, rounded; what is no number or lies beyond the int
// range counts as none, below every limit.
long long wholePixels(float pixels)
{
    // Written as a negation because every comparison with NaN is false: NaN and negative lengths
    // both end up as 0.
    if (!(pixels >= 0))
        return 0;
    // Caps the value before the conversion, which would be undefined for a float too large for the
    // integer type.
    if (pixels >= float(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    // Adding one half rounds to the nearest: 15.5 becomes 16, 15.4 becomes 15.
    return static_cast<long long>(pixels + 0.5f);
}

// The checks and the bounds shown to the user both convert here, so they round alike.
long long sidePixels(float value, TpUnits::LengthUnit unit, float resolution, TpUnits::ResolutionUnit resolutionUnit)
{
    return wholePixels(TpUnits::convertLength(value, unit, TpUnits::kPixel, resolution, resolutionUnit));
}

// A side's bound as its field shows it and reads it back.  The unit's decimals
// may carry it past its limit in whole pixels; it then moves one decimal step
// inwards, so that a substitute passes its own check.
float shownBound(float bound, long long limitPixels, bool upper, TpUnits::LengthUnit unit, float resolution,
                 TpUnits::ResolutionUnit resolutionUnit)
{
    const qoNumberFormatter formatter = TpUnits::formatterForLengthUnit(unit);
    // Goes through the text and back, so that the bound is judged with the digits the user will
    // see.
    const auto shown = [&](double value) { return TpQt::asQString(formatter.format(value, false)).toFloat(); };
    const auto beyond = [&](float value) {
        const long long pixels = sidePixels(value, unit, resolution, resolutionUnit);
        return upper ? pixels > limitPixels : pixels < limitPixels;
    };
    const float value = shown(bound);
    if (!beyond(value))
        return value;
    // For example, with two decimals 16 pixels at 300 per inch are 0.0533, shown as 0.05, which
    // reads back as 15 pixels. One step of 0.01 inwards gives 0.06, or 18 pixels, which passes.
    const double step = std::pow(10.0, -formatter.m_decimals);
    const float inward = shown(upper ? value - step : value + step);
    // If a single step does not bring the bound within its limit, the unmoved one is returned.
    return beyond(inward) ? value : inward;
}

} // namespace

TpPreferencesController* TpPreferencesController::sm_theOne = nullptr;

TpPreferencesController::TpPreferencesController()
{
    // From here until the destructor revokes it, resets of the persistent data can call this
    // object, with or without a dialog.
    qoPersistentData::registerResetHandler(this);
    m_zaveduEditor = std::make_unique<TpZaveduEditorController>(TpPreferencesHost::theOne().markingMenus());
}

TpPreferencesController::~TpPreferencesController()
{
    // The dialog holds a pointer to this controller, so it goes first, while the editor and the
    // rest are still there.
    m_dialog.reset();
    m_zaveduEditor.reset();
    qoPersistentData::revokeResetHandler(this);
}

std::unique_ptr<TpPreferencesController> TpPreferencesController::create()
{
    return std::unique_ptr<TpPreferencesController>(new TpPreferencesController());
}

void TpPreferencesController::showDialog()
{
    std::unique_ptr<TpPreferencesController> controller = create();
    // Points to an object owned by this function, so it is valid only while the dialog runs.
    sm_theOne = controller.get();
    controller->doModal();
    TpPreferencesHost::theOne().setCursor();
    controller.reset();
    sm_theOne = nullptr;
}

void TpPreferencesController::doModal()
{
    m_dialog = std::make_unique<TpQPreferencesDialog>(this);
    const int result = TpQWindowMgr::instance()->showModalDialog(m_dialog.get());
    // Only a result of 1 applies the settings; every other way of closing counts as Cancel.
    if (result == 1)
        onOk();
    else
        onCancel();
    m_dialog.reset();
}

// The user preferences are stored on every OK, but hotkeys and menus only when their flag is set,
// so an unrelated change leaves their files untouched.
void TpPreferencesController::onOk()
{
    TpPreferencesHost& host = TpPreferencesHost::theOne();
    host.storeUserPreferences();
    host.showScrollBars(*m_data.useScrollBar);
    if (m_hotkeysChanged) {
        host.refreshPaneToolTips();
        host.storeHotkeysPreferences();
        m_hotkeysChanged = false;
    }
    if (m_zaveduChanged) {
        // The order matters: the editor saves its overlays before the host reloads them, and the
        // menu data is brought up to date before it is stored.
        m_zaveduEditor->SaveZaveduOverlays();
        host.reloadMMOverlays();
        host.saveMMToZaveduData();
        m_zaveduChanged = false;
        host.storeZaveduPreferences();
    }
    // At most one tool is re-armed, with selection checked first.
    if (host.isSelectActive())
        host.rearmTool(kSelectTool);
    else if (host.isToolActive(kSymmetryTool))
        host.rearmTool(kSymmetryTool);
    host.updateBackground();
    host.updateLayerPane(false);
}

void TpPreferencesController::onCancel()
{
    // Nothing is stored on this path; the menus are set up again only if they were changed while
    // the dialog was open.
    if (m_zaveduChanged)
        TpPreferencesHost::theOne().setupAllMenus(true);
}

void TpPreferencesController::reset(qoPersistentData::PrefResetType type)
{
    TpPreferencesHost& host = TpPreferencesHost::theOne();
    // The earlier state is put back at the end rather than switched on, so a caller that had
    // already suspended analytics finds it still suspended.
    const bool wasSuspended = host.suspendAnalytics(true);
    qoPersistentData::reset(type, true);
    if (type == kResetAll) {
        // Marks the menus as changed, so that OK stores the factory menus and Cancel sets the
        // menus up again.
        m_zaveduChanged = true;
        host.resetMMsToFactoryDefaults();
    }
    if (type == kResetAll || (type & kResetPreferenceSettings))
        host.performNubAction(preference(L"IsNub"), preference(L"IsFullScreen"), preference(L"Left Handed"));
    host.suspendAnalytics(wasSuspended);
}

void TpPreferencesController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // Matches 4 itself and the full reset, as 15 & 4 is 4, but not 8 alone.
    if (type & kResetZaveduMenus)
        m_zaveduEditor->OnReset();
}

void TpPreferencesController::OnToUpdateUI(qoPersistentData::PrefResetType)
{
    // A reset can arrive while no dialog exists, before doModal() creates it or after it is gone.
    if (m_dialog)
        m_dialog->updateUI();
}

bool TpPreferencesController::validateUndoQueueSize(unsigned int value, unsigned int& substitute,
                                                    qoString::IString& message)
{
    if (value >= kLeastUndoQueueSize && value <= kMostUndoQueueSize)
        return true;
    // 0 becomes 1 and 100 becomes 75.
    substitute = value < kLeastUndoQueueSize ? kLeastUndoQueueSize : kMostUndoQueueSize;
    const qoString::IString format =
        localized(L"A value between %u and %u is required. The nearest value was substituted.");
    message = qoString::IString();
    message.format(&format, kLeastUndoQueueSize, kMostUndoQueueSize);
    return false;
}

bool TpPreferencesController::validateNewCanvasResolution(float value, TpUnits::ResolutionUnit unit,
                                                          float& substitute, qoString::IString& message)
{
    // NaN fails both comparisons and so is rejected as well. The same numeric limits apply in each
    // unit.
    if (value >= kLeastResolution && value <= kMostResolution)
        return true;
    // Unlike the other checks, this one substitutes a default per unit, not the nearest limit: 0
    // pixels per cm becomes 50, not 0.001.
    switch (unit) {
    case TpUnits::kPixelsPerCm:
        substitute = 50;
        break;
    case TpUnits::kPixelsPerMm:
        substitute = 5;
        break;
    default:
        substitute = 100;
        break;
    }
    message = localized(L"The default value was substituted.");
    return false;
}

bool TpPreferencesController::validateNewCanvasDimension(float value, TpUnits::LengthUnit unit, float resolution,
                                                         TpUnits::ResolutionUnit resolutionUnit,
                                                         float& substitute, qoString::IString& message,
                                                         float otherSidePixels)
{
    // The limits are tested in whole pixels, so a length that rounds to 16 is accepted even if it
    // is slightly short.
    const long long pixels = sidePixels(value, unit, resolution, resolutionUnit);
    // An other side below one whole pixel is none.
    const long long other = otherSidePixels > 0 ? wholePixels(std::trunc(otherSidePixels)) : 0;
    // The truncation above comes before the rounding in wholePixels(), otherwise 0.8 would become
    // 1 and count as a side. Being above zero also guards the division below.
    const bool withOther = other > 0;
    if (pixels >= kLeastSide && pixels <= TpCanvasLimits::kMaxSide &&
        (!withOther || TpCanvasLimits::fits(other, pixels)))
        return true;

    // With another side given, the area limit may lower the maximum; the integer division rounds
    // down, so the product stays within the area.
    long long mostPixels = TpCanvasLimits::kMaxSide;
    if (withOther)
        mostPixels = std::min<long long>(mostPixels, TpCanvasLimits::kMaxPixels / other);
    const float least =
        shownBound(TpUnits::convertLength(float(kLeastSide), TpUnits::kPixel, unit, resolution, resolutionUnit),
                   kLeastSide, false, unit, resolution, resolutionUnit);
    const float most =
        shownBound(TpUnits::convertLength(float(mostPixels), TpUnits::kPixel, unit, resolution, resolutionUnit),
                   mostPixels, true, unit, resolution, resolutionUnit);
    // Whatever is not too small failed by being too long or by the area, so the upper bound is the
    // nearest value for both.
    substitute = pixels < kLeastSide ? least : most;
    const qoString::IString format =
        localized(L"A value between %S and %S is required. The nearest value was substituted.");
    // Kept in named variables because format() is given pointers into them, which must stay valid
    // during the call.
    const qoString::IString leastText = TpUnits::localizedStringForLength(least, unit);
    const qoString::IString mostText = TpUnits::localizedStringForLength(most, unit);
    message = qoString::IString();
    message.format(&format, leastText.asWChar(), mostText.asWChar());
    return false;
}

bool TpPreferencesController::validateNewCanvasSide(float value, float otherValue, TpUnits::LengthUnit unit,
                                                    float resolution, TpUnits::ResolutionUnit resolutionUnit,
                                                    float& substitute, qoString::IString& message)
{
    // Receive the other side's substitute and message, which are dropped: that side is only tested
    // here, not corrected.
    float unused = 0;
    qoString::IString unread;
    const bool otherAlone =
        validateNewCanvasDimension(otherValue, unit, resolution, resolutionUnit, unused, unread, -1);
    // The other side limits this one only if it is valid by itself. Otherwise -1 stands for none,
    // so a bad entry in one field does not shift the bounds of the other.
    const float otherPixels = otherAlone ? float(sidePixels(otherValue, unit, resolution, resolutionUnit)) : -1;
    return validateNewCanvasDimension(value, unit, resolution, resolutionUnit, substitute, message, otherPixels);
}
