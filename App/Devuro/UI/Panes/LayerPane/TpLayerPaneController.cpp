/*
 * Stands between the layer pane, the paint engine and the documents: it decides which layer stack
 * the pane shows and turns the pane's requests into recorded actions or application commands.
 * Document and flipbook signals move the shown stack, after which the pane is told to lay itself
 * out again; selection questions go the other way, to the pane. One instance serves the whole
 * program, made on first use and deleted at application shutdown. Commands that disturb a
 * transform tool belong between beforeCommand and afterCommand, which share the remembered tool.
 * The pane pointer may be null, so calls through it are tested first.
 */
#include "TpLayerPaneController.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <string>

#include "PaintColor.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpApplication.h"
#include "TpCommandManager.h"
#include "TpDocumentManager.h"
#include "TpLayerActions.h"
#include "TpLayerPaneActions.h"
#include "TpLayerPaneView.h"
#include "TpMMControls.h"
#include "TpMarkingMenu.h"
#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpSelectionEditActions.h"
#include "ToolsPort.h"
#include "qoBusyCursor.h"
#include "qoPlaybackManager.h"
#include "qoUIFactory.h"
#include "qoRTBSignal.h"

namespace {

// Set by instance() and cleared in OnAppShutdown; the object deletes itself there, so this pointer
// does not own it in the usual sense.
TpLayerPaneController* sInstance = nullptr;

} // namespace

TpLayerPaneController::TpLayerPaneController()
{
    // The document the canvas shows is the one the pane lists.
    TpDocumentManager* documents = TpDocumentManager::theOne();
    using Follower = qoRTB::FunctionArgMember<TpDevuroDocument*, TpLayerPaneController>;
    documents->sigDocumentShown.addCallback(new Follower(this, &TpLayerPaneController::onDocCreated), m_documents);
    documents->sigDocumentReleased.addCallback(new Follower(this, &TpLayerPaneController::onDocClosed), m_documents);
    // Documents may have been shown before this object existed, so it starts from the engine's
    // current stack instead of waiting for the first signal.
    m_shownStack = PaintCore.GetCurrentLayerStack();
    // Undone by the destructor; without that the registry would keep a pointer to a deleted
    // handler.
    qoPersistentData::registerResetHandler(this);
    TpMMControls::sigCommandLabelChanged.addCallback(
        new qoRTB::FunctionArgMember<unsigned int, TpLayerPaneController>(
            this, &TpLayerPaneController::onCommandLabelChanged),
        m_labels);
    // Without an application there is no shutdown signal to connect to, and nothing here then
    // deletes the controller.
    if (TpApplication* application = TpApplication::theOne())
        application->shutdownSignal().addCallback(
            new qoRTB::FunctionVoidMember<TpLayerPaneController>(this, &TpLayerPaneController::OnAppShutdown),
            m_shutdown);
}

TpLayerPaneController::~TpLayerPaneController()
{
    qoPersistentData::revokeResetHandler(this);
    // The pane may outlive its controller at shutdown.
    if (TpPane* pane = TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane))
        if (pane->controller() == this)
            pane->setController(nullptr);
}

// Creates the controller on first use. Callers that must not bring it to life, for instance late
// in shutdown, have existingInstance, which may return null.
TpLayerPaneController* TpLayerPaneController::instance()
{
    if (!sInstance)
        sInstance = new TpLayerPaneController();
    return sInstance;
}

TpLayerPaneController* TpLayerPaneController::existingInstance() { return sInstance; }

void TpLayerPaneController::OnAppShutdown()
{
    // The global pointer is cleared before the object goes, so existingInstance gives null from
    // here on. Nothing may touch a member after the delete.
    if (sInstance == this)
        sInstance = nullptr;
    delete this;
}

// A plain pointer with no ownership; the pane's destructor resets it with null if it is still the
// registered one.
void TpLayerPaneController::setLayerPane(TpLayerPaneView* pane) { m_pane = pane; }

// The common way for the pane's changes to reach the playback manager, which takes them as actions
// and not as direct calls into the engine.
void TpLayerPaneController::record(qoAction* action) { qoPlaybackManager::instance()->addAction(action, true); }

// A check for debug builds that disappears when NDEBUG is defined. Without a UI factory there is
// no GUI thread to compare with, and it passes.
void TpLayerPaneController::assertGuiThread()
{
#ifndef NDEBUG
    const qoUI::Factory* factory = qoUI::Factory::getInstance();
    assert(!factory || factory->onGuiThread());
#endif
}

