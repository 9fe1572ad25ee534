/*
 * Keeps panel state in user preferences and works on that storage directly: the constructor
 * obtains one pointer per value, and the getters and setters read and write through it, so the
 * class holds no copy. Some positions pass through the current canvas view on their way in and
 * out, which stores them relative to that view. At startup the stored visibility flags become
 * calls on the window ports, so these must be reachable by then. A reset takes another path: it
 * works on key names, not on the pointers.
 */
#include "TpModelessDialogManager.h"

#include "BrushWindowsPort.h"
#include "ColourPort.h"
#include "PanesPort.h"
#include "TpRazereVivaController.h"
#include "TpServiceRegistry.h"
#include "qoPersistentData.h"
#include "qoUserPreference.h"
#include "qoUserPreferenceTypes.h"

namespace {

qoString::IString key(const wchar_t* name)
{
    return qoString::IString(name);
}

// A point created without a value of its own starts as kDefaultPosition, the mark for "never
// placed"; sizes use the same mark as positions.
qoPoint* point(const wchar_t* name, qoPoint value = TpModelessDialogManager::kDefaultPosition)
{
    return qoUserPreferencePoint::sCreate(key(name), value);
}

bool* flag(const wchar_t* name, bool value)
{
    return qoUserPreferenceBool::sCreate(key(name), value, 0);
}

int32_t* number(const wchar_t* name, int32_t value)
{
    return qoUserPreferenceInt::sCreate(key(name), value, 0);
}

// The lists below repeat the key names the constructor uses. The two spellings must match exactly,
// and a new preference needs its key in one of these lists too, or a reset passes it by.
const wchar_t* const kBrushKeys[] = {
    L"QBrush Editor Position",  L"QBrush Editor Visible",        L"QBrush Editor Size",
    L"QBrush Palette Position", L"QBrush Palette Visible",       L"QBrush Palette Dock Position",
    L"QBrush Palette Size",     L"QBrush Library Position",      L"QBrush Library Size",
    L"QBrush Library Visible",  L"QBrush Property Group Collapse Status",
};
const wchar_t* const kColourKeys[] = {
    L"QColor Editor Position",  L"QColor Editor Visible",    L"QColor Editor Size",
    L"QColor Editor Palette Size", L"QColor Editor Space Open", L"QColor Editor Space Mode",
    L"Tavix Library Position",  L"Tavix Library Visible",
};
const wchar_t* const kPaneKeys[] = {
    L"Tool Palette Position",           L"Tool Palette Visible",
    L"Tool Palette Dock Position",      L"Layers Editor Position",
    L"Layers Editor Visible",           L"Layers Editor Dock Position",
    L"Image Color Editor Position",     L"Image Color Editor Size",
    L"Tool Options Panel Position",     L"Tool Options Panel Visible",
    L"Tool Options Panel Dock Position", L"Tool Options Panel Dock Target",
};
const wchar_t* const kBrushEditorKeys[] = {L"QBrush Editor Active Tab Name", L"QBrush Editor Scroll Position"};

// The array length is deduced, so a list can grow or shrink without a count to keep in step.
template <size_t N>
void resetKeys(const wchar_t* const (&keys)[N])
{
    for (const wchar_t* name : keys)
        qoUserPreference::reset(key(name));
}

} // namespace

// Built on the first call, which is when the preferences are created and the reset handler is
// registered.
TpModelessDialogManager& TpModelessDialogManager::theOne()
{
    static TpModelessDialogManager _theOne;
    return _theOne;
}

