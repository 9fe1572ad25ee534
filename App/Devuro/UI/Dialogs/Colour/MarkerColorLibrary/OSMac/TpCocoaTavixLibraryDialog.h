#pragma once

#include <QPointer>
#include <QWidget>

class TpCocoaTavixLibraryImageView;
class TpTavixLibraryController;

// The marker-colour library's floating window: a tool window with a close
// button only, holding the library's image view.  It fits itself to the
// library, keeps its place in the preferences, and hides while the main
// window is minimised.
class TpQMainWindowWait;

class TpCocoaTavixLibraryDialog : public QWidget
{
    Q_OBJECT
public:
    TpCocoaTavixLibraryDialog();
    ~TpCocoaTavixLibraryDialog() override;

    void setController(TpTavixLibraryController* controller);
    void initTavixImage();
    // Shows the window at once, or once the main window is up: shown
    // before, the window was never drawn.
    void showWindow();
    void hideWindow();
    // Shown, or waiting for the main window to show.
    bool isShown() const;
    void notifyTavixChanged(bool rebuild);
    // The window fitted to the library, its top-left corner kept.
    void notifyNeedsResize();
    void addToolTipRect(int x, int y, int width, int height, const QString& text);
    void removeAllToolTips();
    void getLeftTopCorner(int& x, int& y) const;
    // At its stored place when that is on a screen; else under the canvas's
    // top, at its right edge (left-handed: near its left edge).
    void positionDialog();
    void updateUI();
    int viewScale() const;
    // The main window whose minimising the library follows.
    void followMainWindow(QWidget* mainWindow);
    TpCocoaTavixLibraryImageView* imageView() const { return m_imageView; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TpCocoaTavixLibraryImageView* m_imageView; // a child
    TpQMainWindowWait* m_mainWindowWait;       // a child
    TpTavixLibraryController* m_controller = nullptr; // not owned
    QPointer<QWidget> m_mainWindow;
    bool m_wasVisible = false;
};
