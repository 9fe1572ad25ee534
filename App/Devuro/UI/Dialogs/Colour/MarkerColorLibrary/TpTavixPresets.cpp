/*
 * Parses two XML tables from the bundle into plain structures, then builds two tabs of colour
 * families from them, adds the custom colours found in the registry and links complementary
 * colours. Lookups by id or name, the selection and the edits of custom slots all work on the
 * groups built that way. The groups own the presets, while the current preset and the
 * complementary lists are bare pointers into them, so these must be dropped before the presets go.
 * Selecting a family keeps both tabs on the same position.
 */
#include "TpTavixPresets.h"

#include <algorithm>
#include <cwctype>
#include <set>

#include "TpColorSnap.h"
#include "TpTavixGroup.h"
#include "TpTavixPreset.h"
#include "qoPersistentDataMap.h"
#include "qoResourceManager.h"
#include "qoSAXAttributes.h"
#include "qoSAXContentHandler.h"
#include "qoSAXXMLReader.h"
#include "qoTavixPreset.h"
#include "qoXMLConversion.h"

// The tab names serve both as keys of m_groups and as the text a definition's category must equal,
// so a change here has to match the table.
const wchar_t* const TpTavixPresets::TAB_ILLUSTRATION = L"Illustration";
const wchar_t* const TpTavixPresets::TAB_DESIGN = L"Design";
const wchar_t* const TpTavixPresets::GROUP_PRESET_CUSTOM = L"Custom";
const wchar_t* const TpTavixPresets::sm_colorsResource = L"TavixColors.xml";
const wchar_t* const TpTavixPresets::sm_groupsResource = L"TavixColorGroups_Zarin.xml";
const wchar_t* const TpTavixPresets::sm_colorlessLabel = L"Colorless Blender";

namespace {

// Alpha is on the scale from 0 to 1 here, unlike the byte values given to the presets.
const PaintColor kOpaqueBlack(0, 0, 0, 1);

// The bundle's tables are matched exactly, letter case included.
qoString::IString exactAttribute(const qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    // An absent attribute gives empty text, the same as one that is present but empty.
    for (int i = 0; i < attributes.getLength(); ++i)
        if (attributes.getLocalName(i) == qoString::IString(name))
            return attributes.getValue(i);
    return qoString::IString();
}

unsigned char byteAttribute(const qoXML::SAXAttributes& attributes, const wchar_t* name)
{
    return qoXML::StringToByte(exactAttribute(attributes, name), 0);
}

bool parseResource(const wchar_t* name, qoXML::SAXContentHandler& handler)
{
    // False when there is no text or no reader; the handler is then never called and its table
    // stays empty.
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const qoString::IString text = resources ? resources->loadText(qoString::IString(name)) : qoString::IString();
    std::unique_ptr<qoXML::SAXXMLReader> reader(qoXML::SAXXMLReader::createInstance());
    if (text.isEmpty() || !reader)
        return false;
    reader->contentHandler = &handler;
    return reader->parseString(text);
}

// The number of a custom slot's name ("Custom_1000" is 1000), so that slots
// keep their order past three digits; other names after, by name.
struct SlotOrder {
    // Walks back from the end over the digits, so only a trailing number counts: "Custom_012"
    // gives 12. A name without one, or an empty name, stops at the terminator and gives -1.
    static long number(const qoString::IString& name)
    {
        const wchar_t* text = name.asWChar();
        const wchar_t* digits = text + name.length();
        while (digits > text && std::iswdigit(static_cast<wint_t>(digits[-1])))
            --digits;
        return *digits ? std::wcstol(digits, nullptr, 10) : -1;
    }
    // By plain text "Custom_1000" would come before "Custom_101"; by number it comes after.
    bool operator()(qoTavixPreset* a, qoTavixPreset* b) const
    {
        const long na = number(a->name()), nb = number(b->name());
        // Exactly one name has no number here, and the numbered one goes first.
        if ((na < 0) != (nb < 0))
            return nb < 0;
        if (na != nb)
            return na < nb;
        // Equal numbers, as in "Custom_01" and "Custom_001", are settled by name, which keeps the
        // strict order std::sort needs.
        return a->name() < b->name();
    }
};

} // namespace