// The values given here are what a panel starts with when nothing is stored: the brush palette and
// the tool palette open, the other panels closed. The collapse mask starts as 16, which is bit 4,
// so section 5 starts collapsed and the others expanded.
TpModelessDialogManager::TpModelessDialogManager()
    : m_brushEditorPosition(point(L"QBrush Editor Position")),
      m_brushEditorVisible(flag(L"QBrush Editor Visible", false)),
      m_brushEditorSize(point(L"QBrush Editor Size")),
      m_brushPalettePosition(point(L"QBrush Palette Position")),
      m_brushPaletteVisible(flag(L"QBrush Palette Visible", true)),
      m_brushPaletteDockPosition(number(L"QBrush Palette Dock Position", 4)),
      m_brushPaletteSize(point(L"QBrush Palette Size")),
      m_brushLibraryPosition(point(L"QBrush Library Position")),
      m_brushLibraryVisible(flag(L"QBrush Library Visible", false)),
      m_brushLibrarySize(point(L"QBrush Library Size")),
      m_tavixLibraryPosition(point(L"Tavix Library Position")),
      m_tavixLibraryVisible(flag(L"Tavix Library Visible", false)),
      m_colorEditorPosition(point(L"QColor Editor Position")),
      m_colorEditorSize(point(L"QColor Editor Size")),
      m_colorEditorPaletteSize(point(L"QColor Editor Palette Size", qoPoint{0, 180})),
      m_colorEditorVisible(flag(L"QColor Editor Visible", false)),
      m_layersEditorPosition(point(L"Layers Editor Position")),
      m_layersEditorVisible(flag(L"Layers Editor Visible", false)),
      m_layersEditorDockPosition(number(L"Layers Editor Dock Position", 8)),
      m_imageColorEditorPosition(point(L"Image Color Editor Position")),
      m_imageColorEditorSize(point(L"Image Color Editor Size")),
      m_toolPalettePosition(point(L"Tool Palette Position")),
      m_toolPaletteVisible(flag(L"Tool Palette Visible", true)),
      m_toolPaletteDockPosition(number(L"Tool Palette Dock Position", 1)),
      m_toolOptionsPanelPosition(point(L"Tool Options Panel Position")),
      m_toolOptionsPanelVisible(flag(L"Tool Options Panel Visible", false)),
      m_toolOptionsPanelDockPosition(number(L"Tool Options Panel Dock Position", 2)),
      m_toolOptionsPanelDockTarget(number(L"Tool Options Panel Dock Target", 0)),
      m_brushPropertyGroupCollapse(
          qoUserPreferenceUInt::sCreate(key(L"QBrush Property Group Collapse Status"), 16, 0)),
      m_colorSpaceOpen(flag(L"QColor Editor Space Open", false)),
      m_colorSpaceMode(number(L"QColor Editor Space Mode", 0)),
      m_brushEditorActiveTabName(
          qoUserPreferenceString::sCreate(key(L"QBrush Editor Active Tab Name"), qoString::IString(), 0)),
      m_brushEditorScrollPosition(number(L"QBrush Editor Scroll Position", 0))
{
    // Registered last, when all the pointers are set; the destructor revokes the same pointer, so
    // that no reset reaches a destroyed object.
    qoPersistentData::registerResetHandler(this);
}

TpModelessDialogManager::~TpModelessDialogManager()
{
    qoPersistentData::revokeResetHandler(this);
}

void TpModelessDialogManager::get(const qoPoint* value, int& x, int& y)
{
    x = value->x;
    y = value->y;
}

void TpModelessDialogManager::set(qoPoint* value, int x, int y)
{
    value->x = x;
    value->y = y;
}

// Turns a stored place into screen coordinates. The raw value is fetched first, so x and y are
// filled in even on the early return. The "never placed" mark must come back unconverted, or
// callers could no longer recognise it as (32767, 32767).
void TpModelessDialogManager::getInView(const qoPoint* value, int& x, int& y)
{
    get(value, x, y);
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // Before the canvas view exists the stored value is all there is.
    if (*value == kDefaultPosition || !view)
        return;
    float fx = float(x), fy = float(y);
    view->convertViewportToScreenCoord(fx, fy);
    // The cast drops the fraction: 150.75 becomes 150.
    x = int(fx);
    y = int(fy);
}

