/*
 * Keeps the command table in static maps and builds it on demand in two stages. sInit() writes the
 * built-in rows, pairs stock commands with brushes and puts the hot keys into the labels;
 * sSyncDIY() runs it first and then adds the brush manager's rows. A flag guards each stage, and
 * removeAll() clears both so that the next use starts over. Lookups go through findRow(), which
 * never creates a row, while writeRow() does. A menu item is made from its row when it is first
 * asked for.
 */
#include "TpMMControls.h"

#include "TpMMCommandRows.h"

#include "PaintColor.h"
#include "TpHotkeyHandler.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

#include <cwchar>

namespace {

constexpr unsigned int kSecondLasso = 689;
constexpr unsigned int kSecondRectangle = 688;
constexpr unsigned int kMagicWand = 2022;

qoString::IString localized(const qoString::IString& text)
{
    return qoResourceManager::makeMeTheOne()->localizedString(text);
}

} // namespace

qo::map<unsigned int, TpMMControls::_iconData> TpMMControls::m_sIconData;
qo::map<unsigned int, unsigned int> TpMMControls::m_sBrushIds;
qo::map<unsigned int, unsigned int> TpMMControls::m_sBrushCmdIds;
bool TpMMControls::m_sInitialized = false;
bool TpMMControls::m_sSyncedBrushMMs = false;
qoRTB::SignalArg<unsigned int> TpMMControls::sigCommandLabelChanged;

unsigned int TpMMControls::redirect(unsigned int cmdId)
{
    if (cmdId == kSecondLasso)
        return kCmdLassoSelect;
    if (cmdId == kSecondRectangle)
        return kCmdSelect;
    return cmdId;
}

TpMMControls::_iconData* TpMMControls::findRow(unsigned int key)
{
    auto found = m_sIconData.find(key);
    return found == m_sIconData.end() ? nullptr : &found.value();
}

void TpMMControls::writeRow(unsigned int key, unsigned int cmdId, const qoString::IString& label,
                            const qoString::IString& icon, const qoString::IString& rolledOverIcon)
{
    // Indexing makes the row when it is missing. The texts below are assigned through the shared
    // pointers, not replaced, so items made earlier from this row see the new texts too.
    _iconData& row = m_sIconData[key];
    row.cmdId = cmdId;
    row.item.reset();
    *row.disabledIcon = qoString::IString();
    *row.label = label;
    *row.icon = icon;
    *row.rolledOverIcon = rolledOverIcon;
}

void TpMMControls::sInit()
{
    if (m_sInitialized)
        return;
    for (const TpMMCommandRow& builtIn : tpMMBuiltInRows())
        writeRow(builtIn.key, builtIn.cmdId, localized(builtIn.label), builtIn.icon, qoString::IString());
    m_sBrushIds.clear();
    m_sBrushCmdIds.clear();
    // Both ends of a run are included. A run of commands 600 to 602 starting at brush 40, for
    // example, would pair 601 with 40 + (601 - 600) = 41.
    for (const TpMMStockBrushRun& run : tpMMStockBrushRuns())
        for (unsigned int cmd = run.firstCmd; cmd <= run.lastCmd; ++cmd)
            m_sBrushIds[cmd] = run.firstBrush + (cmd - run.firstCmd);
    // The reverse map is derived from the forward one, so the two cannot disagree; if two commands
    // shared a brush, the one visited later would be kept.
    for (auto it = m_sBrushIds.begin(); it != m_sBrushIds.end(); ++it)
        m_sBrushCmdIds[it.value()] = it.key();
    // The brush manager files brushes under their stock commands from now on.
    TpBrushManager::setStockCommandLookup(&TpMMControls::getBrushMMCmdId);
    // Still unbuilt: the bound keys go into the labels without a word.
    for (const auto& binding : TpHotkeyHandler::makeMeTheOne()->commandMap())
        if (!binding.second.empty())
            updateCommandLabel(binding.first, binding.second.front());
    // Set last, because updateCommandLabel() reads it to stay silent while the labels are first
    // filled in.
    m_sInitialized = true;
}

void TpMMControls::removeAll()
{
    m_sIconData.clear();
    m_sBrushIds.clear();
    m_sBrushCmdIds.clear();
    m_sInitialized = false;
    m_sSyncedBrushMMs = false;
}

void TpMMControls::sSyncDIY()
{
    if (m_sSyncedBrushMMs)
        return;
    // The records carry stock commands only once the pairs are known.
    sInit();
    qo::map<unsigned int, TpBrushManager::CustomBrushMMData> brushes;
    TpBrushManager::theOne().getMMData(brushes);
    // Rows are filed under the record's own command, not under the key of the map that delivered
    // it.
    for (auto it = brushes.begin(); it != brushes.end(); ++it)
        writeBrushRow(it.value());
    m_sSyncedBrushMMs = true;
}

void TpMMControls::writeBrushRow(const TpBrushManager::CustomBrushMMData& data)
{
    writeRow(data.cmdId, data.cmdId, data.name, data.iconName, data.extra);
}

void TpMMControls::sAddDIY(const TpBrushManager::CustomBrushMMData& data)
{
    writeBrushRow(data);
}

void TpMMControls::sSetDIY(const TpBrushManager::CustomBrushMMData& data)
{
    writeBrushRow(data);
}

void TpMMControls::sDelDIY(unsigned int cmdId)
{
    m_sIconData.erase(cmdId);
}

