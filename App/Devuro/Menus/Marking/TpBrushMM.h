#pragma once

#include "TpMarkingMenu.h"

#include "TpCommandID.h"
#include "qoUIEntity.h"

#include <memory>

class TpBrushLibraryController;

// The brush library's marking menu: new, copy and delete brush, and new,
// delete, pin, import and export brush set.  The brush library controller
// makes one when it is made.
class TpBrushMM : public qoUI::Entity
{
public:
    // Commands in list order, north-west first.
    static constexpr unsigned int kCommands[8] = {kCmdNewBrush, kCmdNewBrushSet, kCmdDeleteBrushSet,
                                                  kCmdCopyBrush, kCmdPinSetToPalette, kCmdDeleteBrush,
                                                  kCmdImportBrushSet, kCmdExportBrushSet};

    // Owned by the current canvas view controller, if there is one.
    TpBrushMM();
    ~TpBrushMM() override;

    // Runs the menu with preview at (x, y) in global coordinates and performs
    // the choice through the brush library's controller; the command chosen,
    // 0 for none.
    int start(int x, int y);
    // Enables the items from the controller's answers; null changes nothing.
    void update(TpBrushLibraryController* controller);
    // Performs a chosen command through the controller; other ids, 0 and a
    // null controller do nothing.
    void handleMMSelection(TpBrushLibraryController* controller, int cmdId);

    TpMarkingMenu& menu() { return *m_menu; }

private:
    std::unique_ptr<TpMarkingMenu> m_menu;
};
