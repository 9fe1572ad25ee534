/*
 * Answers the library's queries and edits by scanning one vector of sets, where a set's index is
 * its place in that vector and a brush belongs to the set whose list holds its id. Edits change
 * the vector directly and append a line of text to a shared log that can be checked afterwards.
 * RecordingPalette writes to the same sets and selection through its pointer, then notifies the
 * library controller. ScriptedAlerts answers the alerts raised meanwhile. The fake brushes and the
 * alerts install themselves on construction and undo it on destruction, so their lifetimes must
 * cover the code under test.
 */
#include "FakeLibraryBrushes.h"

#include <algorithm>

#include "TpBrushLibraryController.h"
#include "TpQt.h"

namespace {

std::wstring wide(const qoString::IString& text)
{
    return text.asWChar();
}

} // namespace

FakeLibraryBrushes::FakeLibraryBrushes()
{
    install(this);
}

FakeLibraryBrushes::~FakeLibraryBrushes()
{
    install(nullptr);
}

// Ids run on across the sets: sizes {2, 3} give A with 100 and 101, and B with 102 to 104. A size
// of 0 still uses up a letter and leaves an empty set. Brushes made later are numbered from
// m_nextId, which starts at 1000 and is not reset here.
void FakeLibraryBrushes::fill(const std::vector<int>& sizes)
{
    sets.clear();
    uint32_t id = 100;
    wchar_t letter = L'A';
    for (int size : sizes) {
        Set set;
        set.name = std::wstring(1, letter);
        set.display = std::wstring(L"Set ") + letter;
        for (int i = 0; i < size; ++i)
            set.brushes.push_back(id++);
        sets.push_back(set);
        ++letter;
    }
    selected = 100;
}

int FakeLibraryBrushes::indexOf(const std::wstring& name) const
{
    for (size_t i = 0; i < sets.size(); ++i)
        if (sets[i].name == name)
            return int(i);
    return -1;
}

void FakeLibraryBrushes::getGroupInfo(qo::vector<BrushGroupInfo>& groups) const
{
    groups.clear();
    for (size_t i = 0; i < sets.size(); ++i) {
        BrushGroupInfo info;
        info.index = i;
        info.name = qoString::IString(sets[i].name.c_str());
        info.displayName = qoString::IString(sets[i].display.c_str());
        for (uint32_t id : sets[i].brushes) {
            BrushIconInfo brush;
            brush.cmdId = id;
            brush.iconName = qoString::IString(L"db_img");
            info.brushes.push_back(brush);
        }
        groups.push_back(info);
    }
}

// A linear search that gives -1 for an id in no set; isValid and getNextBrush build on that
// result.
int64_t FakeLibraryBrushes::getGroupIndex(uint32_t cmdId) const
{
    for (size_t i = 0; i < sets.size(); ++i)
        if (std::count(sets[i].brushes.begin(), sets[i].brushes.end(), cmdId))
            return int64_t(i);
    return -1;
}

qoString::IString FakeLibraryBrushes::getGroupDisplayName(uint64_t index) const
{
    return index < sets.size() ? qoString::IString(sets[index].display.c_str()) : qoString::IString();
}

// Changes the display name alone. The set's name stays, so indexOf and the quick set, which both
// match on it, still find the set after a rename.
void FakeLibraryBrushes::setGroupDisplayName(uint64_t index, const qoString::IString& name)
{
    log.push_back("rename " + std::to_string(index) + " " + name.asUTF8());
    if (index < sets.size())
        sets[index].display = wide(name);
}

bool FakeLibraryBrushes::insertGroup(const qoString::IString& name, uint64_t index)
{
    if (index > sets.size())
        return false;
    Set set;
    set.name = wide(name);
    // Runs only for an empty name, and tries numbers until one is free: with "Set 01" present, the
    // new set becomes "Set 02".
    for (int n = 1; set.name.empty(); ++n) {
        wchar_t made[16];
        swprintf(made, 16, L"Set %02d", n);
        if (indexOf(made) < 0)
            set.name = made;
    }
    set.display = set.name;
    sets.insert(sets.begin() + long(index), set);
    log.push_back("insert " + std::to_string(index));
    return true;
}

bool FakeLibraryBrushes::deleteGroup(uint64_t index)
{
    if (index >= sets.size())
        return false;
    sets.erase(sets.begin() + long(index));
    log.push_back("delete set " + std::to_string(index));
    return true;
}

