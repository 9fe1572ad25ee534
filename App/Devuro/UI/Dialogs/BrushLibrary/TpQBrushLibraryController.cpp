/*
 * Carries out the brush library's commands and answers whether they are allowed. A command changes
 * the data through brushes() first and then brings the window's panels and the palette into line
 * with it. Sets are addressed by index, and an index is good only until a set is inserted or
 * deleted, so lookups are made before a change or repeated after it. m_selectedSet and
 * m_currentBrush are shared by the commands and the marking menu's questions. Most window access
 * goes through shownLibrary(), and many commands still change the data when that returns null.
 */
#include "TpQBrushLibraryController.h"

#include <algorithm>
#include <set>

#include <QRect>

#include "BrushWindowsPort.h"
#include "TpBrushGroupDragLogic.h"
#include "TpBrushItemDragLogic.h"
#include "TpBrushLibrary.h"
#include "TpBrushLibraryBrushes.h"
#include "TpBrushLibraryText.h"
#include "TpBrushMM.h"
#include "TpBrushPaletteController.h"
#include "TpBrushPersistenceHandler.h"
#include "TpModelessDialogManager.h"
#include "TpNewCustomBrushController.h"
#include "TpQWindowMgr.h"
#include "qoAlertMessage.h"

namespace {

// Asked for anew at each use instead of being kept, so no reference to an earlier current() is
// held.
TpBrushLibraryBrushes& brushes()
{
    return TpBrushLibraryBrushes::current();
}

} // namespace

TpQBrushLibraryController& TpQBrushLibraryController::instance()
{
    // Constructed on the first call, which is also when the registrations in the constructor take
    // place.
    static TpQBrushLibraryController controller;
    return controller;
}

// Starts from effectiveBrush(), while later updates take selectedBrush(). The registrations below
// hand out this object.
TpQBrushLibraryController::TpQBrushLibraryController() : m_currentBrush(brushes().effectiveBrush())
{
    TpBrushLibrary::registerCreator(*this);
    TpBrushLibraryController::install(this);
    qoPersistentData::registerResetHandler(this);
    // A brush dropped away from every set goes by the same rule as the
    // marking menu's delete.
    TpBrushItemDragLogic::instance()->setDeletePermission(
        [this](unsigned int brushId) { return canDeleteBrush(brushId); });
}

TpQBrushLibraryController::~TpQBrushLibraryController()
{
    // Pairs with the registration in the constructor, so resets are not delivered to a destroyed
    // controller.
    qoPersistentData::revokeResetHandler(this);
}

// ---- the window -----------------------------------------------------------------------------

TpQWindow* TpQBrushLibraryController::window()
{
    return TpQWindowMgr::instance()->brushLibraryQWindow();
}

TpBrushLibrary* TpQBrushLibraryController::shownLibrary()
{
    // The cast is unchecked: the window manager's brush library window has to be a TpBrushLibrary.
    // One that exists but is not realized yet counts as none.
    auto* library = static_cast<TpBrushLibrary*>(window());
    return library && library->realized() ? library : nullptr;
}

void TpQBrushLibraryController::show()
{
    // Uses window() and not shownLibrary(), which would give null before the first show and so
    // keep the window from ever being realized here. The visible flag is stored even when there is
    // no window.
    if (auto* library = static_cast<TpBrushLibrary*>(window()))
        library->showWindow();
    TpModelessDialogManager::theOne().setBrushLibraryVisible(true);
}

void TpQBrushLibraryController::hide()
{
    if (auto* library = static_cast<TpBrushLibrary*>(window()))
        library->hideWindow();
    TpModelessDialogManager::theOne().setBrushLibraryVisible(false);
}

bool TpQBrushLibraryController::isVisible()
{
    // Goes by window() because a library still waiting to be shown need not be realized.
    auto* library = static_cast<TpBrushLibrary*>(window());
    return library && library->isShownOrWaiting();
}

