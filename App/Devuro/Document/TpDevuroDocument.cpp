/*
 * Keeps one canvas document: its engine layer stack, undo history, unsaved state, preferences,
 * symmetry centres and resolution. The constructor makes and installs the undo manager, whose
 * notices keep m_lastDone and the set of changing groups in step with the history. isDirty()
 * compares the present place in that history with the place at the last save, so undoing back to
 * the save makes the document clean again. Most engine calls pass GetLayerStackHandle(), which is
 * virtual: a derived document's override decides which stack they reach.
 */
#include "TpDevuroDocument.h"

#include <algorithm>
#include <climits>
#include <iterator>

#include "PSDBlendMode.h"
#include "PaintManager.h"
#include "PaintUndoList.h"
#include "Symmetry.h"
#include "TpCanvasViewLink.h"
#include "TpOpenedFile.h"
#include "TpPanesLink.h"
#include "TpZaveduLink.h"
#include "ilImage.h"
#include "ilTile.h"
#include "qoAlertMessage.h"
#include "qoFileMetadata.h"
#include "qoRTBFunction.h"
#include "qoResourceManager.h"
#include "qoTiffFileExtraData.h"
#include "qoUndoGroup.h"
#include "qoUndoManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// A quarter turn in radians, the orientation that radial symmetry is reset to.
const float kHalfPi = 1.5707964f;

// The document's preferences, and the three of the same reset group that are
// created where they are used.
const wchar_t* const kResetKeys[] = {
    L"New Canvas Size From Window", L"New Canvas Width", L"New Canvas Width Unit", L"New Canvas Height",
    L"New Canvas Height Unit", L"New Canvas Resolution", L"New Canvas Resolution Unit", L"Undo Queue Size",
    L"Display Layers Introduction", L"Enable Scroll Bars", L"Page Up Is Previous",
    L"Import a image into a new layer", L"Default save format is Tiff", L"Default symmetry stop at center",
    L"Save for iOS Resolution", L"Default file location is icloud", L"Default background is transparent",
};

// A side of the new canvas in whole pixels, rounded; 0 for what is no size,
// which the size check then refuses.
int wholePixels(float pixels)
{
    // Written as a negated comparison so that NaN is caught too. The upper bound keeps the
    // conversion to int below in range, since converting a float too large for an int is
    // undefined.
    if (!(pixels >= 0) || pixels > float(INT_MAX / 2))
        return 0;
    // Rounds halves up: 1023.5 gives 1024, and 0.4 gives 0.
    return int(pixels + 0.5f);
}

} // namespace

TpDevuroDocument::TpDevuroDocument()
{
    Preferences& p = m_preferences;
    p.sizeFromWindow = qoUserPreferenceBool::sCreate(L"New Canvas Size From Window", true, 0);
    p.width = qoUserPreferenceFloat::sCreate(L"New Canvas Width", 1024);
    p.widthUnit = qoUserPreferenceString::sCreate(L"New Canvas Width Unit", L"pixel", 0);
    p.height = qoUserPreferenceFloat::sCreate(L"New Canvas Height", 1024);
    p.heightUnit = qoUserPreferenceString::sCreate(L"New Canvas Height Unit", L"pixel", 0);
    p.resolution = qoUserPreferenceFloat::sCreate(L"New Canvas Resolution", 100);
    p.resolutionUnit = qoUserPreferenceString::sCreate(L"New Canvas Resolution Unit", L"pixels/inch", 0);
    p.undoQueueSize = qoUserPreferenceUInt::sCreate(L"Undo Queue Size", 30, 0);
    p.displayLayersIntroduction = qoUserPreferenceBool::sCreate(L"Display Layers Introduction", true, 0);
    p.enableScrollBars = qoUserPreferenceBool::sCreate(L"Enable Scroll Bars", true, 0);
    // The default depends on the view at this moment: with no controller installed usingInk() is
    // false, so the preference defaults to true.
    p.pageUpIsPrevious =
        qoUserPreferenceBool::sCreate(L"Page Up Is Previous", !TpCanvasViewLink::theOne().usingInk(), 0);
    p.importImageIntoNewLayer = qoUserPreferenceBool::sCreate(L"Import a image into a new layer", true, 0);
    p.defaultSaveFormatIsTiff = qoUserPreferenceBool::sCreate(L"Default save format is Tiff", true, 0);
    p.symmetryStopAtCenter = qoUserPreferenceBool::sCreate(L"Default symmetry stop at center", false, 0);

    qoPersistentData::registerResetHandler(this);

    qoUndo::Manager* manager = qoUndo::newManager();
    // The preference is unsigned and the manager takes an int: a stored value above INT_MAX is cut
    // to it, where a plain cast could turn negative.
    manager->setUndoGroupLimit(int(std::min<std::uint32_t>(*p.undoQueueSize, INT_MAX)));
    // Both callbacks hang on m_undoClient and are connected before the manager is installed or
    // flushed, so that no notice from those steps is missed.
    manager->sigChanged.addCallback(
        new qoRTB::FunctionArgMember<bool, TpDevuroDocument>(this, &TpDevuroDocument::onUndoChanged), m_undoClient);
    manager->sigGroupDeleted.addCallback(
        new qoRTB::FunctionArgMember<qoUndo::Group*, TpDevuroDocument>(this, &TpDevuroDocument::onGroupDeleted),
        m_undoClient);
    m_undoManager = manager;
    qoUndo::installManager(manager);
    // Starts from an empty history. It goes through m_undoManager, so that has to be set first.
    FlushUndoQueue();
    updateUndoRedoStatus();
    PaintCore.GetSymmetry()->setSymmetryStopAtCenter(*p.symmetryStopAtCenter);
}