// ---- command bracketing -----------------------------------------------------------

namespace {

// The layers of a stack, children counted; none for no stack.
int layerCountOf(int stack)
{
    // The sign is tested before the engine is asked, so the -1 that getForegroundLayerStack gives
    // without a flipbook counts as zero layers.
    return stack >= 0 && PaintCore.GetLayerStack(stack) ? PaintCore.GetLayerCount(stack, true) : 0;
}

// The tools that hold the layers they transform: started anew after a
// layer command.
constexpr int kTransformLayerTool = 4;
constexpr int kQuickTransformLayerTool = 32;
constexpr int kBrushTool = 0;

} // namespace

// Notes the tool in use and whether it must be started anew, then leaves the modes that stand in a
// command's way. The tool is read before exitProblemModes, so that what is remembered is the tool
// from before the command.
void TpLayerPaneController::beforeCommand()
{
    ToolsPort& tools = tpPort<ToolsPort>();
    m_rememberedTool = tools.currentTool();
    m_restartRemembered = m_rememberedTool == kTransformLayerTool || m_rememberedTool == kQuickTransformLayerTool ||
                          tools.isWarpActive();
    // Reset to true each time; a caller that does not want the tool back has to clear it after
    // this call, as rasterizeTextLayer does.
    m_restoreTool = true;
    tools.exitProblemModes(true);
}

// Restarts a remembered transform or warp tool by going through the brush: for tool 4, first 0 and
// then 4 is activated. For other tools nothing is switched.
void TpLayerPaneController::afterCommand()
{
    if (m_rememberedTool >= 0 && m_restartRemembered) {
        ToolsPort& tools = tpPort<ToolsPort>();
        tools.activateTool(kBrushTool);
        if (m_restoreTool)
            tools.activateTool(m_rememberedTool);
    }
    // Forgetting the tool makes a second call harmless, so refreshAfterRequest can call this even
    // when no command was bracketed.
    m_rememberedTool = -1;
    m_restartRemembered = false;
}

namespace {

bool runCommand(TpCommandID command)
{
    TpApplication* application = TpApplication::theOne();
    TpCommandManager* commands = application ? application->commandManager() : nullptr;
    return commands && commands->onCommand(command);
}

} // namespace

void TpLayerPaneController::clearLayer() { record(new TpClearAction); }

void TpLayerPaneController::addImage()
{
    // An active quick transform is given up for the brush before the image comes in, and unlike
    // with afterCommand it is not started again.
    ToolsPort& tools = tpPort<ToolsPort>();
    if (tools.currentTool() == kQuickTransformLayerTool)
        tools.activateTool(kBrushTool);
    runCommand(kCmdAddImage);
    updateLayerPane(false);
}

void TpLayerPaneController::rasterizeTextLayer()
{
    beforeCommand();
    // A transform or warp tool in use is therefore left for the brush and not brought back once
    // the text has been rasterized.
    m_restoreTool = false;
    runCommand(TpCommandID(kRasterizeTextLayer));
    afterCommand();
}

// ---- refreshes ----------------------------------------------------------------

void TpLayerPaneController::setUpdatesBlocked(bool block, bool refresh)
{
    // Blocks nest: after two blocks and one release the count is 1 and updates stay off. The floor
    // of 0 means that a surplus release does not cancel a later block.
    m_blockCount = std::max(0, m_blockCount + (block ? 1 : -1));
    if (m_blockCount == 0 && refresh && m_pane)
        m_pane->updateAllLayout(false);
}

// Tells the pane whether to skip an unforced update, but is more than a query: a hidden pane has
// its rows refreshed here, without a new window size, before the answer is true.
bool TpLayerPaneController::ignoreUpdate()
{
    if (m_pane && !m_pane->isVisible()) {
        m_pane->refreshLayersLayout();
        return true;
    }
    return m_blockCount > 0;
}

// With force the pane does not consult ignoreUpdate, so the update goes through even while updates
// are blocked. A busy layer stack or an unbuilt pane still stops it.
void TpLayerPaneController::updateLayerPane(bool force)
{
    if (m_pane)
        m_pane->updateAllLayout(force);
}