// The counterpart of getInView: takes a screen place and stores it relative to the canvas view.
// With no current view the screen coordinates are stored as they are.
void TpModelessDialogManager::setInView(qoPoint* value, int x, int y)
{
    float fx = float(x), fy = float(y);
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController()) {
        // The view answers in backing pixels and is asked back in points:
        // the place is kept in points, so that it comes back where it was at
        // any screen density.
        view->convertScreenCoordToViewport(fx, fy);
        // With a scale of 2, a viewport place of (300, 200) is stored as (150, 100). A scale of
        // zero or less is not divided by, and the place then stays in the view's own units.
        const float scale = view->viewScale();
        if (scale > 0) {
            fx /= scale;
            fy /= scale;
        }
    }
    set(value, int(fx), int(fy));
}

// Section 1 is bit 0 and section 32 is bit 31. Section 33 wraps round to bit 0 again and so shares
// its state with section 1. The test for group >= 1 comes first, because a negative remainder
// would make an invalid shift.
bool TpModelessDialogManager::isBrushPropertyGroupCollapsed(BrushPropertyGroupType group) const
{
    return group >= 1 && (*m_brushPropertyGroupCollapse & (1u << ((group - 1) % 32))) != 0;
}

// Changes one bit and keeps the rest: with the mask at 16, collapsing section 1 gives 17, and
// expanding section 5 after that gives 1.
void TpModelessDialogManager::setBrushPropertyGroupCollasped(BrushPropertyGroupType group, bool collapsed)
{
    if (group < 1)
        return;
    const uint32_t bit = 1u << ((group - 1) % 32);
    *m_brushPropertyGroupCollapse = collapsed ? (*m_brushPropertyGroupCollapse | bit)
                                              : (*m_brushPropertyGroupCollapse & ~bit);
}

// Only the stored flags decide what opens; positions and sizes are not read here. The panels open
// one after another in the order of the tests.
void TpModelessDialogManager::restoreStatesAtStartup()
{
    BrushWindowsPort& brushWindows = tpPort<BrushWindowsPort>();
    ColourPort& colour = tpPort<ColourPort>();
    PanesPort& panes = tpPort<PanesPort>();
    if (*m_brushEditorVisible)
        brushWindows.show(BrushWindowsPort::kBrushEditor);
    if (*m_brushLibraryVisible)
        brushWindows.show(BrushWindowsPort::kBrushLibrary);
    if (*m_colorEditorVisible) {
        // One visibility flag serves both colour editors; this preference picks which of them
        // opens. It is looked up by name at this moment and not kept as a member.
        if (*qoUserPreferenceBool::sGet(key(L"Use System Color Editor")))
            colour.showSystemColorEditor();
        else
            colour.onShowColorEditor();
    }
    if (*m_layersEditorVisible)
        panes.show(PanesPort::kLayerPane);
    if (*m_brushPaletteVisible)
        brushWindows.show(BrushWindowsPort::kBrushPalette);
    if (*m_toolPaletteVisible)
        panes.show(PanesPort::kToolPane);
    if (*m_tavixLibraryVisible)
        colour.showTavixLibrary();
}

// The type is a set of bits, so one call can reset several groups: 3 resets the brush and the
// colour keys, 8 the pane keys alone.
void TpModelessDialogManager::OnToResetData(qoPersistentData::PrefResetType type)
{
    const unsigned bits = type;
    const bool all = bits & kResetAll;
    if (all || (bits & kResetBrushes))
        resetKeys(kBrushKeys);
    if (all || (bits & kResetColours))
        resetKeys(kColourKeys);
    if (all || (bits & kResetPanes))
        resetKeys(kPaneKeys);
    if (bits & kResetBrushes)
        resetKeys(kBrushEditorKeys);
}

// A reset changes stored values only; this class does not move, open or close a panel in response.
void TpModelessDialogManager::OnToUpdateUI(qoPersistentData::PrefResetType)
{
}