namespace {

// A bundle table of parent elements, each holding child elements whose text
// is one colour number; children outside a parent are ignored.
class NumberListReader : public qoXML::SAXContentHandler
{
public:
    // The subclass says which element is the parent and which the child. "Color" is the parent in
    // one table and the child in the other, so the roles cannot be fixed here.
    NumberListReader(const wchar_t* parent, const wchar_t* child) : m_parent(parent), m_child(child) {}

    bool startElement(const qoString::IString&, const qoString::IString& localName, const qoString::IString&,
                      qoXML::SAXAttributes& attributes) override
    {
        if (localName == m_parent) {
            // The subclass sets up its entry first, so that each number() that follows has
            // somewhere to go.
            startParent(attributes);
            m_inParent = true;
        } else if (m_inParent && localName == m_child) {
            m_text = qoString::IString();
            m_inText = true;
        }
        return true;
    }
    bool characters(const qoString::IString& text) override
    {
        // A SAX parser may deliver one element's text in several pieces, so they are joined and
        // handed on only at the end tag.
        if (m_inText)
            qoString::plusEqual(m_text, text);
        return true;
    }
    bool endElement(const qoString::IString&, const qoString::IString& localName, const qoString::IString&) override
    {
        if (m_inText && localName == m_child) {
            number(m_text);
            // Ends the collecting, so that white space between two children is not taken for a
            // number.
            m_inText = false;
        } else if (localName == m_parent) {
            m_inParent = false;
        }
        return true;
    }

protected:
    virtual void startParent(qoXML::SAXAttributes& attributes) = 0;
    virtual void number(const qoString::IString& text) = 0;

private:
    const qoString::IString m_parent, m_child;
    qoString::IString m_text;
    bool m_inParent = false;
    bool m_inText = false;
};

} // namespace

// "TavixColors.xml": "Color" elements with their "Complementary" numbers.
class TpTavixPresets::ColourTableReader : public NumberListReader
{
public:
    explicit ColourTableReader(qo::map<qoString::IString, TableColour>& table)
        : NumberListReader(L"Color", L"Complementary"), m_table(table)
    {
    }

private:
    void startParent(qoXML::SAXAttributes& attributes) override
    {
        // Kept for the children that follow, which carry only their own number.
        m_number = exactAttribute(attributes, L"Number");
        TableColour entry;
        entry.name = exactAttribute(attributes, L"Name");
        entry.r = byteAttribute(attributes, L"R");
        entry.g = byteAttribute(attributes, L"G");
        entry.b = byteAttribute(attributes, L"B");
        // A number that occurs twice starts over: the later entry replaces the earlier one,
        // complementary list included.
        m_table[m_number] = entry;
    }
    void number(const qoString::IString& text) override { m_table[m_number].complementary.append(text); }

    qo::map<qoString::IString, TableColour>& m_table;
    qoString::IString m_number;
};

// "TavixColorGroups_Zarin.xml": "ColorGroup" elements with their "Color" numbers.
class TpTavixPresets::GroupTableReader : public NumberListReader
{
public:
    explicit GroupTableReader(std::vector<GroupDefinition>& definitions)
        : NumberListReader(L"ColorGroup", L"Color"), m_definitions(definitions)
    {
    }

private:
    void startParent(qoXML::SAXAttributes& attributes) override
    {
        GroupDefinition group;
        group.name = exactAttribute(attributes, L"Name");
        group.category = exactAttribute(attributes, L"Category");
        group.r = byteAttribute(attributes, L"R");
        group.g = byteAttribute(attributes, L"G");
        group.b = byteAttribute(attributes, L"B");
        m_definitions.push_back(group);
    }
    // back() is the family being read: the base class reports a number only inside a parent, whose
    // start has pushed its definition.
    void number(const qoString::IString& text) override { m_definitions.back().colours.append(text); }

    std::vector<GroupDefinition>& m_definitions;
};

TpTavixPresets* TpTavixPresets::theOne()
{
    // Built once, on the first call. Nothing in the build may call theOne() itself, as entering
    // the initialisation of a local static again is undefined.
    static TpTavixPresets sPresets;
    return &sPresets;
}

TpTavixPresets::TpTavixPresets()
{
    initColors();
}

// Defaulted here because the header only declares the group and preset types, which the owning
// pointers need complete to delete them.
TpTavixPresets::~TpTavixPresets() = default;