void TpQBrushLibraryController::storeFrameInfo()
{
    TpBrushLibrary* library = shownLibrary();
    if (!library)
        return;
    // Position and size both come from the outer frame, so they belong together. With no realized
    // window the stored values stay as they were.
    const QRect frame = library->frameGeometry();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    stored.setBrushLibraryPosition(frame.left(), frame.top());
    stored.setBrushLibrarySize(frame.width(), frame.height());
}

void TpQBrushLibraryController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // The type is a set of bits, so one call can run both branches: 17 & 16 and 17 & 1 are both
    // non-zero, while 16 alone runs only this one.
    if (type & kResetLayout) {
        if (isVisible())
            hide();
        if (TpBrushLibrary* library = shownLibrary()) {
            library->positionWindow();
            library->defaultSize();
        }
    }
    if (type & kResetBrushes) {
        TpBrushLibrary* library = shownLibrary();
        if (!library)
            return;
        // The panels are rebuilt before changeBrush, so the selection is shown on panels that
        // match the reset library. The current brush is read again because the old one may not
        // have survived the reset.
        OnFeatureChangedUpdateUI();
        library->defaultSize();
        library->positionWindow();
        m_currentBrush = brushes().selectedBrush();
        library->changeBrush(m_currentBrush, 0);
        hide();
    }
}

void TpQBrushLibraryController::OnFeatureChangedUpdateUI()
{
    if (TpBrushLibrary* library = shownLibrary())
        library->loadAllGroups();
}

void TpQBrushLibraryController::getBrushGroupInfo(qo::vector<BrushGroupInfo>& groups) const
{
    brushes().getGroupInfo(groups);
}

// ---- notifications --------------------------------------------------------------------------

void TpQBrushLibraryController::notifyBrushChanged(int flags)
{
    // Read again from the library even without a window, because the copy, delete and question
    // methods work on m_currentBrush.
    m_currentBrush = brushes().selectedBrush();
    if (TpBrushLibrary* library = shownLibrary())
        library->changeBrush(m_currentBrush, flags);
}

void TpQBrushLibraryController::changeBrushUI(unsigned int brushId)
{
    // Changes only what the window shows; m_currentBrush keeps its value, unlike in
    // notifyBrushChanged.
    if (TpBrushLibrary* library = shownLibrary())
        library->changeBrush(brushId, 1);
}

void TpQBrushLibraryController::notifyColorChanged()
{
    if (TpBrushLibrary* library = shownLibrary())
        library->updatePreview();
}

void TpQBrushLibraryController::brushReorder(unsigned int brushId, const qoString::IString& fromSet,
                                             const qoString::IString& toSet, int position)
{
    // The move itself is left to the window's brushReorder, so without a shown window nothing is
    // reordered.
    TpBrushLibrary* library = shownLibrary();
    if (!library)
        return;
    library->brushReorder(brushId, fromSet, toSet, position);
    m_currentBrush = brushes().selectedBrush();
    library->changeBrush(m_currentBrush, 1);
}

bool TpQBrushLibraryController::moveBrushGroup(uint64_t from, uint64_t to)
{
    // False covers both a move onto itself, which never reaches the library, and a move the
    // library refused.
    if (from == to || !brushes().moveGroup(from, to))
        return false;
    if (TpBrushLibrary* library = shownLibrary())
        library->moveBrushGroup(from, to);
    return true;
}

void TpQBrushLibraryController::startBrushMM(int x, int y)
{
    // Made on first use and then kept in the reference, so later calls start the same menu.
    if (!m_markingMenu)
        m_markingMenu = qo::Reference<TpBrushMM>(new TpBrushMM());
    m_markingMenu->start(x, y);
}

// ---- questions ------------------------------------------------------------------------------

