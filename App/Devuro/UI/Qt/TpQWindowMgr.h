#pragma once

#include <array>
#include <functional>

#include <QPointer>

class QDialog;
class QWidget;
class TpQHUDText;
class TpQWindow;

// The owner of the Qt windows that float over the main window (the panels
// and the heads-up text) and of the Qt dialog that runs modally; it passes
// the application-wide events (minimising, shutdown, Escape) on to them.
// Each panel has its slot; the panel's own target registers the creator
// that makes its window on the first request.
class TpQWindowMgr
{
public:
    enum ESlot : int {
        kBrushPalette = 1,
        kBrushLibrary = 2,
        kColorEditor = 3,
        kTestWindow = 5,
        kBrushEditorDialog = 14,
        kSlotCount = 16
    };
    // Makes the slot's window hidden, with no parent.
    using Creator = std::function<TpQWindow*()>;

    static TpQWindowMgr* instance();

    TpQWindowMgr();
    TpQWindowMgr(const TpQWindowMgr&) = delete;
    TpQWindowMgr& operator=(const TpQWindowMgr&) = delete;
    // Touches no widget: at process exit the Qt application is gone, so the
    // windows are closed earlier, by closeAll in the program's shutdown.
    ~TpQWindowMgr();

    // False for a number outside the slots; a later registration replaces
    // an earlier one.
    bool registerCreator(int slot, Creator creator);
    // The slot's window, made on the first call; null without a creator.
    // The developer test panel's creator is the manager's own.
    TpQWindow* window(int slot);
    TpQWindow* brushPaletteQWindow() { return window(kBrushPalette); }
    TpQWindow* brushLibraryQWindow() { return window(kBrushLibrary); }
    TpQWindow* colorEditorWindow() { return window(kColorEditor); }
    TpQWindow* testQWindow() { return window(kTestWindow); }
    TpQWindow* brushEditorDialogQWindow() { return window(kBrushEditorDialog); }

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
    // Closes the panels shown once and the heads-up text, frees those of no
    // parent, and forgets them; once, at shutdown, while the Qt application
    // still exists.
    void closeAll();

private:
    std::array<QPointer<TpQWindow>, kSlotCount> m_windows;
    std::array<Creator, kSlotCount> m_creators;
    QPointer<QWidget> m_mainWindow;
    QPointer<TpQHUDText> m_hudText;
    QPointer<QDialog> m_modalDialog;
};