TpDevuroDocument::~TpDevuroDocument()
{
    // Comes first, while the manager and m_changingGroups still exist, because deleting groups
    // calls back into onGroupDeleted().
    FlushUndoQueue();
    // Still set, it is the installed manager: installing another deletes it.
    if (m_undoManager)
        qoUndo::installManager(nullptr);
    qoPersistentData::revokeResetHandler(this);
    if (m_layerStackHandle != -1) {
        // Undo is suspended so that deleting the stack leaves no undo step for a document that is
        // going away. The setting belongs to the engine, not to this document, so the earlier
        // value is put back.
        const bool wasSuspended = PaintCore.SuspendUndo(true);
        PaintCore.DeleteLayerStack(m_layerStackHandle);
        PaintCore.SuspendUndo(wasSuspended);
    }
}

// ---- preference resets ----------------------------------------------------------

void TpDevuroDocument::OnToResetData(qoPersistentData::PrefResetType type)
{
    // The reset type is a set of bits; resets that do not include the document's group are
    // ignored.
    if (!(type & kDocumentPreferencesReset))
        return;
    for (const wchar_t* key : kResetKeys)
        qoUserPreference::reset(qoString::IString(key));
}

void TpDevuroDocument::OnToUpdateUI(qoPersistentData::PrefResetType) {}

// ---- the document ----------------------------------------------------------------

void TpDevuroDocument::postOpenFile(qoFileIOContext&) {}
void TpDevuroDocument::preSaveFile(qoFileIOContext&) {}
void TpDevuroDocument::preSave() {}
void TpDevuroDocument::postOpen() {}
// The plain document exports nothing through this call and reports failure.
bool TpDevuroDocument::doExport(TpFileExportAction*) { return false; }
bool TpDevuroDocument::isAnimDocument() const { return false; }

// ---- unsaved changes -------------------------------------------------------------

int TpDevuroDocument::lastDoneGroup(qoUndo::Manager& manager)
{
    // The current group is the next one to redo, and null when nothing is undone. Negative indices
    // count from the newest group. With ids 4, 5, 6 and 6 undone, the current group is found at
    // back 1 and the answer is the id at -2, which is 5. With all three undone it is found at back
    // 3, the count, and the answer is 0 for none done.
    const int count = manager.getNumGroups(false);
    qoUndo::Group* next = manager.getCurrentGroup();
    if (!next)
        return count ? manager.getGroup(-1)->getID() : 0;
    // The groups to redo are few: look for the next one from the newest.
    for (int back = 1; back <= count; ++back) {
        if (manager.getGroup(-back) == next)
            return back < count ? manager.getGroup(-back - 1)->getID() : 0;
    }
    // A current group that is not in the list counts as no group done.
    return 0;
}