// The rows are laid out first, then the remembered tool is restarted, and the pane is repainted
// last so that it shows the state after both.
void TpLayerPaneController::refreshAfterRequest()
{
    if (m_pane)
        m_pane->updateAllLayout(false);
    afterCommand();
    if (m_pane)
        m_pane->refresh();
}

void TpLayerPaneController::updateThumbnail()
{
    // The engine's image notice may come on another thread; the pane lives
    // on the GUI thread.
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    // Off the GUI thread the call posts itself and returns; when it runs again there, this test
    // fails and the pane is reached directly. Without a factory it goes straight to the pane.
    if (factory && !factory->onGuiThread()) {
        factory->postToGuiThread([this] { updateThumbnail(); });
        return;
    }
    if (m_pane)
        m_pane->updateThumbnail();
}

void TpLayerPaneController::updateBackgroundLayer()
{
    if (m_pane)
        m_pane->updateBackgroundLayer();
}

// The layer passed in is not needed, as the pane asks the engine for the current layer of the
// shown stack.
void TpLayerPaneController::onActiveLayerChanged(int)
{
    if (m_pane)
        m_pane->updateActiveLayer();
}

// The shown stack follows the signal only in animation mode and for a valid stack; in a plain
// document getLayerStack ignores m_shownStack anyway.
void TpLayerPaneController::onActiveLayerChanged(int stack, int)
{
    if (m_animation && stack >= 0)
        m_shownStack = stack;
    if (m_pane)
        m_pane->updateActiveLayer();
}

bool TpLayerPaneController::onSelectMultiLayer(int index) { return m_pane && m_pane->onSelectMultiLayer(index); }

// The end of the route that starts at toggleSelected: that records an action, whose performAction
// comes back here and on to the pane. The answer is false without a pane.
bool TpLayerPaneController::onToggleSelected(int index, int stack)
{
    return m_pane && m_pane->onToggleSelected(index, stack);
}

// ---- documents and frames ---------------------------------------------------------

void TpLayerPaneController::onDocCreated(TpDevuroDocument* document)
{
    // Drops the connections to the previous flipbook before new ones are made, so its signals no
    // longer move the shown stack.
    m_flipbook.reset();
    auto* flipbook = dynamic_cast<TpAnimDocument*>(document);
    // Compared before m_animation is overwritten below; both the marking menus and the pane's
    // mode-dependent parts need the change, not just the new state.
    const bool modeChanged = m_animation != (flipbook != nullptr);
    if (modeChanged)
        forgetMMs();
    m_animation = flipbook != nullptr;
    m_shownStack = document ? document->GetLayerStackHandle() : PaintCore.GetCurrentLayerStack();
    if (flipbook) {
        using Self = TpLayerPaneController;
        // Each flipbook gets a signal client of its own, apart from the one for document signals,
        // so its connections can be dropped while those stay.
        m_flipbook = std::make_unique<qoRTB::SignalClient>();
        flipbook->activeFrameChanged.addCallback(
            new qoRTB::FunctionArgMember<unsigned, Self>(this, &Self::onActiveFrameChanged), *m_flipbook);
        flipbook->currentLayerChanged.addCallback(
            new qoRTB::Function2ArgsMember<int, int, Self>(this, &Self::onCurrentLayerChanged), *m_flipbook);
        flipbook->frameContentChanged.addCallback(
            new qoRTB::Function2ArgsMember<unsigned, qo::vector<unsigned>, Self>(this, &Self::onFrameContentChanged),
            *m_flipbook);
        flipbook->playingStopped.addCallback(new qoRTB::FunctionArgMember<bool, Self>(this, &Self::onStopPlaying),
                                             *m_flipbook);
    }
    // Stored handles and starting opacities belong to the former document's layers and would mean
    // nothing in the new one.
    m_clearSelection = true;
    m_storedSelection.clear();
    m_startOpacities.clear();
    m_opacityDrag = false;
    // The counters go back to 1 before the layers are named, so a new document's first layer can
    // become Layer1 again.
    resetLayerCounter();
    nameDefaultNamedLayers();
    if (m_pane) {
        if (modeChanged)
            m_pane->onModeChangedUpdateUI(false);
        m_pane->disableOperationInAnimMode(m_animation);
    }
    // Forced, since the pane has to show the new document's rows even if updates are blocked at
    // the moment.
    updateLayerPane(true);
}

