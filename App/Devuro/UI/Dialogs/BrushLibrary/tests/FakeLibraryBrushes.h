#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "TpBrushLibraryBrushes.h"
#include "TpBrushPaletteController.h"
#include "qoAlertMessage.h"

// A brush library in memory: sets of brush ids in order, the quick set by
// name, the brush tool's selection, and switches that make a change fail.
class FakeLibraryBrushes : public TpBrushLibraryBrushes
{
public:
    struct Set
    {
        std::wstring name, display;
        std::vector<uint32_t> brushes;
        bool custom = true;
    };

    FakeLibraryBrushes();
    ~FakeLibraryBrushes() override;

    // Sets named "A", "B", … of that many brushes each, ids 100, 101, ….
    void fill(const std::vector<int>& sizes);
    int indexOf(const std::wstring& name) const;

    void getGroupInfo(qo::vector<BrushGroupInfo>& groups) const override;
    int64_t getGroupIndex(uint32_t cmdId) const override;
    qoString::IString getGroupDisplayName(uint64_t index) const override;
    void setGroupDisplayName(uint64_t index, const qoString::IString& name) override;
    bool insertGroup(const qoString::IString& name, uint64_t index) override;
    bool deleteGroup(uint64_t index) override;
    bool moveGroup(uint64_t from, uint64_t to) override;
    bool isGroupFull(uint64_t index) const override;
    bool isCustomGroup(uint64_t index) const override;
    bool isQuickBrushSet(uint64_t index) const override;
    qoString::IString getQuickBrushSetName() const override;
    void setQuickBrushSet(const qoString::IString& name) override;
    bool isValid(uint32_t cmdId) const override;
    qoString::IString getBrushDisplayName(uint32_t cmdId) const override;
    qo::Reference<ilVQMemoryImg> loadIcon(uint32_t cmdId, bool highDensity) const override;
    bool isUncopyable(uint32_t cmdId) const override { return uncopyable.count(cmdId) > 0; }
    bool copyBrush(uint32_t cmdId, uint32_t& newCmdId, uint64_t group, uint32_t afterCmdId, bool asCustom) override;
    bool createBrush(int mediaType, uint64_t group, uint32_t afterCmdId, uint32_t& newCmdId) override;
    bool deleteBrush(uint32_t cmdId) override;
    uint32_t getNextBrush(uint32_t cmdId, uint64_t excludedGroup) const override;
    int importCustomGroup(const qoString::IString& path, uint64_t after, std::vector<uint64_t>& made) override;
    bool exportCustomGroup(uint64_t index, const qoString::IString& path) override;
    uint32_t selectedBrush() const override { return selected; }
    uint32_t effectiveBrush() const override { return selected; }
    bool hasMarkingMenus() const override { return menus; }
    bool isUsedByMarkingMenu(uint32_t cmdId) const override { return menus && usedByMenus.count(cmdId) > 0; }

    std::vector<Set> sets;
    std::wstring quick;
    uint32_t selected = 100;
    bool menus = false;
    std::set<uint32_t> usedByMenus, uncopyable;
    bool failCopy = false, failCreate = false, failExport = false;
    // What an import adds (sets of that many brushes) or its failure status.
    std::vector<int> importSizes{2};
    int importStatus = 0;
    std::vector<std::string> log;
    // Display names longer than a label, by brush.
    std::wstring longName;

private:
    uint32_t m_nextId = 1000;
};

// The palette's controller as the library reaches it: every selection.
class RecordingPalette : public TpBrushPaletteController
{
public:
    RecordingPalette() { install(this); }
    ~RecordingPalette() override { install(nullptr); }
    void changeBrush(unsigned int brushId, int flags) override;
    // Moves the brush in the library in memory and tells the library, as
    // the palette's controller does.
    void moveBrush(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                   int position) override;

    struct Move
    {
        unsigned brushId;
        std::string from, to;
        int position;
        bool operator==(const Move& o) const
        {
            return brushId == o.brushId && from == o.from && to == o.to && position == o.position;
        }
    };
    void onPinToPalette() override { rebuilds.push_back("pin"); }
    void OnFeatureChangedUpdateUI() override { rebuilds.push_back("feature"); }
    void refreshGroup() override { rebuilds.push_back("refreshGroup"); }

    std::vector<std::pair<unsigned, int>> changes;
    std::vector<Move> moves;
    // The palette's rebuilds asked, in order.
    std::vector<std::string> rebuilds;
    // Performing the selection makes it the brush tool's.
    FakeLibraryBrushes* brushes = nullptr;
};

// Alerts recorded by their text and answered from a script (OK when it
// runs out).
class ScriptedAlerts : public qoAlertMessage::Presenter
{
public:
    ScriptedAlerts();
    ~ScriptedAlerts() override;
    int present(const qoAlertMessage::Alert& alert) override;

    std::vector<std::string> texts;
    std::vector<qoAlertMessage::Button> answers;
    std::function<void()> whileAsked;

private:
    qoAlertMessage::Presenter* m_previous;
};
