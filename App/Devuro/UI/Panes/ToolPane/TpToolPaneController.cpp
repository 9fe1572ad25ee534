/*
 * Runs the commands behind the tool bar's buttons and keeps the buttons in step with the active
 * tool, the undo queue and the current document. Clicks arrive in changeTool and tool changes made
 * elsewhere in onToolChanged; both settle whether the Free button is pressed, and m_changing keeps
 * the second from undoing the first. show() connects the tooltip and undo signals and refreshes
 * the buttons. Most updates go through realizedPane(), so they are dropped while the bar has no
 * window. The bar's place, dock position and visibility are stored in TpModelessDialogManager.
 */
#include "TpToolPaneController.h"

#include "NetworkPort.h"
#include "PanesPort.h"
#include "TpApplication.h"
#include "TpBrushActions.h"
#include "TpCommandManager.h"
#include "TpDevuroDocument.h"
#include "TpDevuroMenuManager.h"
#include "TpDocumentManager.h"
#include "TpModelessDialogManager.h"
#include "TpPaneMgr.h"
#include "TpServiceRegistry.h"
#include "TpTestPaneController.h"
#include "TpTestQWindow.h"
#include "TpToolItems.h"
#include "TpToolPane.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "qoRTBFunction.h"
#include "qoUIFactory.h"
#include "qoUndoManager.h"

namespace {

// The panel number of the tool bar in the "DisplayEditors" action.
constexpr int kToolBarPanel = 3;
// Tool kind of the brush, which toolItemOfKind maps to the Free button.
constexpr int kBrushKind = 0;
constexpr int kAddTextLayerKind = 602;
// Reset bits that lay the panes out again: the panes' reset and the
// Window menu's default layout.
constexpr unsigned int kLayoutResets = 8 | 16;

// Holds the single controller. It starts empty, so exists() can ask without creating one, and
// resetInstance() empties it again so that the next instance() makes a new controller.
std::unique_ptr<TpToolPaneController>& controller()
{
    static std::unique_ptr<TpToolPaneController> made;
    return made;
}

TpDevuroMenuManager* menuManager()
{
    TpApplication* application = TpApplication::theOne();
    return application ? application->menuManager() : nullptr;
}

// Returns false when there is no application or command manager yet, as well as when the command
// manager reports false.
bool runCommand(TpCommandID command)
{
    TpApplication* application = TpApplication::theOne();
    TpCommandManager* commands = application ? application->commandManager() : nullptr;
    return commands && commands->onCommand(command);
}

bool canImageCrop()
{
    const TpDevuroMenuManager* menu = menuManager();
    return menu && menu->canImageCrop();
}

} // namespace

TpToolPaneController* TpToolPaneController::instance()
{
    std::unique_ptr<TpToolPaneController>& made = controller();
    if (!made)
        made = std::make_unique<TpToolPaneController>();
    return made.get();
}

bool TpToolPaneController::exists()
{
    return controller() != nullptr;
}

void TpToolPaneController::resetInstance()
{
    controller().reset();
}

TpToolPaneController::TpToolPaneController()
{
    // Asking for the pane creates the bar if need be. The bar must know its controller before the
    // first click, because it reaches changeTool through this pointer.
    if (TpPane* bar = pane())
        bar->setController(this);
    qoPersistentData::registerResetHandler(this);
    TpDocumentManager::theOne()->sigDocumentShown.addCallback(
        new qoRTB::FunctionArgMember<TpDevuroDocument*, TpToolPaneController>(this,
                                                                              &TpToolPaneController::onDocumentShown),
        m_client);
}

TpToolPaneController::~TpToolPaneController()
{
    qoPersistentData::revokeResetHandler(this);
    forgetUndoConnection();
    // existingPane() is used so that tearing down does not create a bar. The comparison leaves
    // alone a bar that has since been given another controller.
    if (TpPane* bar = TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane))
        if (bar->controller() == this)
            bar->setController(nullptr);
}