void TpLayerPaneController::onDocClosed(TpDevuroDocument* document)
{
    // The next document starts its names anew.
    resetLayerCounter();
    // Animation mode ends only when the document being closed is the current one; closing another
    // leaves the flipbook connections and the mode as they are.
    if (document && document == TpDocumentManager::theOne()->currentDevuroDocument()) {
        m_flipbook.reset();
        if (m_animation)
            forgetMMs();
        m_animation = false;
    }
    if (m_pane)
        m_pane->clearLayerItems();
}

// Common end of the flipbook signals. m_shownStack must be set before the call, as the forced
// update reads the rows from it. An opacity drag does not carry over to another stack.
void TpLayerPaneController::followShownStack()
{
    m_opacityDrag = false;
    updateLayerPane(true);
}

void TpLayerPaneController::onActiveFrameChanged(unsigned frame)
{
    auto* flipbook = dynamic_cast<TpAnimDocument*>(TpDocumentManager::theOne()->currentDevuroDocument());
    if (!flipbook)
        return;
    // While playing, only the frame count changes for the pane.
    if (flipbook->isPlaying()) {
        // The shown stack stays put during playback, which spares the pane a full layout per
        // frame; onStopPlaying catches up with the frame that is active at the end.
        if (m_pane)
            m_pane->updateForeGroundLayerNum();
        return;
    }
    m_shownStack = flipbook->GetFrameLayerStackHandle(frame);
    followShownStack();
}

void TpLayerPaneController::onFrameContentChanged(unsigned frame, qo::vector<unsigned>)
{
    onActiveFrameChanged(frame);
}

// Takes the frame from the document, as the signal brings only a flag, and moves the pane to that
// frame's stack, which was not followed during playback.
void TpLayerPaneController::onStopPlaying(bool)
{
    auto* flipbook = dynamic_cast<TpAnimDocument*>(TpDocumentManager::theOne()->currentDevuroDocument());
    if (!flipbook)
        return;
    m_shownStack = flipbook->GetFrameLayerStackHandle(flipbook->getActiveFrame());
    followShownStack();
}

void TpLayerPaneController::onCurrentLayerChanged(int stack, int)
{
    m_shownStack = stack;
    followShownStack();
}

// In animation mode the remembered stack is used only while the engine still knows it; a deleted
// frame's stack gives way to the current one.
int TpLayerPaneController::getLayerStack() const
{
    // A plain document has one stack, the current one.
    return m_animation && PaintCore.GetLayerStack(m_shownStack) ? m_shownStack : PaintCore.GetCurrentLayerStack();
}

int TpLayerPaneController::getCurrentLayerStack() const { return PaintCore.GetCurrentLayerStack(); }

// Answers -1 when the current document is not a flipbook, a value that layerCountOf turns into 0.
int TpLayerPaneController::getForegroundLayerStack() const
{
    const TpAnimDocument* flipbook = TpDocumentManager::theOne()->currentAnimDocument();
    return flipbook ? flipbook->GetForegroundLayerStackHandle() : -1;
}

int TpLayerPaneController::getForegroundLayerNum() const { return layerCountOf(getForegroundLayerStack()); }

int TpLayerPaneController::getBackgroundLayerNum() const { return layerCountOf(getBackgroundLayerStack()); }

// ---- selection --------------------------------------------------------------

qo::vector<int> TpLayerPaneController::getMultiSelectedLayer()
{
    // The pane's selection counts only while the stack has no temporary layer. With one, or
    // without a pane, the answer is the current layer alone, or nothing if there is no current
    // layer.
    const int stack = shownStack();
    if (m_pane && PaintCore.GetTempLayerIndex(stack) <= 0)
        return m_pane->getMultiSelectedLayer();
    const int current = PaintCore.GetCurrentLayer(stack);
    return current > 0 ? qo::vector<int>{current} : qo::vector<int>{};
}

// The top layer is the one with the highest index: for a selection of 2, 5 and 3 the answer is 5,
// and for an empty one -1.
int TpLayerPaneController::getTopSelectedLayer()
{
    const qo::vector<int> selected = getMultiSelectedLayer();
    return selected.empty() ? -1 : *std::max_element(selected.begin(), selected.end());
}

bool TpLayerPaneController::isMultiLayerSelected() { return m_pane && m_pane->isMultiLayerSelected(); }

