/*
 * Default answers of the documents port and of its Document. They describe an application with no
 * document, no window controller and no auto-save, so that commands do nothing and most questions
 * answer false. A Document subclass must still supply its path, its origin and saveCopyTo()
 * itself.
 */
#include "DocumentsPort.h"

DocumentsPort::Document::~Document() = default;

bool DocumentsPort::Document::saveAs(const qoString::IString&) { return false; }
bool DocumentsPort::Document::isDirty() const { return false; }
bool DocumentsPort::Document::isFlipbook() const { return false; }
// True, unlike the other flags nearby: a document that does not say otherwise has no layer image
// to work on.
bool DocumentsPort::Document::isEmpty() const { return true; }
bool DocumentsPort::Document::undoAvailable() const { return false; }
bool DocumentsPort::Document::doAvailable() const { return false; }
bool DocumentsPort::Document::pageUpIsPrevious() const { return true; }
int DocumentsPort::Document::getFrameNumber() const { return 0; }
int DocumentsPort::Document::getActiveFrame() const { return 0; }

// Writes both values, so callers need not set them beforehand.
void DocumentsPort::Document::getFrameSize(int& width, int& height) const
{
    width = 0;
    height = 0;
}

int DocumentsPort::Document::getFramePerSecond() const { return 0; }

// Callers must check for null before they use the document.
DocumentsPort::Document* DocumentsPort::currentDevuroDocument() { return nullptr; }
bool DocumentsPort::hasWindowController() { return false; }
void DocumentsPort::setFocus() {}
void DocumentsPort::closeWindow() {}
// True, since false would mean a refusal and keep the window from closing.
bool DocumentsPort::onWindowClose(bool) { return true; }
void DocumentsPort::onAddImage() {}
void DocumentsPort::onImageSize() {}
void DocumentsPort::onCanvasSize() {}
void DocumentsPort::onImageColorBC() {}
void DocumentsPort::onImageColorHS() {}
void DocumentsPort::onImageColorBalance() {}
void DocumentsPort::loadBrushPresets() {}
void DocumentsPort::exportBrushPresets() {}
void DocumentsPort::onSaveRecording() {}
void DocumentsPort::onLoadRecording() {}
bool DocumentsPort::onDropFiles(const std::vector<qoString::IString>&) { return false; }
bool DocumentsPort::isFullScreen() { return false; }
bool DocumentsPort::isPresentationMode() { return false; }
void DocumentsPort::setPresentationMode(bool) {}
void DocumentsPort::initializeAutoSave(int) {}
// Name and kind are left as they were; they mean something only after true.
bool DocumentsPort::hasRestorableContent(qoString::IString&, int&) { return false; }
bool DocumentsPort::autoRestore() { return false; }
void DocumentsPort::suspendAutoRestore() {}
// Null means there is nothing to call, so the crash clean-up has to test the pointer first.
DocumentsPort::CrashMark DocumentsPort::prepareCrashMark() { return nullptr; }
bool DocumentsPort::keepUnsavedWork() { return false; }
void DocumentsPort::onAppIdle() {}