std::vector<uint32_t> TpQBrushLibraryController::brushesOf(uint64_t index) const
{
    qo::vector<BrushGroupInfo> groups;
    brushes().getGroupInfo(groups);
    std::vector<uint32_t> ids;
    // An index past the last set gives an empty list, which callers cannot tell from an empty set.
    if (index < uint64_t(groups.size()))
        for (const BrushIconInfo& brush : groups[index].brushes)
            ids.push_back(brush.cmdId);
    return ids;
}

qoString::IString TpQBrushLibraryController::setNameAt(uint64_t index) const
{
    qo::vector<BrushGroupInfo> groups;
    brushes().getGroupInfo(groups);
    // An index past the last set gives an empty name, which canPinGroup and pinSelectedSet take as
    // no set.
    return index < uint64_t(groups.size()) ? groups[index].name : qoString::IString();
}

bool TpQBrushLibraryController::canPinGroup()
{
    const qoString::IString name = setNameAt(m_selectedSet);
    return !name.isEmpty() && name != brushes().getQuickBrushSetName();
}

bool TpQBrushLibraryController::canDeleteGroup()
{
    qo::vector<BrushGroupInfo> groups;
    brushes().getGroupInfo(groups);
    if (m_selectedSet >= uint64_t(groups.size()))
        return false;
    const BrushGroupInfo& set = groups[m_selectedSet];
    if (set.name == brushes().getQuickBrushSetName() || !brushes().isCustomGroup(m_selectedSet))
        return false;
    // Counts distinct brushes over all sets, to refuse a deletion when this set holds as many as
    // the whole library. With {1,2,3} and {4} the count is 4 against 3, so the first may go. With
    // {1,2} and {1} it is 2 against 2, so the first may not, although another set exists.
    std::set<uint32_t> every;
    for (const BrushGroupInfo& group : groups)
        for (const BrushIconInfo& brush : group.brushes)
            every.insert(brush.cmdId);
    if (every.size() == size_t(set.brushes.size()))
        return false;
    // Without marking menus the brushes themselves are not examined. With them, a single standard
    // brush or one used by a menu blocks the whole set; an empty set passes.
    if (!brushes().hasMarkingMenus())
        return true;
    return std::none_of(set.brushes.begin(), set.brushes.end(), [](const BrushIconInfo& brush) {
        return TpBrushManager::isStandardBrush(brush.cmdId) || brushes().isUsedByMarkingMenu(brush.cmdId);
    });
}

bool TpQBrushLibraryController::canDeleteBrush(unsigned int brushId)
{
    qo::vector<BrushGroupInfo> groups;
    brushes().getGroupInfo(groups);
    std::set<uint32_t> every;
    for (const BrushGroupInfo& group : groups)
        for (const BrushIconInfo& brush : group.brushes)
            every.insert(brush.cmdId);
    // At least two distinct brushes are required, so that one is left. A brush present in several
    // sets counts once.
    return every.size() >= 2 && !TpBrushManager::isStandardBrush(brushId) &&
           !brushes().isUsedByMarkingMenu(brushId);
}

bool TpQBrushLibraryController::canCopyBrush()
{
    return !brushes().isUncopyable(m_currentBrush);
}

bool TpQBrushLibraryController::confirm(const wchar_t* question)
{
    // The question's modal loop would go on running the drags' timers.
    TpBrushGroupDragLogic::instance().stopScrolling();
    // Any answer other than OK counts as a refusal.
    return qoAlertMessage::showMessageDialog(libraryText(question), qoString::IString(), qoAlertMessage::kInformation,
                                             qoAlertMessage::kOKCancel, qoAlertMessage::kOK,
                                             qoString::IString()) == qoAlertMessage::kOK;
}

// ---- commands -------------------------------------------------------------------------------