void TpTavixPresets::readTables()
{
    // Emptied first, or a second read would append each family again.
    m_table.clear();
    m_definitions.clear();
    ColourTableReader colours(m_table);
    parseResource(sm_colorsResource, colours);
    GroupTableReader groups(m_definitions);
    parseResource(sm_groupsResource, groups);
}

// The order matters: the tabs need the tables, and the complementary lists need the finished tabs
// they point into. The id counter is not reset, so a second build on the same object goes on from
// the last id given.
void TpTavixPresets::initColors()
{
    readTables();
    const qoString::IString none;
    // A private record, so it never enters the registry, and it joins no group, so the lookups do
    // not meet it. It takes the first id, 20001 on the first build.
    m_colorless = std::make_unique<TpTavixPreset>(qoString::IString(L"0"), none, none, true, false);
    m_colorless->SetCommandID(nextId());
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The label is both the key of the translation and the text shown when there is no resource
    // manager.
    m_colorless->SetDisplayName(resources ? resources->localizedString(qoString::IString(sm_colorlessLabel))
                                          : qoString::IString(sm_colorlessLabel));
    TpTavixGroup* illustration = buildTab(TAB_ILLUSTRATION);
    TpTavixGroup* design = buildTab(TAB_DESIGN);
    buildCustomColours();
    buildComplementary(illustration);
    buildComplementary(design);
}

// Makes the tab's group when missing, then gives it one child for each definition of its category,
// in table order.
TpTavixGroup* TpTavixPresets::buildTab(const wchar_t* name)
{
    const qoString::IString tabName(name);
    TpTavixGroup* tab = GetGroup(tabName);
    if (!tab) {
        auto made = std::make_unique<TpTavixGroup>(tabName, kOpaqueBlack, qoString::IString());
        tab = made.get();
        m_groups[tabName] = std::move(made);
    }
    for (const GroupDefinition& definition : m_definitions) {
        if (!(definition.category == tabName))
            continue;
        // Bytes are brought to the scale from 0 to 1 before snapping: 51 becomes 0.2.
        const PaintColor representative(tpSnapColorComponent(definition.r / 255.0f),
                                        tpSnapColorComponent(definition.g / 255.0f),
                                        tpSnapColorComponent(definition.b / 255.0f), 1);
        TpTavixGroup* family =
            tab->AddChild(std::make_unique<TpTavixGroup>(definition.name, representative, qoString::IString()));
        for (const qoString::IString& number : definition.colours) {
            // A number the colour table lacks is passed over, so the later colours of the family
            // move up.
            auto entry = m_table.find(number);
            if (entry == m_table.end())
                continue;
            // The preset carries its family's name, by which selectPreset() finds the family
            // again. Its record is private, so a number listed in both tabs yields two separate
            // presets with different ids.
            auto preset = std::make_unique<TpTavixPreset>(number, definition.name, qoString::IString(), true, false);
            preset->SetColor(entry.value().r, entry.value().g, entry.value().b, 255);
            preset->SetCommandID(nextId());
            preset->SetDisplayName(entry.value().name);
            family->AddPreset(std::move(preset));
        }
    }
    // Both tabs start on their first family, so their positions agree from the beginning. A tab
    // without families has nothing to select.
    if (TpTavixGroup* first = tab->GetChildByIndex(0))
        first->setSelect(true);
    return tab;
}

// Made on first need: until a custom colour is loaded or added, m_groups has no such entry and
// GetCustomPresetName() gives empty text.
TpTavixGroup* TpTavixPresets::customGroup()
{
    const qoString::IString name(GROUP_PRESET_CUSTOM);
    auto found = m_groups.find(name);
    if (found != m_groups.end())
        return found->second.get();
    auto made = std::make_unique<TpTavixGroup>(name, kOpaqueBlack, qoString::IString());
    TpTavixGroup* group = made.get();
    m_groups[name] = std::move(made);
    return group;
}