int TpDevuroDocument::changePosition() const
{
    // Without a manager there is no history to move along, so the position stays at the beginning.
    if (!m_undoManager)
        return 0;
    // Group ids grow along the history, so the last changing group done is
    // the greatest changing id not above the last group done.
    const auto after = m_changingGroups.upper_bound(lastDoneGroup(*m_undoManager));
    // With changing groups 3 and 7 and group 5 the last done, upper_bound gives 7 and the one
    // before it, 3, is the position. With group 2 the last done, the first entry is already beyond
    // it and the position is 0, the state before any changing group.
    return after == m_changingGroups.begin() ? 0 : *std::prev(after);
}

bool TpDevuroDocument::isDirty() const
{
    // Any one of the three is enough: a change that no undo step takes back, a saved state that
    // the history can no longer return to, or a position other than the saved one. The first two
    // last until the next setDirty(false), whatever is undone.
    return m_unrecordedChange || !m_savedReachable || changePosition() != m_savedPosition;
}

void TpDevuroDocument::setDirty(bool dirty)
{
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    // During a task the canvas view refreshes the buttons when it ends.
    if (view.hasController() && !view.isLayerStackBusy())
        updateUndoRedoStatus();
    // Refreshed before either branch, since both use it: one as the place of the save, the other
    // as the group that takes the change.
    if (m_undoManager)
        m_lastDone = lastDoneGroup(*m_undoManager);
    if (!dirty) {
        // Suppose 3 is the only changing group and 5 the last done: the saved position is 3 and
        // the saved group 5. A change in a new group 6 then moves the position to 6, which is
        // dirty; undoing it brings back 3, which is clean. The saved group is kept apart from the
        // position so that a later change is not credited to group 4 or 5, which were there at the
        // save.
        m_savedPosition = changePosition();
        m_savedGroup = m_lastDone;
        m_savedReachable = true;
        m_unrecordedChange = false;
    } else if (!m_inUndoRedo && !(m_undoManager && m_undoManager->currentlyActive())) {
        // A change outside undo and redo belongs to the newest group when
        // nothing is undone and that group was opened after the save;
        // otherwise no undo step can take it back.
        if (m_undoManager && !m_undoManager->getCurrentGroup() && m_lastDone > m_savedGroup)
            m_changingGroups.insert(m_lastDone);
        else
            m_unrecordedChange = true;
    }
    // Also reached when neither branch ran: during undo or redo the place in the history decides,
    // not the call.
    tellWindow();
}

void TpDevuroDocument::tellWindow()
{
    const bool dirty = isDirty();
    if (dirty == m_toldDirty)
        return;
    // Remembered even without a controller. The window is called only when the answer changes, so
    // frequent setDirty(true) calls, as while editing, cost it nothing.
    m_toldDirty = dirty;
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    if (view.hasController())
        view.setDocumentIsDirty(dirty);
}

void TpDevuroDocument::onUndoChanged(bool alive)
{
    // The manager is going: the pointer must not be used again, and the group ids meant something
    // only in its history. With the pointer null, changePosition() answers 0 from here on.
    if (!alive) {
        m_undoManager = nullptr;
        m_changingGroups.clear();
        return;
    }
    // Kept up to date at each notice because onGroupDeleted() needs the place as it was before the
    // deletion.
    if (m_undoManager)
        m_lastDone = lastDoneGroup(*m_undoManager);
}

void TpDevuroDocument::onGroupDeleted(qoUndo::Group* group)
{
    const int id = group->getID();
    const auto found = m_changingGroups.find(id);
    // A group that changed nothing in the document can go without moving the saved position.
    if (found == m_changingGroups.end())
        return;
    // The place last seen is the one before this deletion: groups up to it
    // were done.  A done group leaves from the front only when the history is
    // cut to its limits or emptied; then the state after it becomes the new
    // beginning, and the one before it is gone.
    const bool done = id <= m_lastDone;
    // Asks for the group at index 0, so the group being deleted has to be still in the list when
    // this notice comes.
    const bool oldest = m_undoManager && m_undoManager->getGroup(0) == group;
    // The saved state is the one right after this group. If the group is cut from the front, that
    // state becomes the beginning, position 0: with changing groups 3 and 7 saved at 3, dropping 3
    // leaves the same canvas with nothing before it. If the group was undone and is dropped from
    // the redo side, no step leads to the saved state any more.
    if (id == m_savedPosition) {
        if (done && oldest)
            m_savedPosition = 0;
        else
            m_savedReachable = false;
    } else if (m_savedPosition == 0 && done && oldest) {
        // The save was made before this group, and the group can no longer be undone. Position 0
        // would now mean the state after it, so without this mark undoing everything would look
        // like the saved state.
        m_savedReachable = false;
    }
    // Erased last, after the saved position has been settled against the id.
    m_changingGroups.erase(found);
}

