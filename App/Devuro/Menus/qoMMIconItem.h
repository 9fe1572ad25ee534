#pragma once

#include "qoIString.h"
#include "qoReferenceCount.h"

#include <memory>

// A text that several owners share: a command-table row and every menu item
// made from it hold the same one, so that a label changed in the row shows in
// the items, and an item outlives the row it was made from.
using qoMMSharedText = std::shared_ptr<qoString::IString>;

// What one marking-menu item shows and sends: the command, its label (the
// tooltip) and the names of its pictures.  A copy shares the texts with its
// original.  Counted through qo::Reference by whoever keeps it; a copy has
// owners of its own.
class qoMMIconItem : public qo::ReferenceCount
{
public:
    // Null texts are taken as new empty ones.
    qoMMIconItem(unsigned int cmdId, qoMMSharedText text, qoMMSharedText icon, qoMMSharedText rolledOverIcon,
                 qoMMSharedText disabledIcon, bool flag = false, int first = 0, int second = 0);
    // An item with texts of its own.
    qoMMIconItem(unsigned int cmdId, const qoString::IString& text, const qoString::IString& icon,
                 const qoString::IString& rolledOverIcon, const qoString::IString& disabledIcon);

    unsigned int cmdId() const { return m_cmdId; }
    const qoString::IString& text() const { return *m_text; }
    const qoString::IString& icon() const { return *m_icon; }
    const qoString::IString& rolledOverIcon() const { return *m_rolledOverIcon; }
    const qoString::IString& disabledIcon() const { return *m_disabledIcon; }
    // Set by whoever makes the item and read by no menu.
    bool flag() const { return m_flag; }
    int first() const { return m_first; }
    int second() const { return m_second; }

    // Changes the shared label, and so the label of every item sharing it.
    void setTextId(const qoString::IString& text) { *m_text = text; }

private:
    unsigned int m_cmdId;
    qoMMSharedText m_text;
    qoMMSharedText m_icon;
    qoMMSharedText m_rolledOverIcon;
    qoMMSharedText m_disabledIcon;
    bool m_flag;
    int m_first;
    int m_second;
};
