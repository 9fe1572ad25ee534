/*
 * Answers the shell's questions about the current document and passes its window and menu requests
 * on. The document and the window controller are looked up again at each call, so the adapter
 * follows whatever is current and keeps only one View and its signal client in between. Requests
 * that need the main window's own controller go through mainWindowController and do nothing, or
 * answer false, without one. Auto-save questions go straight to the auto-save manager, which
 * initializeAutoSave connects to the signals it follows. registerDocumentAdapters puts the adapter
 * in the registry.
 */
#include "TpDocumentsAdapter.h"

#include "TpAnimDocument.h"
#include "TpApplication.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDevuroDocument.h"
#include "TpDevuroWindowController.h"
#include "TpDocumentsCaptureLink.h"
#include "TpDocumentManager.h"
#include "TpServiceRegistry.h"
#include "WindowControllerPort.h"
#include "qoRTBFunction.h"

// One document as the shell sees it.
class TpDocumentsAdapter::View : public DocumentsPort::Document
{
public:
    explicit View(TpDevuroDocument& document) : m_document(document) {}

    TpDevuroDocument& document() const { return m_document; }

    qoString::IString filePath() const override { return m_document.fileName(); }
    bool isMadeFromTirlo() const override { return m_document.isFromCapture(); }
    bool saveCopyTo(const qoString::IString& path, bool showProgress) override
    {
        return m_document.saveCopyTo(path, showProgress);
    }
    bool saveAs(const qoString::IString& path) override { return m_document.saveAs(path); }

    bool isDirty() const override { return m_document.isDirty(); }
    bool isFlipbook() const override { return flipbook() != nullptr; }
    bool isEmpty() const override { return m_document.isEmpty(); }
    bool undoAvailable() const override { return m_document.undoAvailable(); }
    bool doAvailable() const override { return m_document.doAvailable(); }
    bool pageUpIsPrevious() const override { return m_document.pageUpIsPrevious(); }
    int getFrameNumber() const override
    {
        // A canvas has no frames, so the frame count, the active frame and the rate are all 0 for
        // it.
        const TpAnimDocument* frames = flipbook();
        return frames ? int(frames->getFrameNumber()) : 0;
    }
    int getActiveFrame() const override
    {
        const TpAnimDocument* frames = flipbook();
        return frames ? int(frames->getActiveFrame()) : 0;
    }
    void getFrameSize(int& width, int& height) const override
    {
        const TpAnimDocument* frames = flipbook();
        // Both outputs are written in either case; for a canvas they take the values of a default
        // ilSize.
        const ilSize size = frames ? frames->getFrameSize() : ilSize();
        width = size.x;
        height = size.y;
    }
    int getFramePerSecond() const override
    {
        const TpAnimDocument* frames = flipbook();
        return frames ? int(frames->getFramePerSecond()) : 0;
    }

private:
    const TpAnimDocument* flipbook() const
    {
        // The document's own answer is asked first and the cast still checked, so a null here
        // means "not a flipbook" whichever of the two says so. The frame questions above all rest
        // on this null.
        return m_document.isAnimDocument() ? dynamic_cast<const TpAnimDocument*>(&m_document) : nullptr;
    }


    // Not owned. A view is good only while its document lives, so the shell should ask the port
    // again rather than keep the pointer over a change of document.
    TpDevuroDocument& m_document;
};

TpDocumentsAdapter::TpDocumentsAdapter() = default;
TpDocumentsAdapter::~TpDocumentsAdapter() = default;

DocumentsPort::Document* TpDocumentsAdapter::currentDevuroDocument()
{
    TpDevuroDocument* current = TpDocumentManager::theOne()->currentDevuroDocument();
    if (!current) {
        // Dropped here so that no view is left referring to a document that is no longer current.
        m_view.reset();
        return nullptr;
    }
    // Compared by address: the same document gives the same view, so a pointer got earlier stays
    // good while the document stays current. Another document destroys the old view. The view
    // copies nothing from its document, so a kept one never answers with old values.
    if (!m_view || &m_view->document() != current)
        m_view = std::make_unique<View>(*current);
    return m_view.get();
}

namespace {

// Null in two cases: no controller is current, or the current one is of another type, since the
// cast of either gives null. Callers need one test for both.
TpDevuroWindowController* mainWindowController()
{
    return dynamic_cast<TpDevuroWindowController*>(tpPort<WindowControllerPort>().current());
}

} // namespace

// Can be false while a controller is set: one of another type still gets setFocus, closeWindow and
// onWindowClose, which ask only for the base class.
bool TpDocumentsAdapter::hasWindowController() { return mainWindowController() != nullptr; }

void TpDocumentsAdapter::setFocus()
{
    // The base class declares this call, so any current controller will do and no cast is made.
    if (TpShellWindowController* controller = tpPort<WindowControllerPort>().current())
        controller->setFocus();
}

void TpDocumentsAdapter::closeWindow()
{
    if (TpShellWindowController* controller = tpPort<WindowControllerPort>().current())
        controller->closeWindow();
}

bool TpDocumentsAdapter::onWindowClose(bool quitting)
{
    TpShellWindowController* controller = tpPort<WindowControllerPort>().current();
    // With no controller to ask, the port's own answer stands, and that lets the window close.
    return controller ? controller->onWindowClose(quitting) : DocumentsPort::onWindowClose(quitting);
}