// ---- undo ------------------------------------------------------------------------

void TpDevuroDocument::undoOrRedo(bool undo, bool& refresh)
{
    if (!m_undoManager)
        return;
    // The earlier value is restored rather than false, so that a nested call does not end the
    // outer one's mark. While it is set, setDirty(true) calls made by the steps are not taken for
    // new changes.
    const bool was = m_inUndoRedo;
    m_inUndoRedo = true;
    const bool done = undo ? m_undoManager->undoIt(&refresh) : m_undoManager->doIt(&refresh);
    m_inUndoRedo = was;
    // A step that failed part way has dropped the history and left the
    // canvas as it stopped: no longer the saved state.
    if (!done)
        m_unrecordedChange = true;
    // Tested again because onUndoChanged() may have cleared the pointer during the step.
    if (m_undoManager)
        m_lastDone = lastDoneGroup(*m_undoManager);
    // Undo and redo move the position without a setDirty() that counts, so the window is told
    // here.
    tellWindow();
}

void TpDevuroDocument::undo(bool& refresh)
{
    undoOrRedo(true, refresh);
}

void TpDevuroDocument::redo(bool& refresh)
{
    undoOrRedo(false, refresh);
}

bool TpDevuroDocument::undoAvailable() const
{
    return m_undoManager && m_undoManager->undoAvailable();
}

bool TpDevuroDocument::doAvailable() const
{
    return m_undoManager && m_undoManager->doAvailable();
}

void TpDevuroDocument::FlushUndoQueue()
{
    // Two stores are emptied: the manager's groups, and below them the engine's own undo records,
    // which may not exist.
    if (m_undoManager)
        m_undoManager->clearAllGroups();
    if (PntUndoDatabase* records = PaintUndoList())
        records->FlushUndoDatabase();
}

bool TpDevuroDocument::suspendedUndo() const
{
    // Without a manager the answer is false and the engine is not asked.
    if (!m_undoManager)
        return false;
    // The engine answers its setting only by changing it: put it straight back.
    const bool suspended = PaintCore.SuspendUndo(true);
    PaintCore.SuspendUndo(suspended);
    return suspended;
}

void TpDevuroDocument::setSuspendUndo(bool suspend)
{
    PaintCore.SuspendUndo(suspend);
}

void TpDevuroDocument::updateUndoRedoStatus()
{
    TpZaveduLink::theOne().updateUndoConnection();
    TpPanesLink::theOne().updateToolPaneUndoConnection();
}

// ---- the engine layer stack -------------------------------------------------------

int TpDevuroDocument::GetLayerStackHandle() const { return m_layerStackHandle; }
void TpDevuroDocument::SetLayerStackHandle(int handle) { m_layerStackHandle = handle; }

void TpDevuroDocument::SetCurrentLayer(int stack, int layer)
{
    // The stack is switched only when it is another one; the layer is then selected in the stack
    // that is current.
    if (PaintCore.GetCurrentLayerStack() != stack)
        PaintCore.SetCurrentLayerStack(stack);
    PaintCore.SetCurrentLayer(layer, stack, true, false, true);
}

void TpDevuroDocument::SetLayerVisibility(int stack, int layer, bool visible)
{
    PaintCore.SetLayerActive(visible, layer, stack, kLayerActiveUser);
}

void TpDevuroDocument::updateBackground() {}

int TpDevuroDocument::MakeLayerStackSnapshot(int)
{
    // The frame argument has no meaning without frames; the snapshot is of the document's one
    // stack.
    return PaintCore.MakeLayerStackSnapshot(GetLayerStackHandle());
}

// -1 stands for no stack, as in m_layerStackHandle.
int TpDevuroDocument::GetSiblingLayerStackHandle() const { return -1; }

bool TpDevuroDocument::IsBackgroundColorOn()
{
    return PaintCore.IsBackgroundColorOn(GetLayerStackHandle());
}

