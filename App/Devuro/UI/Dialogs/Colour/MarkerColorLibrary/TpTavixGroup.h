#pragma once

#include <memory>
#include <vector>

#include "PaintColor.h"
#include "qoIString.h"
#include "qoMap.h"

class TpTavixPreset;

// A node of the marker-colour tree: a tab, a colour family of a tab, or the
// custom colours.  It owns its presets (in display order) and its children
// (in creation order); look-ups by name go through indexes in name order.
class TpTavixGroup
{
public:
    TpTavixGroup(const qoString::IString& name, const PaintColor& representative, const qoString::IString& toolTip);
    ~TpTavixGroup();
    TpTavixGroup(const TpTavixGroup&) = delete;
    TpTavixGroup& operator=(const TpTavixGroup&) = delete;

    const qoString::IString& GetName() const { return m_name; }
    const PaintColor& GetRepresentativeColor() const { return m_representative; }
    const qoString::IString& GetToolTip() const { return m_toolTip; }
    TpTavixGroup* GetParent() const { return m_parent; }

    const std::vector<std::unique_ptr<TpTavixPreset>>& GetPresets() const { return m_presets; }
    int GetSize() const { return static_cast<int>(m_presets.size()); }
    TpTavixPreset* GetPresetByIndex(int index) const;
    const qo::map<qoString::IString, TpTavixGroup*>& GetChildren() const { return m_childIndex; }
    int GetChildCount() const { return static_cast<int>(m_children.size()); }
    // Null outside 0 .. GetChildCount() - 1.
    TpTavixGroup* GetChildByIndex(int index) const;

    TpTavixGroup* AddChild(std::unique_ptr<TpTavixGroup> child);
    // Null for null.
    TpTavixPreset* AddPreset(std::unique_ptr<TpTavixPreset> preset);

    // Among this group's own presets only.
    TpTavixPreset* GetPreset(unsigned int id) const;
    // This group's, else the first found below it, children by name, depth first.
    TpTavixPreset* GetPreset(const qoString::IString& name) const;
    TpTavixGroup* GetGroup(const qoString::IString& name) const;

    bool isSelected() const { return m_selected; }
    // Selecting selects the ancestors too; unselecting unselects the descendants.
    void setSelect(bool selected);
    // Unselects this group, then selects child index (or, out of range, this
    // group) with its ancestors.
    void setSelectByIndex(int index);
    // The first selected child; the child count when none is; 0 without children.
    int getSelectIndex() const;
    // The deepest selected group along the first selected children; null when
    // this group is not selected.
    TpTavixGroup* getSelectedColorGroup();

    // The slot editing of the custom colours: contents move between slots
    // while each slot keeps its name.  Null, and nothing changed, when no slot
    // holds beforeId.
    TpTavixPreset* InsertPreset(unsigned int beforeId, std::unique_ptr<TpTavixPreset> preset);
    // The later contents move one slot forward, the last slot's record is
    // disabled and the slot deleted.  False when no slot holds the id.
    bool RemovePreset(unsigned int id);
    // False for equal or out-of-range positions.
    bool SwapPresets(int a, int b);
    bool SwapPresets(unsigned int idA, unsigned int idB);
    // Disables every slot's record and deletes the slots.
    void RemoveAll();
    int indexOf(unsigned int id) const;

private:
    void rebuildNameIndex();

    std::vector<std::unique_ptr<TpTavixPreset>> m_presets;
    qo::map<qoString::IString, TpTavixPreset*> m_nameIndex;
    qoString::IString m_name;
    std::vector<std::unique_ptr<TpTavixGroup>> m_children;
    qo::map<qoString::IString, TpTavixGroup*> m_childIndex;
    bool m_selected = false;
    TpTavixGroup* m_parent = nullptr;
    PaintColor m_representative;
    qoString::IString m_toolTip;
};
