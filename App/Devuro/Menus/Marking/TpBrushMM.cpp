/*
 * Fills a marking menu with the eight brush-library commands and carries out the one the user
 * picks. start() fetches the controller, lets update() enable the items from its answers, runs the
 * menu until a command or 0 comes back, and hands that to handleMMSelection(). Both helpers accept
 * a null controller, so the menu can still run without a library and then performs nothing.
 */
#include "TpBrushMM.h"

#include "TpBrushLibraryController.h"

#include "TpCommandID.h"
#include "TpRazereVivaController.h"

namespace {
// Passed to deleteCustomBrush() in place of a brush id, since the menu knows the chosen command
// but no brush.
constexpr unsigned int kCurrentBrush = 0xFFFFFFFFu;
}

TpBrushMM::TpBrushMM()
    : m_menu(std::make_unique<TpMarkingMenu>(TpRazereVivaController::currentRazereVivaController(), kCommands[0],
                                             kCommands[1], kCommands[2], kCommands[3], kCommands[4], kCommands[5],
                                             kCommands[6], kCommands[7]))
{
}

TpBrushMM::~TpBrushMM() = default;

int TpBrushMM::start(int x, int y)
{
    TpBrushLibraryController* controller = TpBrushLibraryController::instance();
    // Must come before the run, so that the items offered to the user match the library's present
    // state.
    update(controller);
    const int chosen = m_menu->markingMenu()->commandSelectedByUser(float(x), float(y), true);
    handleMMSelection(controller, chosen);
    // The id is returned even when there was no controller to perform it.
    return chosen;
}

void TpBrushMM::update(TpBrushLibraryController* controller)
{
    if (!controller)
        return;
    m_menu->setItemEnable(qoMarkingMenu::kNorthWest, controller->canCreateBrush());
    m_menu->setItemEnable(qoMarkingMenu::kNorth, true);
    m_menu->setItemEnable(qoMarkingMenu::kNorthEast, controller->canDeleteGroup());
    m_menu->setItemEnable(qoMarkingMenu::kWest, controller->canCopyBrush());
    m_menu->setItemEnable(qoMarkingMenu::kEast, controller->canPinGroup());
    m_menu->setItemEnable(qoMarkingMenu::kSouthWest, controller->canDeleteBrush());
    m_menu->setItemEnable(qoMarkingMenu::kSouth, true);
    m_menu->setItemEnable(qoMarkingMenu::kSouthEast, true);
}

void TpBrushMM::handleMMSelection(TpBrushLibraryController* controller, int cmdId)
{
    if (!controller)
        return;
    switch (cmdId) {
    case kCmdNewBrush: controller->createCustomBrush(); break;
    case kCmdDeleteBrush: controller->deleteCustomBrush(kCurrentBrush); break;
    case kCmdCopyBrush: controller->copyBrush(); break;
    case kCmdNewBrushSet: controller->createCustomGroup(); break;
    case kCmdDeleteBrushSet: controller->deleteCustomGroup(); break;
    case kCmdPinSetToPalette: controller->pinCustomGroup(); break;
    case kCmdImportBrushSet: controller->importCustomGroup(); break;
    case kCmdExportBrushSet: controller->exportCustomGroup(); break;
    default: break;
    }
}
