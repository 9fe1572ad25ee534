#pragma once

#include <memory>

#include "TpPaneController.h"
#include "TpPaneShowWait.h"
#include "qoRTBSignalBase.h"

class TpDevuroDocument;
class TpToolPane;

namespace qoUI {
class Window;
}

namespace qoUndo {
class Manager;
}

// The tool bar's controller: a click on a button runs the item's command;
// whatever activates a tool (the bar, a hot key, a marking menu, the menu
// bar) reports back here and the matching button is pressed or released.
// Undo, Redo, Deselect and Add Text Layer follow the current document,
// Crop hides when cropping is impossible, a rewritten tooltip reaches its
// button, and the bar's place, visibility and dock are kept in
// the floating panels' preferences.  GUI thread; the undo manager's signal
// may come from the document's worker and is posted to the GUI thread.
class TpToolPaneController : public TpPaneController
{
public:
    // Made on first use; lives until the process ends.
    static TpToolPaneController* instance();
    // Whether it was made, without making it.
    static bool exists();
    // Destroys the controller (tests).
    static void resetInstance();

    TpToolPaneController();
    ~TpToolPaneController() override;

    TpPane* pane() override;
    // The pane manager's tool bar; null without one.
    TpToolPane* toolPane();

    // A button was clicked and now shows pressed or not: runs its command.
    void changeTool(unsigned int id, bool pressed);
    // A tool of this kind became active or inactive.
    void onToolChanged(int toolKind, bool active);
    // The tool bar item of a tool kind (getToolName()), -1 for none.
    static int toolItemOfKind(int toolKind);

    // Before the main window is up the bar shows with it.
    void show() override;
    void hide() override;
    bool isVisible() override;
    // The close button: records the "DisplayEditors" action of the bar,
    // which hides it.
    void onClose() override;
    // The panes' and the whole layout's resets put the bar back at its
    // defaults, shown or hidden as stored.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    void positionPane();
    // After a user's move: the bar's origin and dock in the preferences.
    void storeFrameInfo() override;

    // Undo and Redo follow the current document's undo manager from now on.
    void updateUndoConnection();
    // False: the manager is going.  True: its queue changed.
    void OnUndoQueueChanged(bool alive);
    void updateDeselectIcon();
    void updateAddTextLayerIcon();
    void updateCropIcon(TpDevuroDocument* document);
    // Undo, Redo and Crop follow the document the canvas now shows.
    void onDocumentShown(TpDevuroDocument* document);
    // The registry's signal: a tooltip changed.
    void onTooltipChanged(unsigned int id);

private:
    void forgetUndoConnection();
    // The pane, when its window exists.
    TpToolPane* realizedPane();

    qoRTB::SignalClient m_client;
    qoRTB::Connection* m_undoConnection = nullptr;
    qoUndo::Manager* m_undoManager = nullptr; // not owned; the one connected
    TpPaneShowWait m_showWait;
    bool m_tooltipsFollowed = false;
    // Set while a click runs its command, whose tool reports back at once.
    bool m_changing = false;
    // Calls posted from other threads run only while the controller lives.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
