#pragma once

#include <map>

#include "TpCommandControl.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

// The command table: 84 commands with their labels and tooltips.  The table is
// itself the signal that a command's hotkey text changed (with the command's
// id), so that panes rewrite the tooltip of that command's button.  Main
// thread only.
class TpCommandControls : public qoRTB::SignalArg<int>
{
public:
    // Built on first call, kept until the process ends.
    static TpCommandControls& theOne();

    // An id already in the table keeps its first entry.  Flags and tooltip
    // text are part of the interface only: every entry has none.
    void createCommandControl(TpCommandID id, unsigned int flags, const qoString::IString& enLabel,
                              const qoString::IString& tooltipText);

    // Empty for an id not in the table.
    qoString::IString getCommandEnLabel(TpCommandID id) const;
    qoString::IString getCommandLabel(TpCommandID id) const;
    qoString::IString getCommandTooltip(TpCommandID id) const;

    // The entry's hotkey text becomes the display text of key; false for an
    // id not in the table.  Unless quiet, a changed text is signalled.
    bool updateHotkey(TpCommandID id, int key, bool quiet);
    // Every entry's hotkey text from the hotkey handler's bindings, one
    // signal per changed text unless quiet.
    void updateHotkeys(bool quiet);

private:
    TpCommandControls();
    void initCommandControls();
    void changeHotkeyText(TpCommandControl& control, const qoString::IString& text, bool quiet);

    std::map<TpCommandID, qo::Reference<TpCommandControl>> m_controls;
};