TpPane* TpToolPaneController::pane()
{
    return TpPaneMgr::instance().toolPane();
}

TpToolPane* TpToolPaneController::toolPane()
{
    return dynamic_cast<TpToolPane*>(pane());
}

// Gives the bar only if it has been made and has its window, and unlike pane() never makes one.
// Updates that find null here are simply skipped; show() refreshes the buttons later.
TpToolPane* TpToolPaneController::realizedPane()
{
    TpToolPane* bar = dynamic_cast<TpToolPane*>(TpPaneMgr::instance().existingPane(TpPaneMgr::kToolPane));
    return bar && bar->isRealized() ? bar : nullptr;
}

// ---- the buttons ---------------------------------------------------------------

int TpToolPaneController::toolItemOfKind(int toolKind)
{
    using T = TpToolIds;
    // Several kinds can share a button: 14 and 31 both give Crop, 2 and 29 both give Select. A
    // kind without a button gives -1, which onToolChanged ignores.
    switch (toolKind) {
    case 0: return T::kFreeShape;
    case 2: return T::kSelect;
    case 4: return T::kMoveRotateScaleLayer;
    case 5: return T::kZoomRotateMoveCanvas;
    case 6: return T::kLassoSelect;
    case 11: return T::kRuler;
    case 12: return T::kEllipse;
    case 13: return T::kSymmetry;
    case 14:
    case 31: return T::kCrop;
    case 15: return T::kLine;
    case 16: return T::kRectangle;
    case 17: return T::kOval;
    case 18: return T::kPolyline;
    case 20: return T::kFrenchCurve;
    case 21: return T::kPerspectiveGuides;
    case 22: return T::kDrawStyle;
    case 23: return T::kTransform;
    case 24: return T::kSteadyStroke;
    case 28: return T::kFloodFill;
    case 29: return T::kSelect;
    case 32: return T::kQuickTransform;
    case kAddTextLayerKind: return T::kAddTextLayer;
    default: return -1;
    }
}

void TpToolPaneController::changeTool(unsigned int id, bool pressed)
{
    tpPort<NetworkPort>().toolEvent(int(id));
    // Commands run below can report the brush as changed while this method is still at work. With
    // the mark set, onToolChanged drops those reports and the Free button is decided here alone.
    m_changing = true;
    TpToolItems& items = TpToolItems::theOne();
    const TpCommandID command = items.getCmdIdById(id);
    const unsigned int flags = items.getFlagsById(id);
    TpToolPane* bar = toolPane();
    const unsigned int free = TpToolIds::kFreeShape;
    // A command button runs its command whatever its look. For the others a press runs the
    // command, and a release goes back to the brush through kCmdFree. A released stroke style runs
    // nothing.
    if (flags & TpToolItems::kCommandButton) {
        runCommand(command);
    } else if (pressed) {
        runCommand(command);
        // A canvas tool or another stroke style replaces the brush, so Free is released. A guide
        // works beside the brush, so Free is pressed instead.
        if (bar && (flags & (TpToolItems::kTool | TpToolItems::kStrokeStyle)) && id != free)
            bar->updateToolIcon(free, false);
        else if (bar && (flags & TpToolItems::kGuide))
            bar->updateToolIcon(free, true);
    } else if (!(flags & TpToolItems::kStrokeStyle)) {
        runCommand(kCmdFree);
        if (bar && (flags & (TpToolItems::kTool | TpToolItems::kGuide)))
            bar->updateToolIcon(free, true);
    }
    m_changing = false;
}