void TpTavixPresets::buildCustomColours()
{
    std::vector<qoTavixPreset*> records;
    const qoPersistentDataMap& registry = *qoTavixPreset::sTavixPresetMap();
    for (auto entry = registry.begin(); entry != registry.end(); ++entry) {
        // The registry's entries are of a general type, so the cast picks out the marker colours;
        // disabled ones and those of other groups are left out.
        qoTavixPreset* record = dynamic_cast<qoTavixPreset*>(entry.value());
        if (record && record->GetEnable() && record->GetGroupName() == qoString::IString(GROUP_PRESET_CUSTOM))
            records.push_back(record);
    }
    std::sort(records.begin(), records.end(), SlotOrder());
    for (qoTavixPreset* record : records) {
        // Without create the preset borrows the registered record, so later edits reach the
        // registry. The empty group and base names are not used on this path.
        auto preset = std::make_unique<TpTavixPreset>(record->name(), qoString::IString(), qoString::IString(), false,
                                                      false);
        // A stored id may equal one that a standard colour took this run.
        preset->SetCommandID(nextId());
        customGroup()->AddPreset(std::move(preset));
    }
}

// Runs once per tab, since the lists are keyed by preset and each tab has presets of its own; a
// list thus points only into its own tab.
void TpTavixPresets::buildComplementary(TpTavixGroup* tab)
{
    for (auto entry = m_table.begin(); entry != m_table.end(); ++entry) {
        const qo::vector<qoString::IString>& numbers = entry.value().complementary;
        if (numbers.empty())
            continue;
        TpTavixPreset* preset = tab->GetPreset(entry.key());
        // Skips a colour this tab does not show, and one that has its list already, which would
        // otherwise be filled twice.
        if (!preset || m_complementary.count(preset))
            continue;
        std::vector<TpTavixPreset*>& list = m_complementary[preset];
        // The limit counts numbers read, not colours found. Of seven numbers the first five are
        // tried, and if two of those are not in this tab the list holds three. If none is found
        // the list exists but is empty.
        for (int i = 0; i < numbers.size() && i < kMaxComplementary; ++i)
            if (TpTavixPreset* other = tab->GetPreset(numbers[i]))
                list.push_back(other);
    }
}

void TpTavixPresets::removeAll()
{
    // The lists and m_current point to presets that the groups own, so they go first.
    m_complementary.clear();
    m_current = nullptr;
    m_groups.clear();
}

// A top-level name wins over a family's; otherwise the groups are searched in the order of their
// names and the first match is returned.
TpTavixGroup* TpTavixPresets::GetGroup(const qoString::IString& name) const
{
    auto found = m_groups.find(name);
    if (found != m_groups.end())
        return found->second.get();
    for (const auto& group : m_groups)
        if (TpTavixGroup* below = group.second->GetGroup(name))
            return below;
    return nullptr;
}

TpTavixGroup* TpTavixPresets::getCurrentTabGroup() const
{
    if (m_currentTab == 1)
        return GetGroup(qoString::IString(TAB_ILLUSTRATION));
    if (m_currentTab == 2)
        return GetGroup(qoString::IString(TAB_DESIGN));
    // Any other tab number means no tab, as does a tab that is not built; callers have to expect
    // null.
    return nullptr;
}

namespace {

TpTavixPreset* inGroupOrChildren(const TpTavixGroup& group, unsigned int id)
{
    // The group itself is asked first, then its direct children, ending at the first hit.
    if (TpTavixPreset* preset = group.GetPreset(id))
        return preset;
    for (auto child = group.GetChildren().begin(); child != group.GetChildren().end(); ++child)
        if (TpTavixPreset* preset = child.value()->GetPreset(id))
            return preset;
    return nullptr;
}

} // namespace

// Custom colours stand beside the tabs, not in them, so their ids are found only with withOthers
// set.
TpTavixPreset* TpTavixPresets::GetPreset(unsigned int id, bool withOthers) const
{
    if (TpTavixGroup* tab = getCurrentTabGroup())
        if (TpTavixPreset* preset = inGroupOrChildren(*tab, id))
            return preset;
    if (!withOthers)
        return nullptr;
    for (const auto& group : m_groups)
        if (TpTavixPreset* preset = inGroupOrChildren(*group.second, id))
            return preset;
    return nullptr;
}

// The current tab plays no part here: a number present in both tabs gives the preset of whichever
// group comes first in the map.
TpTavixPreset* TpTavixPresets::GetPreset(const qoString::IString& name) const
{
    for (const auto& group : m_groups)
        if (TpTavixPreset* preset = group.second->GetPreset(name))
            return preset;
    return nullptr;
}

