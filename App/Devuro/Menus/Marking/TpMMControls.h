#pragma once

#include "TpMMCmdInfo.h"

#include "TpBrushManager.h"
#include "TpCommandID.h"
#include "qoIString.h"
#include "qoMMIconItem.h"
#include "qoMap.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

#include <memory>
#include <vector>

class ilVQMemoryImg;

// The one table through which every command that can stand in a marking menu
// or on the tool ring is shown: per command its label (with the hot key in
// parentheses), the names of its pictures and the menu item made from them.
// It holds the built-in commands, one row per brush of the brush library
// (under the brush's stock command when it has one, else under its brush id),
// and the fixed pairing of stock commands with built-in brushes.  Static
// only; main thread only.
//
// Ids as the menus see them: 500 to 9010 may stand in a menu, 9011 to 9019
// head the editor's categories, 10000 and above are custom brushes, 0 is an
// empty place.
class TpMMControls
{
public:
    TpMMControls() = delete;

    static constexpr unsigned int kFirstMenuCmd = 500;
    static constexpr unsigned int kLastMenuCmd = 9010;
    static constexpr unsigned int kFirstHeader = 9011;
    static constexpr unsigned int kLastHeader = 9019;
    static constexpr unsigned int kFirstCustomBrush = 10000;

    // Makes the built-in rows and the stock pairs once, and puts the current
    // hot keys into the labels.  The operations that need the built-in rows
    // call it themselves.
    static void sInit();
    // Back to an empty table: the next use builds it and reads the brushes
    // again.  Items already handed out keep their texts.
    static void removeAll();

    // Reads the brush rows from the brush manager once.
    static void sSyncDIY();
    // Writes the row of a brush, replacing a row of the same command; the row
    // makes a new item at the next request.
    static void sAddDIY(const TpBrushManager::CustomBrushMMData& data);
    static void sSetDIY(const TpBrushManager::CustomBrushMMData& data);
    // Removes the row of that key, built-in or not.
    static void sDelDIY(unsigned int cmdId);

    // The row's item, made on first request and kept by the row; for an id
    // without a row the item of built-in brush 0's command, null when that
    // has none either.  The caller copies what it keeps.
    static qoMMIconItem* sGetIconPtr(unsigned int cmdId);
    // The same without the fallback.
    static qoMMIconItem* sGetIcon(unsigned int cmdId);
    // The item of exactly that key, without building, reading brushes or
    // redirecting.
    static qoMMIconItem* sGetNormalIcon(unsigned int cmdId);

    // The row's label, cut before its hot-key part when asked; empty without
    // a row.
    static qoString::IString getCommandLabel(TpCommandID id, bool withoutHotkey);
    // Puts the display text of key into the command's label; a change is
    // announced through sigCommandLabelChanged once the table is built.
    static void updateCommandLabel(TpCommandID id, int key);
    // The command whose label changed (after redirection).
    static qoRTB::SignalArg<unsigned int> sigCommandLabelChanged;

    // Whether the id may stand in a menu.
    static bool sIsValidCmd(unsigned int id);
    // Whether there is a row of that key.
    static bool brushCmdExists(unsigned int id);
    // The built-in brush of a stock command, and back; false and the out
    // value unchanged when there is none.
    static bool getBrushId(unsigned int cmdId, unsigned int& brushId);
    static bool getBrushMMCmdId(unsigned int brushId, unsigned int& cmdId);
    // Appends, in ascending order, every stock command that has a row.
    static void getStockBrushCmds(std::vector<unsigned int>& cmds);
    // Enters the label and place of every row but the magic wand's, in
    // ascending order.
    static void sGetCmdsText(qo::map<unsigned int, TpMMCmdInfo>& info);
    // The icon of a brush command from the brush manager: the stock
    // command's built-in brush, else the brush of that id.  Null for 0 and
    // for a brush the manager does not have.
    static qo::Reference<ilVQMemoryImg> loadMMCmdIcon(int cmdId, bool highResolution);

private:
    // The second lasso and the second rectangle selection show and label as
    // the first ones.
    static unsigned int redirect(unsigned int cmdId);
    // One row.  Its texts are shared with the items made from it, so that a
    // rewritten label reaches them and a removed row leaves them whole.
    struct _iconData
    {
        unsigned int cmdId = 0;  // what an item made from the row sends
        qo::Reference<qoMMIconItem> item;
        qoMMSharedText disabledIcon = std::make_shared<qoString::IString>();
        qoMMSharedText label = std::make_shared<qoString::IString>();
        qoMMSharedText icon = std::make_shared<qoString::IString>();
        qoMMSharedText rolledOverIcon = std::make_shared<qoString::IString>();
    };

    static _iconData* findRow(unsigned int key);
    // Sets every field of the row of that key, made when missing; the row
    // drops its item.
    static void writeRow(unsigned int key, unsigned int cmdId, const qoString::IString& label,
                         const qoString::IString& icon, const qoString::IString& rolledOverIcon);
    static void writeBrushRow(const TpBrushManager::CustomBrushMMData& data);

    static qo::map<unsigned int, _iconData> m_sIconData;
    static qo::map<unsigned int, unsigned int> m_sBrushIds;
    static qo::map<unsigned int, unsigned int> m_sBrushCmdIds;
    static bool m_sInitialized;
    static bool m_sSyncedBrushMMs;
};
