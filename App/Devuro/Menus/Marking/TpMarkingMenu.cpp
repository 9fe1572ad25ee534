/*
 * Turns eight command ids into the items of a marking menu. The constructor and setCmds() share
 * one path: the command table is synced, stock commands of vanished brushes are replaced, and
 * setIcon() copies each command's item from the table into its location. updateLabel() later
 * renews a single location from the same table.
 */
#include "TpMarkingMenu.h"

#include "TpMMControls.h"

#include "TpBrushManager.h"

const wchar_t* const TpMarkingMenu::kDummy = L"Dummy";

TpMarkingMenu::TpMarkingMenu(const TpRazereVivaController* owner, unsigned int c1, unsigned int c2,
                             unsigned int c3, unsigned int c4, unsigned int c5, unsigned int c6, unsigned int c7,
                             unsigned int c8)
    : qoMarkingMenu(const_cast<TpRazereVivaController*>(owner))
{
    setCmds(c1, c2, c3, c4, c5, c6, c7, c8);
}

void TpMarkingMenu::setCmds(unsigned int c1, unsigned int c2, unsigned int c3, unsigned int c4, unsigned int c5,
                            unsigned int c6, unsigned int c7, unsigned int c8)
{
    TpMMControls::sSyncDIY();
    // The radial menu's items go in clockwise from north, the order in which
    // ties of direction are decided and items are drawn.
    unsigned int visited[8] = {c2, c3, c5, c8, c7, c6, c4, c1};
    const TpBrushManager& brushes = TpBrushManager::theOne();
    for (unsigned int& cmd : visited) {
        unsigned int brushId = 0;
        if (TpMMControls::getBrushId(cmd, brushId) && !brushes.findBrush(brushId)) {
            const unsigned int quick = brushes.getQuickBrushId(0);
            // The brush id serves as the command unless the brush has a stock command, in which
            // case the next call overwrites it.
            cmd = quick;
            TpMMControls::getBrushMMCmdId(quick, cmd);
        }
    }
    for (size_t i = 0; i < kVisitingOrder.size(); ++i)
        setIcon(kVisitingOrder[i], visited[i]);
}

void TpMarkingMenu::setIcon(eLocation location, unsigned int cmdId)
{
    if (cmdId == 0)
        return;
    // The table falls back to the pencil's item, so the stand-by item below is reached only when
    // that is missing too.
    if (const qoMMIconItem* item = TpMMControls::sGetIconPtr(cmdId)) {
        setItem(location, *item);
        return;
    }
    // Its picture then comes from the command alone, or is the generic
    // brush's.
    setItem(location, qoMMIconItem(cmdId, kDummy, kDummy, kDummy, kDummy));
}

void TpMarkingMenu::updateLabel(eLocation location, unsigned int cmdId)
{
    // Asked without the fallback, so a command that has lost its row leaves the location alone
    // instead of turning it into the pencil.
    const qoMMIconItem* item = TpMMControls::sGetIcon(cmdId);
    if (!item)
        return;
    setItem(location, *item);
    if (qoMarkItem* radial = markingMenu()->itemAtCompass(location))
        radial->setDirty(true);
}
