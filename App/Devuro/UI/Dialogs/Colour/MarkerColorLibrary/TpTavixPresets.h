#pragma once

#include <map>
#include <memory>
#include <vector>

#include "qoIString.h"
#include "qoMap.h"
#include "qoVector.h"

class TpTavixGroup;
class TpTavixPreset;

// The marker-colour library's data: the bundle's colour table arranged in
// the tabs "Illustration" and "Design" of colour families, the user's
// "Custom" colours, the colourless blender, up to five complementary colours
// per colour, and the current preset and tab.  Command ids are runtime data,
// given anew from 20001 at each build, custom colours included.
class TpTavixPresets
{
public:
    static const wchar_t* const TAB_ILLUSTRATION;
    static const wchar_t* const TAB_DESIGN;
    static const wchar_t* const GROUP_PRESET_CUSTOM;
    static const wchar_t* const sm_colorsResource;
    static const wchar_t* const sm_groupsResource;
    static const wchar_t* const sm_colorlessLabel;
    static constexpr int kMaxComplementary = 5;

    // Built on first use: the custom colours must be registered by then.
    static TpTavixPresets* theOne();

    // Reads the two tables and builds the library.
    TpTavixPresets();
    ~TpTavixPresets();
    TpTavixPresets(const TpTavixPresets&) = delete;
    TpTavixPresets& operator=(const TpTavixPresets&) = delete;

    void initColors();
    // Every group, preset and complementary list; the tables, the colourless
    // preset and the id counter stay.
    void removeAll();

    TpTavixGroup* GetGroup(const qoString::IString& name) const;
    TpTavixGroup* getCurrentTabGroup() const;
    int currentTab() const { return m_currentTab; }
    // 1 "Illustration", 2 "Design".
    void setCurrentTab(int tab) { m_currentTab = tab; }
    // In the current tab, then (withOthers) in every top-level group by name.
    // Never the colourless preset.
    TpTavixPreset* GetPreset(unsigned int id, bool withOthers) const;
    TpTavixPreset* GetPreset(const qoString::IString& name) const;
    TpTavixPreset* GetColorlessPreset() const { return m_colorless.get(); }
    // The shown name, following the base colours of presets without one; empty
    // when the walk comes back to a preset it passed.
    qoString::IString GetDisplayName(const TpTavixPreset& preset) const;
    // Taken from the current tab, for the preset's base colour (or name); null
    // when it has none.
    const std::vector<TpTavixPreset*>* getComplementaryColors(const TpTavixPreset* preset) const;

    TpTavixPreset* currentPreset() const { return m_current; }
    void selectPreset(TpTavixPreset* preset);
    void processSelect();
    // Both tabs show the family of that position; null means the current tab.
    void selectSubGroupByIndex(int index, TpTavixGroup* tab);

    // "Custom_%03d" of the next slot; empty without custom colours.
    qoString::IString GetCustomPresetName() const;
    // A new last custom slot holding a copy of the source colour (none: an
    // empty slot, which is not stored).
    TpTavixPreset* PushCustomPreset(unsigned int sourceId);
    // A copy of the source put in the slot of beforeId, the later colours one
    // slot on.  Null, and nothing changed, without both.
    TpTavixPreset* InsertCustomPreset(unsigned int beforeId, unsigned int sourceId);
    bool RemovePreset(const qoString::IString& groupName, unsigned int id);
    bool SwapPresets(const qoString::IString& groupName, unsigned int idA, unsigned int idB);
    void RemoveCustomColors();

private:
    struct TableColour {
        qoString::IString name;
        unsigned char r = 0, g = 0, b = 0;
        qo::vector<qoString::IString> complementary;
    };
    struct GroupDefinition {
        qoString::IString name, category;
        unsigned char r = 0, g = 0, b = 0;
        qo::vector<qoString::IString> colours;
    };
    class ColourTableReader;
    class GroupTableReader;

    unsigned int nextId() { return ++m_nextId; }
    void readTables();
    TpTavixGroup* buildTab(const wchar_t* name);
    void buildCustomColours();
    void buildComplementary(TpTavixGroup* tab);
    TpTavixGroup* customGroup();
    void clearCurrentIf(const TpTavixGroup& group);

    std::map<qoString::IString, std::unique_ptr<TpTavixGroup>> m_groups;
    qo::map<qoString::IString, TableColour> m_table;
    std::vector<GroupDefinition> m_definitions;
    unsigned int m_nextId = 20000;
    std::unique_ptr<TpTavixPreset> m_colorless;
    TpTavixPreset* m_current = nullptr; // not owned
    int m_currentTab = 1;
    std::map<const TpTavixPreset*, std::vector<TpTavixPreset*>> m_complementary;
};
