#pragma once

#include <cstdint>
#include <vector>

#include "TpBrushLibraryController.h"
#include "TpBrushManager.h"
#include "TpCommandID.h"
#include "TpQWindowController.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoVector.h"

class TpBrushLibrary;
class TpBrushPaletteController;
class TpBrushMM;

// The brush library's state and decisions: the selected set, the brush the
// library holds current, and what each command of its marking menu does to
// the brush library, asked, confirmed and shown.  Brushes are selected only
// through the brush palette's controller, so every selection is recorded.
// The window is touched only once it has been shown.  One instance, made on
// first use, which installs itself as the library controller the marking
// menus and the palette reach.  Main thread only.
class TpQBrushLibraryController : public TpQWindowController, public TpBrushLibraryController
{
public:
    static constexpr uint64_t kNoSet = TpBrushManager::kNoGroup;
    static constexpr unsigned int kCurrentBrush = 0xFFFFFFFFu;
    // Preference reset bits: the brush palette and library, the default
    // window layout.
    static constexpr int kResetBrushes = 1;
    static constexpr int kResetLayout = 16;

    static TpQBrushLibraryController& instance();
    ~TpQBrushLibraryController() override;

    // ---- the window ---------------------------------------------------------------------
    TpQWindow* window() override;
    // The window once it has been shown, else null.
    TpBrushLibrary* shownLibrary();
    void show() override;
    void hide() override;
    // Shown, or waiting for the main window to show.
    bool isVisible() override;
    void storeFrameInfo() override;
    void OnToResetData(qoPersistentData::PrefResetType) override {}
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    // Rebuilds every set panel from the library.
    void OnFeatureChangedUpdateUI();
    void getBrushGroupInfo(qo::vector<BrushGroupInfo>& groups) const;

    // ---- what the rest of the program tells ---------------------------------------------
    void notifyBrushChanged(int flags);
    void changeBrushUI(unsigned int brushId) override;
    // The stamp preview follows the painting colour.
    void notifyColorChanged();
    void brushReorder(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                      int position) override;
    // The library moves first; the window follows only on success.
    bool moveBrushGroup(uint64_t from, uint64_t to);
    // Opens the marking menu at a point of Qt's screen coordinates, which
    // the menus here take as they are.
    void startBrushMM(int x, int y);

    uint64_t selectedSet() const { return m_selectedSet; }
    void setSelectedSet(uint64_t index) { m_selectedSet = index; }
    unsigned int currentBrush() const { return m_currentBrush; }

    // ---- the marking menu's questions and commands --------------------------------------
    bool canCreateBrush() override { return true; }
    bool canDeleteGroup() override;
    bool canPinGroup() override;
    bool canCopyBrush() override;
    bool canDeleteBrush() override { return canDeleteBrush(m_currentBrush); }
    bool canDeleteBrush(unsigned int brushId);

    // One of the library's commands (524 to 531); true when something was
    // done or the request handled, false when refused, cancelled or failed.
    bool perform(int cmdId);
    // kCurrentBrush: the brush tool's selected brush.  Asks first.
    bool deleteBrush(unsigned int brushId);
    // Imports a brush-set file after a set (kNoSet: from outside, at the
    // top, with the library shown and the new set scrolled to).  False with
    // the text of the failure, the library unchanged.
    bool importBrushFile(const qoString::IString& path, uint64_t after, qoString::IString& error);
    // The same, showing the failure.
    bool importBrushFile(const qoString::IString& path, uint64_t after);

    void createCustomBrush() override { perform(kCmdNewBrush); }
    void deleteCustomBrush(unsigned int brushId) override { deleteBrush(brushId); }
    void copyBrush() override { perform(kCmdCopyBrush); }
    void createCustomGroup() override { perform(kCmdNewBrushSet); }
    void deleteCustomGroup() override { perform(kCmdDeleteBrushSet); }
    void pinCustomGroup() override { perform(kCmdPinSetToPalette); }
    void importCustomGroup() override { perform(kCmdImportBrushSet); }
    void exportCustomGroup() override { perform(kCmdExportBrushSet); }

private:
    TpQBrushLibraryController();

    bool newBrush();
    bool copyCurrentBrush();
    bool newSet();
    bool deleteSelectedSet();
    bool pinSelectedSet();
    bool importSet();
    bool exportSelectedSet();

    // The set a new brush goes into: the one given unless it is missing or
    // full, else a new set (after a full one, else at the end).
    bool prepareTargetGroup(uint64_t& set);
    // Asks an "OK"/"Cancel" question with every drag timer stopped.
    bool confirm(const wchar_t* question);
    // Every panel again, keeping the scroll position, with the set's panel
    // selected (none for kNoSet); the palette rebuilt too.
    void reloadSelecting(uint64_t set);
    void select(unsigned int brushId, int flags);
    // The installed palette, null before there is one.
    static TpBrushPaletteController* palette();
    qoString::IString setNameAt(uint64_t index) const;
    std::vector<uint32_t> brushesOf(uint64_t index) const;

    qo::Reference<TpBrushMM> m_markingMenu;
    uint64_t m_selectedSet = kNoSet;
    unsigned int m_currentBrush = 0;
};