void TpDevuroDocument::SetBackgroundColorOn(bool on)
{
    setDirty(true);
    PaintCore.SetBackgroundColorOn(on, GetLayerStackHandle(), true);
}

PaintColor TpDevuroDocument::GetBackgroundColor()
{
    const PaintColor* colour = PaintCore.GetBackgroundColor(GetLayerStackHandle());
    // The engine may answer null; the caller then gets a default PaintColor, not a failure.
    return colour ? *colour : PaintColor();
}

void TpDevuroDocument::SetBackgroundColor(const PaintColor& colour, bool on)
{
    setDirty(true);
    PaintCore.SetBackgroundColor(colour, on, GetLayerStackHandle(), true);
}

ViewerParms* TpDevuroDocument::GetViewerParms()
{
    // The viewer queries test and use the document's own handle, not the virtual
    // GetLayerStackHandle(), so an override does not redirect them. They answer null before a
    // stack is set.
    return m_layerStackHandle == -1 ? nullptr : PaintCore.GetViewerParms(m_layerStackHandle);
}

void TpDevuroDocument::SetViewerParms(const ViewerParms& parms)
{
    if (m_layerStackHandle != -1)
        PaintCore.SetViewerParms(parms, -2);
}

void* TpDevuroDocument::GetViewer()
{
    return m_layerStackHandle == -1 ? nullptr : PaintCore.GetViewer(m_layerStackHandle);
}

void TpDevuroDocument::SetVirtualFrameBuffer(unsigned int* pixels, const ilXYobj<ilXYstruct<int>, int>& size,
                                             const ilXYobj<ilXYstruct<int>, int>& origin,
                                             const ilXYobj<ilXYstruct<int>, int>& extent)
{
    PaintCore.SetVirtualFrameBuffer(pixels, size, origin, extent, GetLayerStackHandle());
}

void TpDevuroDocument::DamageRegion(const ilTile& region)
{
    PaintCore.DamageRegion(region, GetLayerStackHandle());
}

ilVQMemoryImg* TpDevuroDocument::GetUpdateImage(bool frameBuffer)
{
    return PaintCore.GetUpdateImage(GetLayerStackHandle(), frameBuffer);
}

const LayerStackTransform& TpDevuroDocument::GetLayerStackTransform()
{
    // Static because the function returns a reference: when the engine has no transform, the
    // default one must outlive the call.
    static const LayerStackTransform sIdentity;
    const LayerStackTransform* transform = PaintCore.GetLayerStackTransform(GetLayerStackHandle());
    return transform ? *transform : sIdentity;
}

void TpDevuroDocument::SetLayerStackTransform(const LayerStackTransform& transform)
{
    PaintCore.SetLayerStackTransform(transform, GetLayerStackHandle());
}

void TpDevuroDocument::GetLayerStackOffset(int& x, int& y)
{
    PaintCore.GetLayerStackOffset(x, y, GetLayerStackHandle());
}

ilTile TpDevuroDocument::GetUpdateRegion() { return PaintCore.GetUpdateRegion(GetLayerStackHandle()); }
ilTile TpDevuroDocument::GetUpdateVFBRegion() { return PaintCore.GetUpdateVFBRegion(GetLayerStackHandle()); }
ilTile TpDevuroDocument::GetCanvasScrnBounds() { return PaintCore.GetCanvasScrnBounds(GetLayerStackHandle()); }

const ilPageTileManager* TpDevuroDocument::GetUpdateRegions() const
{
    return PaintCore.GetUpdateRegions(GetLayerStackHandle());
}

void TpDevuroDocument::LayerStackToVFBCoords(Point& point)
{
    PaintCore.LayerStackToVFBCoords(GetLayerStackHandle(), point.x, point.y);
}

void TpDevuroDocument::SetVirtualFrameBuffer(unsigned int* pixels, int width, int height)
{
    PaintCore.SetVirtualFrameBuffer(pixels, width, height, GetLayerStackHandle());
}

void TpDevuroDocument::DamageScreenRegion(const ilTile& region)
{
    PaintCore.DamageScreenRegion(region, false, GetLayerStackHandle());
}

void TpDevuroDocument::BeginScreenUpdate() { PaintCore.BeginScreenUpdate(GetLayerStackHandle()); }
void TpDevuroDocument::EndScreenUpdate() { PaintCore.EndScreenUpdate(GetLayerStackHandle()); }
bool TpDevuroDocument::GetDisplayUpdate() { return PaintCore.GetDisplayUpdate(GetLayerStackHandle()); }

