/*
 * Keeps a tree of named groups, each owning its presets and child groups, with name maps beside
 * the lists. Selection is a path of flags from the root down to the chosen group. Inserting,
 * removing and swapping move content between preset objects that stay in their slots, so a pointer
 * stands for a slot, not for a colour. The name map is rebuilt after each such edit.
 */
#include "TpTavixGroup.h"

#include "TpTavixPreset.h"

TpTavixGroup::TpTavixGroup(const qoString::IString& name, const PaintColor& representative,
                           const qoString::IString& toolTip)
    : m_name(name), m_representative(representative), m_toolTip(toolTip)
{
}

TpTavixGroup::~TpTavixGroup() = default;

TpTavixPreset* TpTavixGroup::GetPresetByIndex(int index) const
{
    return index >= 0 && index < GetSize() ? m_presets[index].get() : nullptr;
}

TpTavixGroup* TpTavixGroup::GetChildByIndex(int index) const
{
    return index >= 0 && index < GetChildCount() ? m_children[index].get() : nullptr;
}

TpTavixGroup* TpTavixGroup::AddChild(std::unique_ptr<TpTavixGroup> child)
{
    if (!child)
        return nullptr;
    child->m_parent = this;
    TpTavixGroup* added = child.get();
    m_children.push_back(std::move(child));
    // A second child of the same name replaces the first in the map, though both stay in the list.
    m_childIndex[added->GetName()] = added;
    return added;
}

TpTavixPreset* TpTavixGroup::AddPreset(std::unique_ptr<TpTavixPreset> preset)
{
    if (!preset)
        return nullptr;
    TpTavixPreset* added = preset.get();
    m_presets.push_back(std::move(preset));
    m_nameIndex[added->GetName()] = added;
    return added;
}

// Searches this group only, unlike the lookup by name, which goes on into the children.
TpTavixPreset* TpTavixGroup::GetPreset(unsigned int id) const
{
    for (const auto& preset : m_presets)
        if (preset->GetCommandID() == id)
            return preset.get();
    return nullptr;
}

TpTavixPreset* TpTavixGroup::GetPreset(const qoString::IString& name) const
{
    auto found = m_nameIndex.find(name);
    if (found != m_nameIndex.end())
        return found.value();
    for (auto child = m_childIndex.begin(); child != m_childIndex.end(); ++child)
        if (TpTavixPreset* preset = child.value()->GetPreset(name))
            return preset;
    return nullptr;
}

TpTavixGroup* TpTavixGroup::GetGroup(const qoString::IString& name) const
{
    // Direct children come before deeper groups; the group itself is not matched.
    auto found = m_childIndex.find(name);
    if (found != m_childIndex.end())
        return found.value();
    for (auto child = m_childIndex.begin(); child != m_childIndex.end(); ++child)
        if (TpTavixGroup* group = child.value()->GetGroup(name))
            return group;
    return nullptr;
}

// Selecting marks this group and its ancestors but clears no siblings. Deselecting clears this
// group and everything below it but no ancestors.
void TpTavixGroup::setSelect(bool selected)
{
    if (selected) {
        for (TpTavixGroup* group = this; group; group = group->m_parent)
            group->m_selected = true;
        return;
    }
    m_selected = false;
    for (const auto& child : m_children)
        child->setSelect(false);
}

void TpTavixGroup::setSelectByIndex(int index)
{
    // Clearing first leaves at most one child selected. An index out of range selects the group
    // itself, without a child.
    setSelect(false);
    if (TpTavixGroup* child = GetChildByIndex(index))
        child->setSelect(true);
    else
        setSelect(true);
}

int TpTavixGroup::getSelectIndex() const
{
    for (int i = 0; i < GetChildCount(); ++i)
        if (m_children[i]->m_selected)
            return i;
    // Without a selected child the result is the count, one past the last index, not -1.
    return GetChildCount();
}

TpTavixGroup* TpTavixGroup::getSelectedColorGroup()
{
    if (!m_selected)
        return nullptr;
    for (const auto& child : m_children)
        if (TpTavixGroup* selected = child->getSelectedColorGroup())
            return selected;
    return this;
}

int TpTavixGroup::indexOf(unsigned int id) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_presets[i]->GetCommandID() == id)
            return i;
    return -1;
}

void TpTavixGroup::rebuildNameIndex()
{
    m_nameIndex.clear();
    for (const auto& preset : m_presets)
        m_nameIndex[preset->GetName()] = preset.get();
}

TpTavixPreset* TpTavixGroup::InsertPreset(unsigned int beforeId, std::unique_ptr<TpTavixPreset> preset)
{
    const int at = indexOf(beforeId);
    if (!preset || at < 0)
        return nullptr;
    // The copy is needed because the first shift overwrites the new object at the end. Inserting X
    // before B in [A, B, C] gives [A, B, C, X], then C and B move up a slot and X's content goes
    // to slot 1: [A, X, B, C]. The result is therefore not the object passed in.
    TpTavixPreset inserted;
    inserted = *preset;
    m_presets.push_back(std::move(preset));
    for (int i = GetSize() - 1; i > at; --i)
        m_presets[i]->takeContent(*m_presets[i - 1]);
    m_presets[at]->takeContent(inserted);
    rebuildNameIndex();
    return m_presets[at].get();
}

bool TpTavixGroup::RemovePreset(unsigned int id)
{
    const int at = indexOf(id);
    if (at < 0)
        return false;
    for (int i = at; i + 1 < GetSize(); ++i)
        m_presets[i]->takeContent(*m_presets[i + 1]);
    // The object dropped is the last one, whichever id was removed: taking A from [A, B, C] moves
    // B and C down, and pointers to the third object become invalid.
    m_presets.back()->SetEnable(false);
    m_presets.pop_back();
    rebuildNameIndex();
    return true;
}

bool TpTavixGroup::SwapPresets(int a, int b)
{
    if (a == b || a < 0 || b < 0 || a >= GetSize() || b >= GetSize())
        return false;
    TpTavixPreset held;
    held = *m_presets[a];
    m_presets[a]->takeContent(*m_presets[b]);
    m_presets[b]->takeContent(held);
    rebuildNameIndex();
    return true;
}

bool TpTavixGroup::SwapPresets(unsigned int idA, unsigned int idB)
{
    // An unknown id becomes -1, which the index version refuses.
    return SwapPresets(indexOf(idA), indexOf(idB));
}

void TpTavixGroup::RemoveAll()
{
    for (const auto& preset : m_presets)
        preset->SetEnable(false);
    m_presets.clear();
    m_nameIndex.clear();
}