bool TpQBrushLibraryController::perform(int cmdId)
{
    // The result reaches only direct callers; the marking menu's overrides in the header drop it.
    // An unknown id is refused without any effect.
    switch (cmdId) {
    case kCmdNewBrush: return newBrush();
    case kCmdDeleteBrush: return deleteBrush(kCurrentBrush);
    case kCmdCopyBrush: return copyCurrentBrush();
    case kCmdNewBrushSet: return newSet();
    case kCmdDeleteBrushSet: return deleteSelectedSet();
    case kCmdPinSetToPalette: return pinSelectedSet();
    case kCmdImportBrushSet: return importSet();
    case kCmdExportBrushSet: return exportSelectedSet();
    default: return false;
    }
}

void TpQBrushLibraryController::select(unsigned int brushId, int flags)
{
    // Without a palette nothing is selected. m_currentBrush is not set here; notifyBrushChanged is
    // what reads the new selection.
    if (TpBrushPaletteController* quick = palette())
        quick->changeBrush(brushId, flags);
}

TpBrushPaletteController* TpQBrushLibraryController::palette()
{
    return TpBrushPaletteController::instance();
}

void TpQBrushLibraryController::reloadSelecting(uint64_t set)
{
    TpBrushLibrary* library = shownLibrary();
    if (!library)
        return;
    // Read before the rebuild and put back after it, since loadAllGroups replaces the panels the
    // position refers to.
    const int scroll = library->currentSliderValue();
    library->loadAllGroups();
    library->setCurrentSliderValue(scroll);
    if (TpBrushPaletteController* quick = palette())
        quick->OnFeatureChangedUpdateUI();
    // The index is turned into a name after the reload, so it must be valid in the library as it
    // is now, not as it was before an insertion.
    if (set != kNoSet)
        library->groupSelected(setNameAt(set));
}

// The argument is both input and result: it is changed only when a new set was inserted, and then
// holds that set's index.
bool TpQBrushLibraryController::prepareTargetGroup(uint64_t& set)
{
    qo::vector<BrushGroupInfo> groups;
    brushes().getGroupInfo(groups);
    const uint64_t count = uint64_t(groups.size());
    if (set < count && !brushes().isGroupFull(set))
        return true;
    // With 3 sets, a full set 1 gives position 2, directly after it; a missing set gives position
    // 3, the end.
    const uint64_t position = set < count ? set + 1 : count;
    if (!brushes().insertGroup(qoString::IString(), position))
        return false;
    set = position;
    return true;
}

bool TpQBrushLibraryController::newSet()
{
    // No selection puts the new set at the top, position 0; with set 2 selected it goes to
    // position 3. kNoSet is a marker, so it must not be incremented.
    const uint64_t position = m_selectedSet == kNoSet ? 0 : m_selectedSet + 1;
    if (!brushes().insertGroup(qoString::IString(), position))
        return false;
    if (TpBrushLibrary* library = shownLibrary())
        library->createBrushGroup(position);
    return true;
}

bool TpQBrushLibraryController::deleteSelectedSet()
{
    if (!confirm(L"Are you sure you want to delete this brush set?"))
        return false;
    // The current brush's set and its replacement are looked up before the deletion, while the set
    // can still be found.
    const int64_t setOfCurrent = brushes().getGroupIndex(m_currentBrush);
    const uint32_t fallBack = brushes().getNextBrush(m_currentBrush, m_selectedSet);
    const uint64_t deleted = m_selectedSet;
    if (!brushes().deleteGroup(deleted))
        return false;
    TpBrushLibrary* library = shownLibrary();
    if (library)
        library->deleteBrushGroup(deleted);
    // A negative index means the brush is in no set, so the sign is tested before the cast. If the
    // current brush was in set 2 and set 2 was deleted, the replacement takes over; had it been in
    // set 0, it would stay current.
    if (setOfCurrent >= 0 && uint64_t(setOfCurrent) == deleted)
        m_currentBrush = fallBack;
    // The old index would now name the following set, so it is cleared before anything else can
    // use it. The current brush's set is looked up again for the same reason: after set 1 goes, a
    // brush in set 3 is found in set 2.
    m_selectedSet = kNoSet;
    const int64_t setNow = brushes().getGroupIndex(m_currentBrush);
    if (library && setNow >= 0)
        library->groupSelected(setNameAt(uint64_t(setNow)));
    select(m_currentBrush, 1);
    return true;
}