// Remembers the selection as handles, since an index names another layer as soon as the order
// changes. isSelectedIndex turns an index into a handle at the time of asking and looks it up in
// this list.
void TpLayerPaneController::storeSelectedLayerHandle()
{
    const int stack = shownStack();
    m_storedSelection.clear();
    for (int layer : getMultiSelectedLayer())
        m_storedSelection.push_back(PaintCore.GetLayerHandle(layer, stack, true));
}

bool TpLayerPaneController::isSelectedIndex(int layer) const
{
    void* handle = PaintCore.GetLayerHandle(layer, shownStack(), true);
    return std::find(m_storedSelection.begin(), m_storedSelection.end(), handle) != m_storedSelection.end();
}

bool TpLayerPaneController::isTextSelected()
{
    const int stack = shownStack();
    const qo::vector<int> selected = getMultiSelectedLayer();
    return std::any_of(selected.begin(), selected.end(), [stack](int l) { return PaintCore.isTextLayer(l, stack); });
}

// Records the request instead of carrying it out; the action's performAction comes back through
// onSelectMultiLayer.
void TpLayerPaneController::selectMultiLayer(int layer) { record(new TpSelectLayerAction(layer)); }

void TpLayerPaneController::toggleSelected(int layer, int stack) { record(new TpToggleSelectLayerAction(layer, stack)); }

// ---- current layer -------------------------------------------------------------

void TpLayerPaneController::changeDisplayedCurrentLayer(int layer)
{
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    // Choosing the layer that is already current leaves no action in the recording.
    if (stack < 0 || layer == current)
        return;
    const qoBusyCursor busy;
    // The action takes the new stack and layer first and then the old pair. Here both stacks are
    // the same.
    record(new TpChangeLayerAction(true, stack, layer, stack, current));
}

// Can change the stack along with the layer, so the old pair is read from the engine's current
// stack and not from the shown one.
void TpLayerPaneController::changeDisplayedCurrentAnimLayer(int stack, int layer)
{
    const int currentStack = PaintCore.GetCurrentLayerStack();
    const int current = PaintCore.GetCurrentLayer(currentStack);
    if (stack == currentStack && layer == current)
        return;
    const qoBusyCursor busy;
    record(new TpChangeLayerAction(true, stack, layer, currentStack, current));
}

// The count includes the children of groups, so stepping up also visits layers inside them. With
// five layers, 4 goes to 5 and 5 stays.
void TpLayerPaneController::selectUpperLayer()
{
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    if (current >= 1 && current < PaintCore.GetLayerCount(stack, true))
        changeDisplayedCurrentLayer(current + 1);
}

void TpLayerPaneController::selectLowerLayer()
{
    // Layer 1 is the lowest, so nothing happens there, nor for a value of 0 or less.
    const int current = PaintCore.GetCurrentLayer(shownStack());
    if (current > 1)
        changeDisplayedCurrentLayer(current - 1);
}

// ---- the background row -----------------------------------------------------------

namespace {

TpDevuroDocument* currentDocument() { return TpDocumentManager::theOne()->currentDevuroDocument(); }

} // namespace

// Without a document the background colour counts as on.
bool TpLayerPaneController::isBackgroundColorOn() const
{
    TpDevuroDocument* document = currentDocument();
    return !document || document->IsBackgroundColorOn();
}

PaintColor TpLayerPaneController::getBackgroundColor() const
{
    TpDevuroDocument* document = currentDocument();
    return document ? document->GetBackgroundColor() : PaintColor();
}

void TpLayerPaneController::setBackgroundColor(const PaintColor& colour)
{
    TpDevuroDocument* document = currentDocument();
    if (!document)
        return;
    // The action keeps the colours packed as bytes in the engine's pixel
    // order, which swaps red and blue where the engine does.
    const bool on = document->IsBackgroundColorOn();
    record(new TpChangeBackgroundAction(colour, on, document->GetBackgroundColor(), on));
}

// The same action as for a new colour, but with the colour repeated as old and new so that only
// the switch differs.
void TpLayerPaneController::setBackgroundColorOn(bool on)
{
    TpDevuroDocument* document = currentDocument();
    if (!document)
        return;
    const PaintColor colour = document->GetBackgroundColor();
    record(new TpChangeBackgroundAction(colour, on, colour, document->IsBackgroundColorOn()));
}

// ---- opacity drag ----------------------------------------------------------------