void TpDevuroDocument::SetDisplayUpdate(bool deferred)
{
    PaintCore.SetDisplayUpdate(GetLayerStackHandle(), deferred, true);
}

void TpDevuroDocument::InteractivePanZoom(bool on)
{
    // The engine is called only when the state differs, so repeated calls with the same value do
    // nothing.
    if (on != PaintCore.IsDisplayFilterOverridden())
        PaintCore.OverrideDisplayFilter(on);
}

bool TpDevuroDocument::InBrushStroke() { return PaintCore.InBrushStroke(); }

bool TpDevuroDocument::IsTextLayer(int layer, bool)
{
    return PaintCore.isTextLayer(layer, GetLayerStackHandle());
}

void TpDevuroDocument::GetCanvasBounds(int& x, int& y, int& width, int& height) const
{
    PaintCore.GetCanvasBounds(x, y, width, height, GetLayerStackHandle());
}

void TpDevuroDocument::ScreenToLayerStackCoords(float& x, float& y)
{
    PaintCore.ScreenToLayerStackCoords(x, y, GetLayerStackHandle());
}

void TpDevuroDocument::GetReadyToEdit() {}

void TpDevuroDocument::GetFileMetadata(qoFileMetadata& metadata) const
{
    // Counted afresh, so that statistics the metadata brought from a file
    // are not added to.
    metadata.m_groupCount = 0;
    metadata.m_textLayerCount = 0;
    metadata.m_hasHiddenLayers = false;
    metadata.m_hasLockedLayers = false;
    metadata.m_hasAlphaLockedLayers = false;
    metadata.m_blendModeCounts.clear();
    const int stack = GetLayerStackHandle();
    // Layers are numbered from 1 up to and including the count.
    const int count = PaintCore.GetLayerCount(stack, true);
    metadata.m_layerCount = count;
    for (int layer = 1; layer <= count; ++layer) {
        // Set anew for each layer, so that nothing carries over from the layer before.
        bool isGroup = false, isText = false, visible = true, locked = false, alphaLocked = false;
        PSDBlendMode mode = kPSDBlendNormal;
        // A layer whose properties cannot be read is left out of the statistics but is still in
        // m_layerCount, so the blend mode counts can add up to less than the layer count.
        if (!PaintCore.GetLayerProperties(layer, isGroup, isText, visible, locked, alphaLocked, mode, stack, true))
            continue;
        if (isGroup)
            ++metadata.m_groupCount;
        if (isText)
            ++metadata.m_textLayerCount;
        metadata.m_hasHiddenLayers |= !visible;
        metadata.m_hasLockedLayers |= locked;
        metadata.m_hasAlphaLockedLayers |= alphaLocked;
        ++metadata.m_blendModeCounts[mode];
    }
}

// ---- symmetry --------------------------------------------------------------------

TpDevuroDocument::Point TpDevuroDocument::defaultSymmetryCenter() const
{
    int x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0;
    GetCanvasBounds(x, y, width, height);
    PaintCore.GetLayerStackOffset(offsetX, offsetY, GetLayerStackHandle());
    // Centres are kept in layer stack coordinates, that is, canvas coordinates less the stack's
    // offset. A canvas of 1000 by 800 with offset 100, 50 has its middle at 400, 350 here;
    // setSymmetryCenter() adds the offset again and gives the engine 500, 400.
    return Point(float(width) * 0.5f - float(offsetX), float(height) * 0.5f - float(offsetY));
}

bool TpDevuroDocument::getSymmetryCenter(bool radial, Point& out) const
{
    const bool custom = radial ? m_customRadialCenter : m_customMirrorCenter;
    // The centre is filled in either way; the result tells only whether it was chosen or is the
    // default worked out from the present canvas size.
    out = custom ? (radial ? m_radialCenter : m_mirrorCenter) : defaultSymmetryCenter();
    return custom;
}