bool FakeLibraryBrushes::moveGroup(uint64_t from, uint64_t to)
{
    if (from >= sets.size() || to > sets.size())
        return false;
    Set moved = sets[from];
    sets.erase(sets.begin() + long(from));
    // The target index counts positions before the removal, so it drops by one when the set moves
    // towards the end. With A, B, C, moving 0 to 2 gives B, A, C, and moving 2 to 0 gives C, A, B.
    // A target equal to from or from + 1 leaves the order as it was.
    sets.insert(sets.begin() + long(from < to ? to - 1 : to), moved);
    log.push_back("move " + std::to_string(from) + " " + std::to_string(to));
    return true;
}

bool FakeLibraryBrushes::isGroupFull(uint64_t index) const
{
    // Only answers the question: copyBrush and createBrush do not consult it and will add to a set
    // that already holds 36.
    return index < sets.size() && sets[index].brushes.size() >= 36;
}

bool FakeLibraryBrushes::isCustomGroup(uint64_t index) const
{
    return index < sets.size() && sets[index].custom;
}

bool FakeLibraryBrushes::isQuickBrushSet(uint64_t index) const
{
    return index < sets.size() && sets[index].name == quick;
}

qoString::IString FakeLibraryBrushes::getQuickBrushSetName() const
{
    return qoString::IString(quick.c_str());
}

void FakeLibraryBrushes::setQuickBrushSet(const qoString::IString& name)
{
    quick = wide(name);
}

bool FakeLibraryBrushes::isValid(uint32_t cmdId) const
{
    return getGroupIndex(cmdId) >= 0;
}

qoString::IString FakeLibraryBrushes::getBrushDisplayName(uint32_t cmdId) const
{
    if (!longName.empty())
        return qoString::IString(longName.c_str());
    return qoString::IString((L"Brush " + std::to_wstring(cmdId)).c_str());
}

qo::Reference<ilVQMemoryImg> FakeLibraryBrushes::loadIcon(uint32_t cmdId, bool) const
{
    if (!isValid(cmdId))
        return qo::Reference<ilVQMemoryImg>();
    // The size is the same for either density: 40 by 40 pixels with four 8-bit channels.
    qo::Reference<ilVQMemoryImg> icon(new ilVQMemoryImg(ilSize(40, 40, 1, 4), ilUChar, ilInterleaved));
    return icon;
}

bool FakeLibraryBrushes::copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId,
                                   bool asCustom)
{
    // Logged before the checks, so a refused copy shows up too, unlike insertGroup, deleteGroup
    // and moveGroup, which log only on success.
    log.push_back("copy " + std::to_string(cmdId) + " to " + std::to_string(group) + (asCustom ? " custom" : ""));
    if (failCopy || group >= sets.size())
        return false;
    newCmdId = m_nextId++;
    auto& brushes = sets[group].brushes;
    const auto after = std::find(brushes.begin(), brushes.end(), afterCmdId);
    // An afterCmdId that is not in the set appends the new brush; otherwise it goes right behind
    // that brush. On failure newCmdId is left untouched and no id is used up.
    brushes.insert(after == brushes.end() ? brushes.end() : after + 1, newCmdId);
    return true;
}

bool FakeLibraryBrushes::createBrush(int mediaType, uint64_t group, uint32_t afterCmdId, uint32_t& newCmdId)
{
    log.push_back("create " + std::to_string(mediaType) + " in " + std::to_string(group));
    if (failCreate || group >= sets.size())
        return false;
    newCmdId = m_nextId++;
    auto& brushes = sets[group].brushes;
    const auto after = std::find(brushes.begin(), brushes.end(), afterCmdId);
    brushes.insert(after == brushes.end() ? brushes.end() : after + 1, newCmdId);
    return true;
}

bool FakeLibraryBrushes::deleteBrush(uint32_t cmdId)
{
    for (Set& set : sets) {
        const auto found = std::find(set.brushes.begin(), set.brushes.end(), cmdId);
        if (found != set.brushes.end()) {
            set.brushes.erase(found);
            log.push_back("delete brush " + std::to_string(cmdId));
            return true;
        }
    }
    return false;
}