bool TpLayerPaneController::startChangeTransparency(const qo::vector<int>& layers)
{
    const int stack = shownStack();
    const int current = PaintCore.GetCurrentLayer(stack);
    // A drag is refused when the current layer is locked or inactive; the state of an earlier drag
    // is then left untouched.
    if (PaintCore.isLayerLocked(current, stack) || !PaintCore.isLayerActive(current, stack, nullptr))
        return false;
    m_opacityDrag = true;
    // One opacity per layer, in the order of the list passed in; the commit hands them to the
    // action as the values from before the drag.
    m_startOpacities.clear();
    for (int layer : layers)
        m_startOpacities.push_back(PaintCore.GetLayerOpacity(layer, stack));
    return true;
}

// Serves both halves of a drag. Without commit the opacity is written straight into the engine and
// the document marked as changed, with nothing recorded; with commit a single action is recorded
// for the whole drag.
void TpLayerPaneController::doChangeTransparency(float opacity, bool commit)
{
    // NaN needs its own case because std::clamp would let it through, as every comparison with NaN
    // is false.
    opacity = std::isnan(opacity) ? 1.0f : std::clamp(opacity, 0.0f, 1.0f);
    qo::vector<int> selected = getMultiSelectedLayer();
    if (!commit) {
        for (int layer : selected)
            PaintCore.SetLayerOpacity(opacity, layer, -2);
        if (TpDevuroDocument* document = currentDocument())
            document->setDirty(true);
        return;
    }
    // Without starting values there is no earlier state to record, so a commit that follows no
    // successful start does nothing.
    if (!m_startOpacities.empty())
        record(new TpLayerTransparencyAction(opacity, m_startOpacities, selected));
}

// Lowers the flag only; the starting opacities stay until the next drag or document replaces them.
void TpLayerPaneController::stopChangeTransparency() { m_opacityDrag = false; }

qoString::IString TpLayerPaneController::layerOpacityText() const
{
    const int stack = shownStack();
    const float opacity = PaintCore.GetLayerOpacity(PaintCore.GetCurrentLayer(stack), stack);
    // Rounded to the nearest percent, so 0.496 reads as 50%. A negative opacity is shown as 0%.
    const long percent = std::lround(std::max(0.0f, opacity) * 100.0f);
    return qoString::IString((L"Opacity: " + std::to_wstring(percent) + L"%").c_str());
}

// ---- names -----------------------------------------------------------------------

qoString::IString TpLayerPaneController::getNewUniqueName(bool layer)
{
    // A reference, so that the count goes on from one call to the next. Layers and groups are
    // numbered separately.
    int& counter = layer ? m_layerCounter : m_groupCounter;
    const wchar_t* base = layer ? L"Layer" : L"Group";
    for (;;) {
        // The counter moves on even for a name in use: at 3, with Layer3 taken, the result is
        // Layer4 and the counter stands at 5.
        const qoString::IString name((std::wstring(base) + std::to_wstring(counter++)).c_str());
        if (!PaintCore.IsLayerNameUsed(name, shownStack()))
            return name;
    }
}

void TpLayerPaneController::resetLayerCounter() { m_layerCounter = m_groupCounter = 1; }

void TpLayerPaneController::nameNewLayer(int layer)
{
    const int stack = shownStack();
    if (stack < 0 || layer < 0)
        return;
    // Uses up a number of the layer counter, so the order in which layers are named decides their
    // numbers.
    PaintCore.SetLayerName(getNewUniqueName(true), layer, stack);
    createDefaultAuxImage(layer);
}

void TpLayerPaneController::nameDefaultNamedLayers()
{
    // The engine's default names count across documents; a layer that
    // still carries one was made with the document, not by the painter.
    const int stack = shownStack();
    if (stack < 0)
        return;
    const qoString::IString engineDefault(L"PaintLayer-");
    const int count = PaintCore.GetLayerCount(stack, true);
    for (int layer = 1; layer <= count; ++layer) {
        const qoString::IString name = PaintCore.GetLayerName(layer, stack);
        // The name must be longer than the prefix, which also keeps substr within bounds:
        // "PaintLayer-12" is renamed, while a bare "PaintLayer-" is not. Groups keep their names.
        if (name.length() > engineDefault.length() && name.substr(0, engineDefault.length()) == engineDefault &&
            !PaintCore.IsLayerGroup(PaintCore.GetLayerHandle(layer, stack, true), stack))
            nameNewLayer(layer);
    }
}