void TpDevuroDocument::setSymmetryCenter(const Point& centre, bool radial, bool reset)
{
    (radial ? m_customRadialCenter : m_customMirrorCenter) = !reset;
    Point& stored = radial ? m_radialCenter : m_mirrorCenter;
    // With reset the given centre is ignored.
    stored = reset ? defaultSymmetryCenter() : centre;
    // The engine wants canvas coordinates. The offset is read at each call, so a stored centre
    // keeps its place on the layers when the offset has changed since.
    int offsetX = 0, offsetY = 0;
    GetLayerStackOffset(offsetX, offsetY);
    PaintCore.GetSymmetry()->setSymmetryCenter(
        qoLinear::Point2Flt(stored.x + float(offsetX), stored.y + float(offsetY)));
}

bool TpDevuroDocument::updateSymmetry()
{
    const Symmetry& symmetry = *PaintCore.GetSymmetry();
    Point centre;
    if (symmetry.getXSymmetry() || symmetry.getYSymmetry()) {
        // Setting the centre again gives the engine the present offset and, for a default centre,
        // the middle of the present canvas. Passing !custom as reset leaves the custom flag as it
        // was.
        const bool custom = getSymmetryCenter(false, centre);
        setSymmetryCenter(centre, false, !custom);
    }
    if (!symmetry.getRadialSymmetry())
        return false;
    // Comes after the mirror centre: both go to the same engine setting, so with both kinds on the
    // radial centre is the one that stands.
    const bool custom = getSymmetryCenter(true, centre);
    setSymmetryCenter(centre, true, !custom);
    return true;
}

void TpDevuroDocument::resetSymmetry(bool mirrorOnly, bool resetOrientation)
{
    Symmetry& symmetry = *PaintCore.GetSymmetry();
    int x = 0, y = 0, width = 0, height = 0;
    GetCanvasBounds(x, y, width, height);
    // Already in canvas coordinates, so it goes to the engine without the offset.
    const qoLinear::Point2Flt centre(float(width) * 0.5f, float(height) * 0.5f);
    // Clearing the flag is enough: the stored centre is not read while the flag is off, and the
    // default is worked out when asked for.
    m_customMirrorCenter = false;
    if (symmetry.getXSymmetry() || symmetry.getYSymmetry())
        symmetry.setSymmetryCenter(centre);
    if (mirrorOnly)
        return;
    m_customRadialCenter = false;
    // The orientation is remembered even while radial symmetry is off; the engine gets it below
    // only when it is on.
    if (resetOrientation)
        m_radialOrientation = kHalfPi;
    if (symmetry.getRadialSymmetry()) {
        symmetry.setSymmetryCenter(centre);
        symmetry.setOrientation(m_radialOrientation);
    }
}

void TpDevuroDocument::setRadialSymmetryOrientation(float radians)
{
    m_radialOrientation = radians;
    PaintCore.GetSymmetry()->setOrientation(radians);
}

void TpDevuroDocument::resetRadialSymmetryOrientation()
{
    setRadialSymmetryOrientation(kHalfPi);
}

// ---- resolution and a new canvas ----------------------------------------------------

void TpDevuroDocument::getResolution(float& value, TpUnits::ResolutionUnit& unit) const
{
    // The answer whenever the metadata is missing, has another unit code or holds a value out of
    // range: 100 pixels per inch.
    value = 100;
    unit = TpUnits::kPixelsPerInch;
    if (!m_metadata)
        return;
    const int code = m_metadata->m_resolutionUnit;
    const double resolution = m_metadata->m_xResolution;
    // Codes 2 and 3 are per inch and per centimetre, as in TIFF. The negated range test also turns
    // away NaN.
    if ((code != 2 && code != 3) || !(resolution >= 0.001 && resolution <= 100000))
        return;
    value = float(resolution);
    unit = code == 2 ? TpUnits::kPixelsPerInch : TpUnits::kPixelsPerCm;
}

bool TpDevuroDocument::setResolution(float value, TpUnits::ResolutionUnit unit)
{
    double resolution = value;
    int code = 0;
    switch (unit) {
    case TpUnits::kPixelsPerInch: code = 2; break;
    case TpUnits::kPixelsPerCm: code = 3; break;
    case TpUnits::kPixelsPerMm:
        // There is no code for millimetres, so the value is stored per centimetre: 12 pixels per
        // millimetre becomes 120 with code 3, and getResolution() then answers 120 per centimetre.
        code = 3;
        resolution *= 10;
        break;
    default: return false;
    }
    // Checked after the conversion, against the limits that getResolution() accepts, and before
    // the metadata is made or touched, so a refused value changes nothing.
    if (!(resolution >= 0.001 && resolution <= 100000))
        return false;
    if (!m_metadata)
        m_metadata = std::make_unique<qoFileMetadata>();
    m_metadata->m_xResolution = m_metadata->m_yResolution = resolution;
    m_metadata->m_resolutionUnit = code;
    return true;
}