void TpToolPaneController::onToolChanged(int toolKind, bool active)
{
    if (toolKind == kBrushKind && m_changing)
        return;
    TpToolPane* bar = realizedPane();
    if (!bar)
        return;
    const int item = toolItemOfKind(toolKind);
    if (item < 0)
        return;
    const unsigned int id = unsigned(item);
    bar->updateToolIcon(id, active);
    const unsigned int flags = TpToolItems::theOne().getFlagsById(id);
    const unsigned int free = TpToolIds::kFreeShape;
    if (active) {
        // The brush is excepted among the stroke styles: otherwise its own activation would
        // release the Free button that updateToolIcon has just pressed.
        if ((flags & TpToolItems::kTool) || ((flags & TpToolItems::kStrokeStyle) && toolKind != kBrushKind)) {
            bar->updateToolIcon(free, false);
            return;
        }
        if (!(flags & TpToolItems::kGuide))
            return;
    } else if ((flags & TpToolItems::kStrokeStyle) || !(flags & (TpToolItems::kTool | TpToolItems::kGuide))) {
        return;
    }
    unsigned int pressedStyle = 0;
    // Reached when a guide comes on or when a tool or guide goes off. Free is pressed only if no
    // stroke style is: with Line still pressed, switching off a guide leaves Line as it is.
    if (!bar->findTool(TpToolItems::kStrokeStyle, true, pressedStyle))
        bar->updateToolIcon(free, true);
}

// ---- showing, hiding and placing -----------------------------------------------

void TpToolPaneController::show()
{
    // Without a main window the call is put off and made again later; nothing below has run by
    // then.
    if (m_showWait.deferUntilMainWindow([this] { show(); }))
        return;
    // The registry lists the configuration's items, known once the program
    // has started: it is first asked for here.
    if (!m_tooltipsFollowed) {
        TpToolItems::theOne().addCallback(new qoRTB::FunctionArgMember<unsigned int, TpToolPaneController>(
                                              this, &TpToolPaneController::onTooltipChanged),
                                          m_client);
        m_tooltipsFollowed = true;
    }
    TpPaneController::show();
    // updateUndoConnection does nothing while a connection exists, so the old one is dropped
    // first. Connecting anew also refreshes the undo and redo buttons for the current document.
    forgetUndoConnection();
    updateUndoConnection();
    if (TpToolPane* bar = realizedPane()) {
        // Repeated here because without a document updateUndoConnection returns before it
        // refreshes any button.
        updateDeselectIcon();
        updateAddTextLayerIcon();
        bar->setVisibleToolIcon(TpToolIds::kCrop, canImageCrop());
    }
    TpModelessDialogManager::theOne().setToolPaletteVisible(true);
    if (TpTestPaneController::wanted()) {
        TpTestPaneController::instance()->show();
        TpTestQWindowController::instance()->show();
    }
}

bool TpToolPaneController::isVisible()
{
    // A show() still waiting for the main window counts as visible, and hide() cancels that wait
    // so the bar does not appear afterwards.
    return m_showWait.pending() || TpPaneController::isVisible();
}

void TpToolPaneController::hide()
{
    m_showWait.cancel();
    TpPaneController::hide();
    TpModelessDialogManager::theOne().setToolPaletteVisible(false);
}

void TpToolPaneController::onClose()
{
    qoPlaybackManager::instance()->addAction(new TpDisplayEditorsAction(kToolBarPanel), true);
}

void TpToolPaneController::OnToUpdateUI(qoPersistentData::PrefResetType type)
{
    // The mask is 8 | 16 = 24: a reset of 8 or 16 goes on, while one of 4 shares no bit with it
    // and is ignored.
    if (!(unsigned(type) & kLayoutResets))
        return;
    if (TpModelessDialogManager::theOne().getToolPaletteVisible()) {
        positionPane();
        show();
    } else {
        // The reverse order of the visible case: a bar that should be hidden is hidden before it
        // is moved.
        hide();
        positionPane();
    }
}

void TpToolPaneController::positionPane()
{
    TpPaneController::positionPane(this, pane(), TpModelessDialogManager::theOne().getToolPaletteVisible());
}