uint32_t FakeLibraryBrushes::getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const
{
    const int64_t own = getGroupIndex(cmdId);
    // Neighbours in the same set come first, the following brush before the preceding one: among
    // 100, 101, 102, brush 101 gives 102 and 102 gives 101. An excluded own set skips this step.
    if (own >= 0 && uint64_t(own) != excludedGroup) {
        const auto& brushes = sets[size_t(own)].brushes;
        const size_t at = size_t(std::find(brushes.begin(), brushes.end(), cmdId) - brushes.begin());
        if (at + 1 < brushes.size())
            return brushes[at + 1];
        if (at > 0)
            return brushes[at - 1];
    }
    const int64_t from = own < 0 ? 0 : own;
    // Later sets are tried from their first brush, then earlier ones from their last, so the
    // result stays as near as possible. Empty and excluded sets are passed over, and 0 means
    // nothing was found.
    for (size_t i = size_t(from) + 1; i < sets.size(); ++i)
        if (i != excludedGroup && !sets[i].brushes.empty())
            return sets[i].brushes.front();
    for (int64_t i = from - 1; i >= 0; --i)
        if (uint64_t(i) != excludedGroup && !sets[size_t(i)].brushes.empty())
            return sets[size_t(i)].brushes.back();
    return 0;
}

int FakeLibraryBrushes::importCustomGroup(const qoString::IString& path, uint64_t after, std::vector<uint64_t>& made)
{
    log.push_back(std::string("import ") + path.asUTF8());
    // A nonzero status returns before sets or made are changed.
    if (importStatus != 0)
        return importStatus;
    uint64_t at = after == TpBrushManager::kNoGroup ? 0 : after + 1;
    int n = 0;
    for (int size : importSizes) {
        Set set;
        set.name = L"Imported " + std::to_wstring(n++);
        set.display = set.name;
        for (int i = 0; i < size; ++i)
            set.brushes.push_back(m_nextId++);
        sets.insert(sets.begin() + long(at), set);
        // Each index is recorded as its set goes in, and later sets land behind it, so the indexes
        // stay right. With after = 1 and two sizes, made gains 2 and 3.
        made.push_back(at++);
    }
    return 0;
}

bool FakeLibraryBrushes::exportCustomGroup(uint64_t index, const qoString::IString& path)
{
    log.push_back("export " + std::to_string(index) + " " + path.asUTF8());
    return !failExport;
}

void RecordingPalette::changeBrush(unsigned int brushId, int flags)
{
    // Recorded even without a brushes pointer; the selection is passed on only when one is set.
    changes.emplace_back(brushId, flags);
    if (brushes)
        brushes->selected = brushId;
}

void RecordingPalette::moveBrush(unsigned int brushId, const qoString::IString& fromSet,
                                 const qoString::IString& toSet, int position)
{
    moves.push_back({brushId, fromSet.asUTF8(), toSet.asUTF8(), position});
    if (!brushes)
        return;
    const int from = brushes->indexOf(fromSet.asWChar());
    const int to = brushes->indexOf(toSet.asWChar());
    if (from < 0 || to < 0)
        return;
    std::vector<uint32_t>& source = brushes->sets[size_t(from)].brushes;
    source.erase(std::remove(source.begin(), source.end(), brushId), source.end());
    std::vector<uint32_t>& target = brushes->sets[size_t(to)].brushes;
    // Position is applied after the brush has been taken out, which matters within one set: moving
    // 100 to position 1 in 100, 101, 102 gives 101, 100, 102. A negative position, or one at or
    // past the end, appends.
    const size_t at = position >= 0 && size_t(position) < target.size() ? size_t(position) : target.size();
    target.insert(target.begin() + long(at), brushId);
    // Told last, so the library finds the sets already in their new order.
    if (TpBrushLibraryController* library = TpBrushLibraryController::instance())
        library->brushReorder(brushId, fromSet, toSet, position);
}

// The presenter being replaced is kept and put back by the destructor, so nested instances must be
// destroyed in reverse order.
ScriptedAlerts::ScriptedAlerts() : m_previous(qoAlertMessage::setPresenter(this)) {}

ScriptedAlerts::~ScriptedAlerts()
{
    qoAlertMessage::setPresenter(m_previous);
}

int ScriptedAlerts::present(const qoAlertMessage::Alert& alert)
{
    texts.push_back(alert.messageText.asUTF8());
    // Runs after the text is stored and before an answer is taken, so the callback can inspect the
    // alert's text or still add the answer to be used.
    if (whileAsked)
        whileAsked();
    qoAlertMessage::Button answer = qoAlertMessage::kOK;
    if (!answers.empty()) {
        answer = answers.front();
        answers.erase(answers.begin());
    }
    const auto found = std::find(alert.buttons.begin(), alert.buttons.end(), answer);
    // The result is the button's position in the alert, not the button itself: an answer listed
    // second returns 1. An answer the alert does not offer falls back to 0, the first button, but
    // has still been used up from the script.
    return found == alert.buttons.end() ? 0 : int(found - alert.buttons.begin());
}