bool TpQBrushLibraryController::pinSelectedSet()
{
    const qoString::IString name = setNameAt(m_selectedSet);
    // Repeats canPinGroup's test, because perform can be called without asking it first.
    if (name.isEmpty() || name == brushes().getQuickBrushSetName())
        return false;
    brushes().setQuickBrushSet(name);
    if (TpBrushPaletteController* quick = palette())
        quick->onPinToPalette();
    if (TpBrushLibrary* library = shownLibrary())
        library->updatePinStatus(m_selectedSet);
    return true;
}

bool TpQBrushLibraryController::exportSelectedSet()
{
    // A missing set also yields no brushes, so having no selection ends with this same message.
    if (brushesOf(m_selectedSet).empty()) {
        libraryInform(L"This brush set is empty. No brushes are exported.");
        return false;
    }
    qoString::IString path;
    // Cancelling the prompt ends quietly; only a failed export is reported.
    if (!TpBrushPersistenceHandler::theOne().promptForExportFile(path, brushes().getGroupDisplayName(m_selectedSet)))
        return false;
    if (brushes().exportCustomGroup(m_selectedSet, path))
        return true;
    libraryInform(L"Sorry, the brush set could not be exported.");
    return false;
}

bool TpQBrushLibraryController::importSet()
{
    qoString::IString path;
    if (!TpBrushPersistenceHandler::theOne().promptForImportFile(path))
        return false;
    // With no set selected this passes kNoSet, so the import then behaves as one from outside: the
    // library is shown and scrolled.
    return importBrushFile(path, m_selectedSet);
}

bool TpQBrushLibraryController::importBrushFile(const qoString::IString& path, uint64_t after)
{
    qoString::IString error;
    if (importBrushFile(path, after, error))
        return true;
    qoAlertMessage::showMessageDialog(error, qoString::IString(), qoAlertMessage::kInformation,
                                      qoAlertMessage::kOKOnly, qoAlertMessage::kOK, qoString::IString());
    return false;
}

bool TpQBrushLibraryController::importBrushFile(const qoString::IString& path, uint64_t after,
                                                qoString::IString& error)
{
    std::vector<uint64_t> made;
    const int status = brushes().importCustomGroup(path, after, made);
    if (status != 0) {
        error = TpBrushManager::getImportErrorString(status);
        return false;
    }
    // Must come before shownLibrary(), which returns null for a window that was never realized.
    if (after == kNoSet)
        show();
    TpBrushLibrary* library = shownLibrary();
    // The import has already succeeded here, so a missing window is no failure.
    if (!library)
        return true;
    // If the file made no sets, the earlier selection is restored. If it made sets 2 and 3, set 2
    // is selected.
    const uint64_t first = made.empty() ? m_selectedSet : made.front();
    if (after == kNoSet) {
        reloadSelecting(kNoSet);
        library->startScrollAnimation();
    } else {
        reloadSelecting(first);
    }
    return true;
}