void TpToolPaneController::storeFrameInfo()
{
    TpToolPane* bar = realizedPane();
    // Places set by the program are not saved, only those the user chose. The bar marks its own
    // moves with beginPositioning and endPositioning.
    if (!bar || bar->isPositioningPane())
        return;
    const qoUI::Rectangle frame = bar->getFrame();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    stored.setToolPalettePosition(int(frame.x()), int(frame.y()));
    stored.setToolPaletteDockPosition(bar->getDockPos(bar->getDefaultDockTarget()));
}

// ---- following the document ------------------------------------------------------

void TpToolPaneController::forgetUndoConnection()
{
    // The manager must still exist here. That holds because OnUndoQueueChanged(false) clears both
    // pointers when the manager goes, which leaves nothing to disconnect.
    if (m_undoManager && m_undoConnection)
        m_undoManager->sigChanged.disconnect(m_undoConnection);
    m_undoManager = nullptr;
    m_undoConnection = nullptr;
}

void TpToolPaneController::updateUndoConnection()
{
    if (m_undoConnection)
        return;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    qoUndo::Manager* manager = document ? document->undoManager() : nullptr;
    if (!manager)
        return;
    m_undoManager = manager;
    m_undoConnection = manager->sigChanged.addCallback(
        new qoRTB::FunctionArgMember<bool, TpToolPaneController>(this, &TpToolPaneController::OnUndoQueueChanged),
        m_client);
    // The signal tells only of later changes, so the buttons are brought up to date once by hand.
    OnUndoQueueChanged(true);
}

void TpToolPaneController::OnUndoQueueChanged(bool alive)
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    if (alive && factory && !factory->onGuiThread()) {
        // The document's worker changed the queue: the buttons follow on
        // the GUI thread, while the controller lives.
        std::weak_ptr<int> living = m_alive;
        // Only a weak reference travels with the posted call: if the controller is gone when it
        // runs, lock() gives null and "this" is not touched. Otherwise the method runs again, now
        // on the GUI thread, and passes this branch.
        factory->postToGuiThread([living, this] {
            if (living.lock())
                OnUndoQueueChanged(true);
        });
        return;
    }
    if (!alive) {
        // The manager is going, and its connections with it.
        m_undoManager = nullptr;
        // Dropped without disconnecting, so that forgetUndoConnection does not later reach into a
        // manager that no longer exists.
        m_undoConnection = nullptr;
        return;
    }
    TpToolPane* bar = realizedPane();
    if (!bar)
        return;
    const TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    bar->enableToolIcon(TpToolIds::kUndo, document && document->undoAvailable());
    bar->enableToolIcon(TpToolIds::kRedo, document && document->doAvailable());
    updateDeselectIcon();
    updateAddTextLayerIcon();
}

void TpToolPaneController::updateDeselectIcon()
{
    const TpDevuroMenuManager* menu = menuManager();
    if (TpToolPane* bar = realizedPane())
        bar->enableToolIcon(TpToolIds::kDeselect, menu && menu->canEditDeselect());
}

void TpToolPaneController::updateAddTextLayerIcon()
{
    if (TpToolPane* bar = realizedPane())
        bar->enableToolIcon(TpToolIds::kAddTextLayer, tpPort<PanesPort>().canAddTextLayer());
}

// The document passed in is not used; the answer comes from the menu manager, and without one the
// Crop button is hidden.
void TpToolPaneController::updateCropIcon(TpDevuroDocument*)
{
    if (TpToolPane* bar = realizedPane())
        bar->setVisibleToolIcon(TpToolIds::kCrop, canImageCrop());
}

void TpToolPaneController::onDocumentShown(TpDevuroDocument* document)
{
    // A document tells its undo state while it is made, before it is the
    // current one: the buttons take it up once it is shown.
    forgetUndoConnection();
    // Must follow the forgetting: with the previous document's connection still held, this call
    // would return at once and the buttons would go on following the old undo queue.
    updateUndoConnection();
    updateCropIcon(document);
}

void TpToolPaneController::onTooltipChanged(unsigned int id)
{
    if (TpToolPane* bar = realizedPane())
        bar->updateTooltip(id);
}
