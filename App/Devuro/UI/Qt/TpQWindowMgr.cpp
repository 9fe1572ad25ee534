/*
 * Keeps the floating windows in a table indexed by slot, fills a slot from its creator when first
 * asked, and passes application-wide events to the windows that exist. The windows are held
 * through QPointer, so one destroyed elsewhere reads as null and is made again on the next
 * request. Shutdown has to go through closeAll, since the destructor frees no window.
 */
#include "TpQWindowMgr.h"

#include <QDialog>

#include "TpQHUDText.h"
#include "TpQHotkeyEditing.h"
#include "TpQWindow.h"
#include "TpTestQWindow.h"
#include "qoUICocoaFakeMainWindow.h"

TpQWindowMgr* TpQWindowMgr::instance()
{
    static TpQWindowMgr manager;
    return &manager;
}

TpQWindowMgr::TpQWindowMgr()
{
    // The developer panel is this target's own.
    m_creators[kTestWindow] = [] { return new TpTestQWindow(); };
}

TpQWindowMgr::~TpQWindowMgr() = default;

void TpQWindowMgr::setMainWindow(QWidget* mainWindow)
{
    m_mainWindow = mainWindow;
}

bool TpQWindowMgr::registerCreator(int slot, Creator creator)
{
    if (slot < 0 || slot >= kSlotCount)
        return false;
    // A window already made stays in its slot; the new creator is used only when the slot is empty
    // again.
    m_creators[slot] = std::move(creator);
    return true;
}

TpQWindow* TpQWindowMgr::window(int slot)
{
    if (slot < 0 || slot >= kSlotCount)
        return nullptr;
    if (!m_windows[slot] && m_creators[slot])
        m_windows[slot] = m_creators[slot]();
    return m_windows[slot];
}

TpQHUDText* TpQWindowMgr::hudTextWidget()
{
    if (!m_hudText) {
        QWidget* host = m_mainWindow;
        if (!host) {
            qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance();
            host = main ? main->mainWindow() : nullptr;
        }
        // Owned by its main window, or by nobody until closeAll without one.
        m_hudText = new TpQHUDText(host);
    }
    return m_hudText;
}

int TpQWindowMgr::showModalDialog(QDialog* dialog)
{
    m_modalDialog = dialog;
    const int result = dialog->exec();
    m_modalDialog = nullptr;
    return result;
}

bool TpQWindowMgr::handleInPlaceEditForEscape()
{
    // Without a modal dialog the cast is of null and gives null, so that case takes the same exit
    // as a dialog of another type.
    auto* editing = dynamic_cast<TpQHotkeyEditing*>(m_modalDialog.data());
    if (!editing || !editing->isEditingHotkey())
        return false;
    editing->cancelHotkeyEdit();
    return true;
}

void TpQWindowMgr::onMainWindowMinimized(bool minimized)
{
    for (const QPointer<TpQWindow>& window : m_windows)
        if (window)
            window->onMainWindowMinimized(minimized);
    if (m_hudText)
        m_hudText->onMainWindowMinimized(minimized);
}

void TpQWindowMgr::closeAll()
{
    // The QPointer is tested again after close(), since closing can run code that destroys the
    // window.
    for (QPointer<TpQWindow>& window : m_windows) {
        // Never shown, a window has nothing to close.
        if (window && window->realized())
            window->close();
        // A window of no parent is the manager's to free: nothing else would.
        if (window && !window->parent())
            delete window.data();
        // The creator stays registered, so a later request for this slot would make a new window.
        window = nullptr;
    }
    if (!m_hudText)
        return;
    m_hudText->close();
    if (!m_hudText->parent())
        delete m_hudText;
    m_hudText = nullptr;
}