void TpDevuroDocument::setNewCanvasSize(int width, int height)
{
    m_newCanvasWidth = width;
    m_newCanvasHeight = height;
}

void TpDevuroDocument::setNewCanvasResolution(float resolution, TpUnits::ResolutionUnit unit)
{
    m_newCanvasResolution = resolution;
    m_newCanvasResolutionUnit = unit;
}

qo::Reference<ilVQMemoryImg> TpDevuroDocument::getCanvasImage() const
{
    int width = m_newCanvasWidth, height = m_newCanvasHeight;
    // A zero in either side means that no size was asked for, and both sides then come from the
    // preferences.
    const bool fromPreferences = !width || !height;
    if (fromPreferences) {
        const Preferences& p = m_preferences;
        // Null tells the caller that the size is to come from the window; no image is made here.
        if (*p.sizeFromWindow)
            return nullptr;
        const auto resolutionUnit = TpUnits::ResolutionUnit(TpUnits::resolutionUnitFromString(*p.resolutionUnit));
        const auto pixels = [&](float length, const qoString::IString& unit) {
            const auto from = TpUnits::LengthUnit(TpUnits::lengthUnitFromString(unit));
            // The resolution matters for lengths in physical units: 8 inches at 100 pixels per
            // inch are 800 pixels.
            return wholePixels(TpUnits::convertLength(length, from, TpUnits::kPixel, *p.resolution, resolutionUnit));
        };
        width = pixels(*p.width, *p.widthUnit);
        height = pixels(*p.height, *p.heightUnit);
    }
    // The asked size is kept for the message, as the clamp overwrites it: 20000 by 10 becomes 8192
    // by 16. A size given through setNewCanvasSize() is clamped without a message.
    if (!PaintCore.isValidSize(width, height)) {
        const int askedWidth = width, askedHeight = height;
        width = std::clamp(width, 16, 8192);
        height = std::clamp(height, 16, 8192);
        // The preferences page keeps only sizes that fit; one stored before
        // that check, or written by hand, is told rather than changed unseen.
        if (fromPreferences) {
            qoResourceManager* strings = qoResourceManager::makeMeTheOne();
            const qoString::IString format = strings->localizedString(qoString::IString(
                L"The default size in the preferences, %d x %d pixels, is not a size a canvas can have. The new "
                L"canvas is %d x %d pixels. Preferences > Canvas sets another default size."));
            qoString::IString message;
            message.format(&format, askedWidth, askedHeight, width, height);
            qoAlertMessage::showMessageDialog(
                strings->localizedString(qoString::IString(L"The new canvas does not have the default size.")),
                message, qoAlertMessage::kWarning, qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
        }
    }
    // One plane of four interleaved channels, 8 bits each. The reference takes the new image, so
    // the caller has nothing to delete.
    return qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
}

// ---- questions -------------------------------------------------------------------

bool TpDevuroDocument::isEmpty() const
{
    // The image's extent, not its painted pages: a blank layer has no pages
    // yet and is still a layer to adjust.
    ilImage* image = PaintCore.GetCurrentLayerImage(GetLayerStackHandle());
    // No current layer image counts as empty, as does an image with any side of zero.
    if (!image)
        return true;
    const ilSize size = image->getSize();
    return size.x <= 0 || size.y <= 0 || size.z <= 0;
}

bool TpDevuroDocument::canSave() const
{
    // False means that the document cannot be written back to its own file: it has no name yet, or
    // it is read-only.
    if (m_fileName.isEmpty() || m_readOnly)
        return false;
    // A file that came with extra data is written over only when that data is marked as ours;
    // without extra data nothing stands in the way.
    return !m_fileExtraData || m_fileExtraData->isWrittenByUs();
}

bool TpDevuroDocument::needAddImageToNewLayer() const
{
    // In a flipbook the preference is not consulted and the answer is no.
    return !isAnimDocument() && *m_preferences.importImageIntoNewLayer;
}

