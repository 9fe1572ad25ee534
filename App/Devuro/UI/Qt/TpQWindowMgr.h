#pragma once

#include <QPointer>

class QDialog;
class QWidget;
class TpQHUDText;

// The owner of the Qt windows that float over the main window (for now the
// heads-up text) and of the Qt dialog that runs modally; it passes the
// application-wide events (minimising, shutdown, Escape) on to them.
class TpQWindowMgr
{
public:
    static TpQWindowMgr* instance();

    TpQWindowMgr();
    TpQWindowMgr(const TpQWindowMgr&) = delete;
    TpQWindowMgr& operator=(const TpQWindowMgr&) = delete;
    // Touches no widget: at process exit the Qt application is gone, so the
    // windows are closed earlier, by closeAll in the program's shutdown.
    ~TpQWindowMgr();

    // Made on the first call, over the window given, or else the pane
    // toolkit's main window.
    TpQHUDText* hudTextWidget();
    void setMainWindow(QWidget* mainWindow);

    bool hasModalDialog() const { return !m_modalDialog.isNull(); }
    // The dialog's exec(), with the dialog known as the modal one meanwhile.
    int showModalDialog(QDialog* dialog);
    // Escape while the modal dialog edits a hotkey in place: the edit is
    // cancelled and the answer true; otherwise false.
    bool handleInPlaceEditForEscape();

    void onMainWindowMinimized(bool minimized);
    // Closes the heads-up text and forgets it; once, at shutdown.
    void closeAll();

private:
    QPointer<QWidget> m_mainWindow;
    QPointer<TpQHUDText> m_hudText;
    QPointer<QDialog> m_modalDialog;
};