bool TpQBrushLibraryController::deleteBrush(unsigned int brushId)
{
    if (!confirm(L"Are you sure you want to delete this brush?"))
        return false;
    // All of this is read before the deletion, after which the target's set and neighbours could
    // no longer be looked up.
    const uint32_t selected = brushes().selectedBrush();
    const uint32_t target = brushId == kCurrentBrush ? selected : brushId;
    const int64_t set = brushes().getGroupIndex(target);
    const bool wasQuick = set >= 0 && brushes().isQuickBrushSet(uint64_t(set));
    const uint32_t fallBack = brushes().getNextBrush(target, kNoSet);
    if (!brushes().deleteBrush(target))
        return false;
    TpBrushLibrary* library = shownLibrary();
    if (set >= 0 && library) {
        library->refreshBrushGroup(uint64_t(set));
        library->refreshScrollWidgetSize();
    }
    // With brush 40 selected, deleting kCurrentBrush or 40 moves to the fallback, while deleting
    // 55 selects 40 again.
    if (brushId == kCurrentBrush || brushId == selected) {
        const int64_t setOfFallBack = brushes().getGroupIndex(fallBack);
        if (library && setOfFallBack >= 0)
            library->groupSelected(setNameAt(uint64_t(setOfFallBack)));
        select(fallBack, 1);
    } else {
        select(selected, 1);
    }
    if (TpBrushPaletteController* quick = palette(); quick && wasQuick)
        quick->refreshGroup();
    return true;
}

bool TpQBrushLibraryController::copyCurrentBrush()
{
    // A copy, so that m_selectedSet stays as it was. The comparison further down then tells
    // whether a set was inserted: a full set 1 gives target 2, which needs a new panel and not a
    // refresh.
    uint64_t target = m_selectedSet;
    if (!prepareTargetGroup(target))
        return false;
    uint32_t made = 0;
    if (!brushes().copyBrush(m_currentBrush, made, target, m_currentBrush, false)) {
        libraryInform(L"Sorry, the brush could not be copied.");
        return false;
    }
    if (TpBrushLibrary* library = shownLibrary()) {
        if (target == m_selectedSet)
            library->refreshBrushGroup(target);
        else
            library->createBrushGroup(target);
        library->refreshScrollWidgetSize();
    }
    select(made, 1);
    if (TpBrushPaletteController* quick = palette(); quick && brushes().isQuickBrushSet(target))
        quick->OnFeatureChangedUpdateUI();
    return true;
}

bool TpQBrushLibraryController::newBrush()
{
    bool copy = canCopyBrush();
    int mediaType = 0;
    qoString::IString file;
    // The copy flag goes in as the initial choice and decides the branch below. A cancelled dialog
    // counts as handled, hence true.
    if (!TpNewCustomBrushController::showDialog(nullptr, copy, mediaType, file, !canCopyBrush()))
        return true;
    if (!file.isEmpty()) {
        // The panels are rebuilt after every import: their set indexes move
        // with the new sets.
        std::vector<uint64_t> made;
        // Calls the library directly instead of importBrushFile, because the list of new sets is
        // needed to select the first imported brush.
        const int status = brushes().importCustomGroup(file, m_selectedSet, made);
        if (status != 0) {
            qoAlertMessage::showMessageDialog(TpBrushManager::getImportErrorString(status), qoString::IString(),
                                              qoAlertMessage::kInformation, qoAlertMessage::kOKOnly,
                                              qoAlertMessage::kOK, qoString::IString());
            return false;
        }
        const uint64_t first = made.empty() ? kNoSet : made.front();
        reloadSelecting(first);
        const std::vector<uint32_t> imported = brushesOf(first);
        if (!imported.empty())
            select(imported.front(), 1);
        return true;
    }
    uint64_t target = m_selectedSet;
    if (!prepareTargetGroup(target))
        return false;
    uint32_t made = 0;
    bool done;
    if (copy) {
        // The remembered brush may have been deleted since, so a valid one is substituted as the
        // source.
        const uint32_t source = brushes().isValid(m_currentBrush) ? m_currentBrush : brushes().effectiveBrush();
        done = brushes().copyBrush(source, made, target, source, true);
    } else {
        done = brushes().createBrush(mediaType, target, m_currentBrush, made);
    }
    if (!done) {
        libraryInform(L"Sorry, the brush could not be created.");
        return false;
    }
    select(made, 1);
    // Rebuilding every panel serves both cases, an existing target and one just inserted by
    // prepareTargetGroup.
    reloadSelecting(target);
    return true;
}