qoString::IString TpTavixPresets::GetDisplayName(const TpTavixPreset& preset) const
{
    // A hand-edited file can make base colours point round in a circle.
    std::set<const TpTavixPreset*> passed;
    const TpTavixPreset* at = &preset;
    // A custom colour loaded from the registry has no display name of its own, so the walk goes to
    // its base colour and takes the name there. It ends at the first preset that has a name or no
    // base.
    while (at->ownDisplayName().isEmpty() && !at->GetBaseName().isEmpty()) {
        passed.insert(at);
        const TpTavixPreset* next = GetPreset(at->GetBaseName());
        // The base is unknown, so the walk stops at a preset without a name and the result is
        // empty.
        if (!next)
            break;
        // With A based on B and B on A, the walk passes A and B, meets A again and ends here
        // instead of running for ever.
        if (passed.count(next))
            return qoString::IString();
        at = next;
    }
    return at->ownDisplayName();
}

const std::vector<TpTavixPreset*>* TpTavixPresets::getComplementaryColors(const TpTavixPreset* preset) const
{
    TpTavixGroup* tab = getCurrentTabGroup();
    if (!preset || !tab)
        return nullptr;
    // A custom colour is looked up through its base, so a copy of a standard colour shows the same
    // list as the original.
    const qoString::IString& name = preset->GetBaseName().isEmpty() ? preset->GetName() : preset->GetBaseName();
    const TpTavixPreset* found = tab->GetPreset(name);
    auto list = m_complementary.find(found);
    // Null means no list, which differs from a list that is empty. The pointer leads into
    // m_complementary and holds until removeAll().
    return found && list != m_complementary.end() ? &list->second : nullptr;
}

// Makes the preset current and brings its family and tab to the front. Null only clears the
// current preset and leaves the tabs alone.
void TpTavixPresets::selectPreset(TpTavixPreset* preset)
{
    // Only a change runs processSelect(), which still sees the old tab. The part below also runs
    // for the preset that is already current, so choosing it again returns to its tab.
    if (preset != m_current) {
        m_current = preset;
        processSelect();
    }
    if (!preset)
        return;
    TpTavixGroup* group = GetGroup(preset->GetGroupName());
    TpTavixGroup* tab = group ? group->GetParent() : nullptr;
    // A group that hangs under no tab, as the custom one does, leaves the tab and family selection
    // as it was.
    if (!tab)
        return;
    // The old selection is cleared before the family is marked, so that the index read next is the
    // new family's. That index is then given to the other tab.
    tab->setSelect(false);
    group->setSelect(true);
    const int k = tab->getSelectIndex();
    const bool illustration = tab->GetName() == qoString::IString(TAB_ILLUSTRATION);
    m_currentTab = illustration ? 1 : 2;
    TpTavixGroup* other = GetGroup(qoString::IString(illustration ? TAB_DESIGN : TAB_ILLUSTRATION));
    if (other && other != tab)
        other->setSelectByIndex(k);
}

// Marks the family of the current preset, but only when it lies in the tab now shown; it never
// changes the tab. A custom colour leaves the selected family as it is.
void TpTavixPresets::processSelect()
{
    if (!m_current || m_current->GetGroupName() == qoString::IString(GROUP_PRESET_CUSTOM))
        return;
    TpTavixGroup* group = GetGroup(m_current->GetGroupName());
    TpTavixGroup* tab = getCurrentTabGroup();
    if (group && tab && group->GetParent() == tab) {
        tab->setSelect(false);
        group->setSelect(true);
    }
}

// Shows a family by position without touching the current preset. The tab given becomes the
// current one, and the other tab follows to the same index.
void TpTavixPresets::selectSubGroupByIndex(int index, TpTavixGroup* tab)
{
    if (!tab)
        tab = getCurrentTabGroup();
    if (!tab)
        return;
    tab->setSelect(false);
    tab->setSelectByIndex(index);
    const bool illustration = tab->GetName() == qoString::IString(TAB_ILLUSTRATION);
    m_currentTab = illustration ? 1 : 2;
    TpTavixGroup* other = GetGroup(qoString::IString(illustration ? TAB_DESIGN : TAB_ILLUSTRATION));
    if (other && other != tab)
        other->setSelectByIndex(index);
}

qoString::IString TpTavixPresets::GetCustomPresetName() const
{
    auto found = m_groups.find(qoString::IString(GROUP_PRESET_CUSTOM));
    if (found == m_groups.end())
        return qoString::IString();
    qoString::IString name;
    // Four slots give "Custom_005", and 999 give "Custom_1000", as the width is only a minimum.
    // The name is free only while the slots are numbered from 1 without gaps; a name in use would
    // bind the new slot to the record that already has it.
    name.format(L"Custom_%03d", found->second->GetSize() + 1);
    return name;
}