qoMMIconItem* TpMMControls::sGetNormalIcon(unsigned int cmdId)
{
    _iconData* row = findRow(cmdId);
    if (!row)
        return nullptr;
    // Brush rows are written with the plain brush name, so localisation happens here, before the
    // item is made. It changes the row's shared label, which getCommandLabel() also returns from
    // then on.
    if (!row->item) {
        *row->label = localized(*row->label);
        row->item = new qoMMIconItem(row->cmdId, row->label, row->icon, row->rolledOverIcon, row->disabledIcon);
    }
    return row->item.get();
}

qoMMIconItem* TpMMControls::sGetIcon(unsigned int cmdId)
{
    sInit();
    sSyncDIY();
    // Redirection comes before the lookup, so 689 yields the item of kCmdLassoSelect and the menu
    // then sends that command.
    return sGetNormalIcon(redirect(cmdId));
}

qoMMIconItem* TpMMControls::sGetIconPtr(unsigned int cmdId)
{
    if (qoMMIconItem* item = sGetIcon(cmdId))
        return item;
    unsigned int pencilCmd = 0;
    if (!getBrushMMCmdId(TpBrushManager::kPencil, pencilCmd))
        return nullptr;
    // The table was already built by sGetIcon() above, so the plain lookup is enough for the
    // fallback.
    return sGetNormalIcon(pencilCmd);
}

qoString::IString TpMMControls::getCommandLabel(TpCommandID id, bool withoutHotkey)
{
    const _iconData* row = findRow(redirect(static_cast<unsigned int>(id)));
    if (!row)
        return qoString::IString();
    const qoString::IString& label = *row->label;
    if (!withoutHotkey)
        return label;
    // The cut point is excluded from the copy: "Lasso (L)" becomes "Lasso" without its trailing
    // space. The second search handles a label with no space before the parenthesis, such as
    // "Lasso(L)".
    const wchar_t* text = label.asWChar();
    const wchar_t* cut = std::wcsstr(text, L" (");
    if (!cut)
        cut = std::wcschr(text, L'(');
    return cut ? qoString::IString(std::wstring(text, cut).c_str()) : label;
}

void TpMMControls::updateCommandLabel(TpCommandID id, int key)
{
    const unsigned int cmdId = redirect(static_cast<unsigned int>(id));
    _iconData* row = findRow(cmdId);
    if (!row)
        return;
    const qoString::IString label = TpHotkeyHandler::updateHotkeyString(*row->label, true, key);
    // An unchanged label ends here, so listeners hear of real changes only.
    if (label == *row->label)
        return;
    // The row's item and every copy of it share the label.
    *row->label = label;
    if (m_sInitialized)
        sigCommandLabelChanged.send(cmdId);
}

bool TpMMControls::sIsValidCmd(unsigned int id)
{
    // Header ids 9011 to 9019 fail both tests, as does anything else between 9010 and 10000. A
    // custom brush needs a row as well, and the table is taken as it stands, without being built
    // or synced here.
    if (id >= kFirstMenuCmd && id <= kLastMenuCmd)
        return true;
    return id >= kFirstCustomBrush && brushCmdExists(id);
}

bool TpMMControls::brushCmdExists(unsigned int id)
{
    return findRow(id) != nullptr;
}

bool TpMMControls::getBrushId(unsigned int cmdId, unsigned int& brushId)
{
    sInit();
    auto found = m_sBrushIds.find(cmdId);
    if (found == m_sBrushIds.end())
        return false;
    brushId = found.value();
    return true;
}

bool TpMMControls::getBrushMMCmdId(unsigned int brushId, unsigned int& cmdId)
{
    sInit();
    auto found = m_sBrushCmdIds.find(brushId);
    if (found == m_sBrushCmdIds.end())
        return false;
    cmdId = found.value();
    return true;
}

void TpMMControls::getStockBrushCmds(std::vector<unsigned int>& cmds)
{
    sInit();
    // The pairing outlives the rows: a stock command whose row sDelDIY() removed is still paired
    // but is left out here.
    for (auto it = m_sBrushIds.begin(); it != m_sBrushIds.end(); ++it)
        if (brushCmdExists(it.key()))
            cmds.push_back(it.key());
}

void TpMMControls::sGetCmdsText(qo::map<unsigned int, TpMMCmdInfo>& info)
{
    int order = 0;
    for (auto it = m_sIconData.begin(); it != m_sIconData.end(); ++it) {
        // Skipped before the counter moves on, so the places of the listed commands run from 0
        // without a gap.
        if (it.key() == kMagicWand)
            continue;
        TpMMCmdInfo& entry = info[it.key()];
        entry.label = *it.value().label;
        entry.order = order++;
    }
}

qo::Reference<ilVQMemoryImg> TpMMControls::loadMMCmdIcon(int cmdId, bool highResolution)
{
    if (cmdId == 0)
        return {};
    sInit();
    // Starts as the command itself because getBrushId() leaves it alone when there is no pair:
    // 10005 is looked up as brush 10005, while a stock command is replaced by its brush.
    unsigned int brushId = static_cast<unsigned int>(cmdId);
    getBrushId(static_cast<unsigned int>(cmdId), brushId);
    return TpBrushManager::theOne().loadIcon(brushId, highResolution, true, PaintColor(0.0f, 0.0f, 0.0f, 1.0f));
}