bool TpDocumentsAdapter::onDropFiles(const std::vector<qoString::IString>& paths)
{
    TpDevuroWindowController* controller = mainWindowController();
    return controller && controller->onDropFiles(paths);
}

void TpDocumentsAdapter::onAddImage()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onAddImage();
}

void TpDocumentsAdapter::onCanvasSize()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onCanvasSize();
}

void TpDocumentsAdapter::onImageSize()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onImageSize();
}

void TpDocumentsAdapter::onImageColorBC()
{
    // The three colour items share one controller call and differ only in this number: 0 here, 1
    // and 2 in the two methods below. They must keep to the numbering onImageColor uses.
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onImageColor(0);
}

void TpDocumentsAdapter::onImageColorHS()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onImageColor(1);
}

void TpDocumentsAdapter::onImageColorBalance()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onImageColor(2);
}

void TpDocumentsAdapter::onSaveRecording()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onSaveRecording();
}

void TpDocumentsAdapter::onLoadRecording()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->onLoadRecording();
}

void TpDocumentsAdapter::loadBrushPresets()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->loadBrushPresets();
}

void TpDocumentsAdapter::exportBrushPresets()
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->exportBrushPresets();
}

bool TpDocumentsAdapter::isFullScreen()
{
    TpDevuroWindowController* controller = mainWindowController();
    return controller && controller->isFullScreen();
}

bool TpDocumentsAdapter::isPresentationMode()
{
    TpDevuroWindowController* controller = mainWindowController();
    return controller && controller->isPresentationMode();
}

void TpDocumentsAdapter::setPresentationMode(bool on)
{
    if (TpDevuroWindowController* controller = mainWindowController())
        controller->setPresentationMode(on);
}

void TpDocumentsAdapter::initializeAutoSave(int interval)
{
    TpAutoSaveRestoreManager& autoSave = TpAutoSaveRestoreManager::theOne();
    autoSave.initialize(interval);
    // Without an application only the shutdown connection is left out; the documents are still
    // followed.
    if (TpApplication* application = TpApplication::theOne())
        application->shutdownSignal().addCallback(
            new qoRTB::FunctionVoidMember<TpAutoSaveRestoreManager>(&autoSave, &TpAutoSaveRestoreManager::OnAppShutdown),
            m_autoSaveClient);
    using Follower = qoRTB::FunctionArgMember<TpDevuroDocument*, TpAutoSaveRestoreManager>;
    // The source of document events is chosen once, at this call. A main window controller that
    // becomes current later is not connected, so it has to be in place before auto-save is
    // initialized.
    if (TpDevuroWindowController* window = mainWindowController()) {
        window->documentCreated.addCallback(new Follower(&autoSave, &TpAutoSaveRestoreManager::onDocumentCreated),
                                            m_autoSaveClient);
        window->documentClosed.addCallback(new Follower(&autoSave, &TpAutoSaveRestoreManager::onDocumentClosed),
                                           m_autoSaveClient);
        // Leaving here keeps to one source, so the manager's handlers are not also connected to
        // the document manager's signals.
        return;
    }
    // Without the main window's controller (tests of documents alone) the
    // document manager tells of documents shown and released.
    TpDocumentManager* documents = TpDocumentManager::theOne();
    documents->sigDocumentShown.addCallback(
        new qoRTB::FunctionArgMember<TpDevuroDocument*, TpAutoSaveRestoreManager>(
            &autoSave, &TpAutoSaveRestoreManager::onDocumentCreated),
        m_autoSaveClient);
    documents->sigDocumentReleased.addCallback(
        new qoRTB::FunctionArgMember<TpDevuroDocument*, TpAutoSaveRestoreManager>(
            &autoSave, &TpAutoSaveRestoreManager::onDocumentClosed),
        m_autoSaveClient);
}

bool TpDocumentsAdapter::hasRestorableContent(qoString::IString& name, int& kind)
{
    return TpAutoSaveRestoreManager::theOne().hasRestorableContent(name, kind);
}

bool TpDocumentsAdapter::autoRestore() { return TpAutoSaveRestoreManager::theOne().autoRestore(); }

void TpDocumentsAdapter::suspendAutoRestore() { TpAutoSaveRestoreManager::theOne().suspendAutoRestore(); }

DocumentsPort::CrashMark TpDocumentsAdapter::prepareCrashMark()
{
    // Made now: the handler must not build it.
    TpAutoSaveRestoreManager::theOne().prepareCrashMark();
    // Only the function's address is handed back; nothing is marked by this call.
    return &TpAutoSaveRestoreManager::markCrash;
}

void TpDocumentsAdapter::onAppIdle() { TpAutoSaveRestoreManager::theOne().onAppIdle(); }

bool TpDocumentsAdapter::keepUnsavedWork() { return TpAutoSaveRestoreManager::theOne().keepUnsavedWork(); }

void registerDocumentAdapters(TpServiceRegistry& registry)
{
    // The registry takes ownership of the adapter, and with it of the view the shell may be
    // holding.
    registry.install<DocumentsPort>(std::make_unique<TpDocumentsAdapter>());
    // Static because install is given a bare pointer, which has to stay good after this function
    // returns. Registering again, as the tests do, makes a new adapter but installs this same
    // link.
    static TpDocumentsCaptureLink sCapture;
    TpCaptureLink::install(&sCapture);
}