TpTavixPreset* TpTavixPresets::PushCustomPreset(unsigned int sourceId)
{
    // Must come before GetCustomPresetName(), which gives empty text while the group does not
    // exist.
    TpTavixGroup* group = customGroup();
    const qoString::IString custom(GROUP_PRESET_CUSTOM);
    auto slot = std::make_unique<TpTavixPreset>(GetCustomPresetName(), custom, qoString::IString(), true, true);
    slot->SetCommandID(nextId());
    slot->SetEnable(true);
    if (const TpTavixPreset* source = GetPreset(sourceId, true)) {
        slot->SetColor(source->GetColor());
        // The name is resolved through the base colours now, so the copy has one even when the
        // source only borrowed its own.
        slot->SetDisplayName(GetDisplayName(*source));
        // The base is taken over rather than the slot's name: a copy of Custom_002, itself based
        // on a standard colour, points straight to that colour. Slot names are no lasting
        // reference, as colours move between slots.
        slot->SetBaseName(source->GetBaseName().isEmpty() ? source->GetName() : source->GetBaseName());
    }
    return group->AddPreset(std::move(slot));
}

// The checks come before the slot is made, because making it registers a shared record that a null
// return must not leave behind.
TpTavixPreset* TpTavixPresets::InsertCustomPreset(unsigned int beforeId, unsigned int sourceId)
{
    if (!GetPreset(beforeId, true))
        return nullptr;
    TpTavixGroup* group = customGroup();
    // With no custom colours yet there is no place to insert at, so any known beforeId will do and
    // the colour becomes the first slot.
    if (group->GetSize() == 0)
        return PushCustomPreset(sourceId);
    const TpTavixPreset* source = GetPreset(sourceId, true);
    if (group->indexOf(beforeId) < 0 || !source)
        return nullptr;
    const qoString::IString custom(GROUP_PRESET_CUSTOM);
    auto slot = std::make_unique<TpTavixPreset>(GetCustomPresetName(), custom, qoString::IString(), true, true);
    slot->takeContent(*source);
    // The copy brought along the source's id, enabled state and group, so these three are set
    // after it; a standard source would otherwise leave its family's name here.
    slot->SetCommandID(nextId());
    slot->SetEnable(true);
    slot->SetGroupName(custom);
    // Read as a copy before the insertion, since the source may be one of the custom slots whose
    // colours then move on.
    const qoString::IString baseName = source->GetBaseName().isEmpty() ? source->GetName() : source->GetBaseName();
    TpTavixPreset* inserted = group->InsertPreset(beforeId, std::move(slot));
    if (inserted)
        inserted->SetBaseName(baseName);
    return inserted;
}

// Compares addresses, so it has to run while the group still holds its presets.
void TpTavixPresets::clearCurrentIf(const TpTavixGroup& group)
{
    for (const auto& preset : group.GetPresets())
        if (preset.get() == m_current)
            m_current = nullptr;
}

bool TpTavixPresets::RemovePreset(const qoString::IString& groupName, unsigned int id)
{
    TpTavixGroup* group = GetGroup(groupName);
    if (!group)
        return false;
    const int at = group->indexOf(id);
    // The current colour's content moves, or its slot goes.
    if (m_current && at >= 0 &&
        (m_current == group->GetPresetByIndex(at) || m_current == group->GetPresetByIndex(group->GetSize() - 1)))
        m_current = nullptr;
    return group->RemovePreset(id);
}

bool TpTavixPresets::SwapPresets(const qoString::IString& groupName, unsigned int idA, unsigned int idB)
{
    TpTavixGroup* group = GetGroup(groupName);
    // Only the group is changed; m_current keeps pointing to the same preset object. An unknown
    // group gives false.
    return group && group->SwapPresets(idB, idA);
}

void TpTavixPresets::RemoveCustomColors()
{
    auto found = m_groups.find(qoString::IString(GROUP_PRESET_CUSTOM));
    if (found == m_groups.end())
        return;
    // The current preset may be one of those about to be destroyed, so it is cleared first. The
    // emptied group stays in the map, and numbering starts again at "Custom_001".
    clearCurrentIf(*found->second);
    found->second->RemoveAll();
}
