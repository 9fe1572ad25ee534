#pragma once

#include <map>

#include "TpCommandID.h"
#include "TpToolIds.h"
#include "TpToolItem.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoVector.h"

// The registry of the tool bar's buttons: every item by id, and the ordered
// list (the shell's TpFeatureManager::getToolItems(), separators included)
// that makes up the bar from left to right.  It is the signal of tooltip
// changes: after a hot key is rebound it sends the id of the item whose
// tooltip now shows the new key.  Main thread only.
class TpToolItems : public qoRTB::SignalArg<unsigned int>, public TpToolIds
{
public:
    // Bits of an item's flags.
    enum Flags : unsigned int {
        kCanDisable = 1, // the bar enables and disables the button
        kMomentary = 2,  // no latched pressed state
        kStaysPressed = 4,
        kCommandButton = 8, // a click only runs the command
        kStrokeStyle = 16,  // one of the exclusive stroke styles
        kTool = 32,         // an exclusive canvas tool
        kGuide = 64,        // a drawing guide beside the brush
    };

    // Built on first call: the items, the bar's list, and the tooltips of
    // the hot-key handler's bindings.
    static TpToolItems& theOne();
    // Builds the registry again from the current bindings (tests).
    static void resetInstance();

    ~TpToolItems();
    TpToolItems(const TpToolItems&) = delete;
    TpToolItems& operator=(const TpToolItems&) = delete;

    // Registers an item, replacing one of the same id; the separator's id is
    // ignored.
    void createItem(unsigned int id, unsigned int flags, TpCommandID command, const qoString::IString& imageName,
                    const qoString::IString& tooltip);
    void buildToolMap();
    // Appends the registered item, or for an id not registered a placeholder
    // (no command, no flags, no image, no tooltip) that stays out of the
    // registry: so separators enter the list.
    void addItem(unsigned int id);
    void addItems();

    int getItemCount() const { return int(m_list.size()); }
    // For 0 <= index < getItemCount().
    unsigned int getIdAt(int index) const { return m_list[index]->id(); }
    qoString::IString getToolTipAt(int index) const { return m_list[index]->tooltip(); }
    void getImagesAt(int index, qoString::IString& icon, qoString::IString& over, qoString::IString& pressed) const;
    // The icon, the hover background and the pressed image of a button with
    // these flags; all empty without an image name.
    void getImages(unsigned int id, unsigned int flags, const qoString::IString& imageName, qoString::IString& icon,
                   qoString::IString& over, qoString::IString& pressed) const;

    // Empty, -1 and 0 for an id not registered.
    qoString::IString getToolTipById(unsigned int id) const;
    TpCommandID getCmdIdById(unsigned int id) const;
    unsigned int getFlagsById(unsigned int id) const;

    // The leftmost listed item that runs the command shows the key's text
    // (none for key 0); a changed tooltip is signalled with the item's id.
    void updateToolTipByCmdId(TpCommandID command, int hotKey);

private:
    TpToolItems();
    const TpToolItem* registered(unsigned int id) const;

    qo::vector<qo::Reference<TpToolItem>> m_list;
    std::map<unsigned int, qo::Reference<TpToolItem>> m_items;
    // Set while the start-up pass rewrites every tooltip, which is not
    // signalled.
    bool m_updatingAll = false;
};
