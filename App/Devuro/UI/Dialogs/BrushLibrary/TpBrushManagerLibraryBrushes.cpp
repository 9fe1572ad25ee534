/*
 * Answers the brush library's questions by passing them on to the brush manager, to the brush
 * tool's static ids or to the application's marking menus. The class holds no copy of what it
 * reads: each call fetches its source again, so an answer reflects the state at that moment. Most
 * methods forward their arguments and results unchanged; the icon's fixed colour, the test for
 * uncopyable brushes, the media type's cast and the marking menu lookup are the places where
 * something is added.
 */
#include "TpBrushManagerLibraryBrushes.h"

#include "TpApplication.h"
#include "TpBrush.h"
#include "TpMM.h"
#include "TpMMControls.h"

namespace {

TpBrushManager& manager()
{
    return TpBrushManager::theOne();
}

// Null when there is no application, when it has no menus, or when its menus object is not a TpMM;
// the dynamic_cast accepts a null pointer, so these cases need no tests of their own.
TpMM* markingMenus()
{
    TpApplication* application = TpApplication::theOne();
    return dynamic_cast<TpMM*>(application ? application->markingMenus() : nullptr);
}

} // namespace

void TpBrushManagerLibraryBrushes::getGroupInfo(qo::vector<BrushGroupInfo>& groups) const
{
    manager().getGroupInfo(groups);
}

int64_t TpBrushManagerLibraryBrushes::getGroupIndex(uint32_t cmdId) const
{
    return manager().getGroupIndex(cmdId);
}

qoString::IString TpBrushManagerLibraryBrushes::getGroupDisplayName(uint64_t index) const
{
    return manager().getGroupDisplayName(index);
}

void TpBrushManagerLibraryBrushes::setGroupDisplayName(uint64_t index, const qoString::IString& name)
{
    manager().setGroupDisplayName(index, name);
}

bool TpBrushManagerLibraryBrushes::insertGroup(const qoString::IString& name, uint64_t index)
{
    return manager().insertGroup(name, index);
}

bool TpBrushManagerLibraryBrushes::deleteGroup(uint64_t index)
{
    return manager().deleteGroup(index);
}

bool TpBrushManagerLibraryBrushes::moveGroup(uint64_t from, uint64_t to)
{
    return manager().moveGroup(from, to);
}

bool TpBrushManagerLibraryBrushes::isGroupFull(uint64_t index) const
{
    return manager().isGroupFull(index);
}

bool TpBrushManagerLibraryBrushes::isCustomGroup(uint64_t index) const
{
    return manager().isCustomGroup(index);
}

bool TpBrushManagerLibraryBrushes::isQuickBrushSet(uint64_t index) const
{
    return manager().isQuickBrushSet(index);
}

qoString::IString TpBrushManagerLibraryBrushes::getQuickBrushSetName() const
{
    return manager().getQuickBrushSetName();
}

void TpBrushManagerLibraryBrushes::setQuickBrushSet(const qoString::IString& name)
{
    manager().setQuickBrushSet(name);
}

bool TpBrushManagerLibraryBrushes::isValid(uint32_t cmdId) const
{
    return manager().isValid(cmdId);
}

qoString::IString TpBrushManagerLibraryBrushes::getBrushDisplayName(uint32_t cmdId) const
{
    return manager().getBrushDisplayName(cmdId);
}

qo::Reference<ilVQMemoryImg> TpBrushManagerLibraryBrushes::loadIcon(uint32_t cmdId, bool highDensity) const
{
    // The interface leaves only the density to the caller; the colour is fixed here, so the
    // library's icons all come out in the same one.
    return manager().loadIcon(cmdId, highDensity, true, PaintColor(0, 0, 0, 1));
}

bool TpBrushManagerLibraryBrushes::isUncopyable(uint32_t cmdId) const
{
    // Any one of the three kinds is enough, and the tests stop at the first that matches.
    return manager().isBlur(cmdId) || manager().isSharpen(cmdId) || manager().isSmear(cmdId);
}

bool TpBrushManagerLibraryBrushes::copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group,
                                             uint32_t afterCmdId, bool asCustom)
{
    return manager().copyBrush(cmdId, newCmdId, group, afterCmdId, asCustom);
}

bool TpBrushManagerLibraryBrushes::createBrush(int mediaType, uint64_t group, uint32_t afterCmdId,
                                               uint32_t& newCmdId)
{
    // The interface carries the media type as a plain int, which keeps the manager's enum out of
    // it. The cast checks no range, so the caller must pass a value of BrushPreset::MediaType.
    return manager().createBrush(BrushPreset::MediaType(mediaType), group, afterCmdId, newCmdId);
}

bool TpBrushManagerLibraryBrushes::deleteBrush(uint32_t cmdId)
{
    return manager().deleteBrush(cmdId);
}

uint32_t TpBrushManagerLibraryBrushes::getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const
{
    return manager().getNextBrush(cmdId, excludedGroup);
}

int TpBrushManagerLibraryBrushes::importCustomGroup(const qoString::IString& path, uint64_t after,
                                                    std::vector<uint64_t>& made)
{
    return manager().importCustomGroup(path, after, made);
}

bool TpBrushManagerLibraryBrushes::exportCustomGroup(uint64_t index, const qoString::IString& path)
{
    return manager().exportCustomGroup(index, path);
}

uint32_t TpBrushManagerLibraryBrushes::selectedBrush() const
{
    // Read directly from the tool's static, so no brush object is needed to ask; effectiveBrush()
    // reads a separate static, and the two ids may differ.
    return TpBrush::m_QueueHead;
}

uint32_t TpBrushManagerLibraryBrushes::effectiveBrush() const
{
    return TpBrush::m_EffectiveBrushId;
}

bool TpBrushManagerLibraryBrushes::hasMarkingMenus() const
{
    return markingMenus() != nullptr;
}

bool TpBrushManagerLibraryBrushes::isUsedByMarkingMenu(uint32_t cmdId) const
{
    TpMM* menus = markingMenus();
    if (!menus)
        return false;
    // A stock brush is known to the menus by its built-in command.
    unsigned int command = cmdId;
    // When the lookup finds no built-in command, the brush's own id is put back, so that whatever
    // the failed call left in the variable is not used. A brush without such a command is thus
    // searched for under its own id.
    if (!TpMMControls::getBrushMMCmdId(cmdId, command))
        command = cmdId;
    return menus->isCommandUsed(command);
}
