#pragma once

#include <QPointer>
#include <QRect>

#include "TpQVerticalResizableWindow.h"
#include "qoRTBSignal.h"

class QVBoxLayout;
class TpBrushPaletteWindowController;
class TpQIconButton;
class TpQMainWindowWait;
class TpQPaletteBrushGroup;
class TpQScrollArea;

// The brush palette: a narrow floating window, docked beside the main window
// by default, that shows the quick brush set two buttons wide under a title
// row with buttons for the brush properties and the brush library.  A
// click on a brush selects it through the controller; a vertical drag
// scrolls by whole rows.
class TpBrushPalette : public TpQVerticalResizableWindow
{
    Q_OBJECT
public:
    static constexpr int kColumns = 2;
    static constexpr int kCell = 40;
    static constexpr int kTitleRowHeight = 40;

    // Makes the controller's window on the window manager's first request.
    static void registerCreator(TpBrushPaletteWindowController& controller);

    explicit TpBrushPalette(TpBrushPaletteWindowController& controller);
    ~TpBrushPalette() override;

    // The window's default height for that many quick brushes: five, eight
    // or twelve rows shown under the title row, half a row more when the
    // rows do not all fit; chrome is the title bar, resize bar and borders.
    static int defaultHeightFor(int brushCount, int chrome);
    int chromeHeight() const;
    int defaultHeight() const;
    void defaultSize();
    void defaultPosition();
    bool positionWindow() override;
    int getDefaultDockPos() const override;

    // Shows the window, or, while the main window is not up yet, once it
    // is: the default place is taken from the main window's.
    void showWindow();
    void hideWindow();
    // Shown, or to be shown once the main window is up.
    bool isShownOrWaiting() const;

    // Whether the frame is the user's: stored at the start, or moved or
    // resized by the user since.  A frame the window took by itself is not
    // stored, so that the next start places the window by the main window
    // again.
    bool isUserPlaced() const { return m_userPlaced; }
    void setUserPlaced() { m_userPlaced = true; }

    // Marks the brush's button (the grid's flag rules).
    void changeBrush(unsigned int id, int flags);
    // Builds the content again from the quick brush set, keeping the scroll.
    void refreshLayout();
    void onFeatureChangedUpdateUI() { refreshLayout(); }
    void updateButtonTooltip(int command);

    TpQPaletteBrushGroup* group() const { return m_group; }
    TpQScrollArea* scrollArea() const { return m_scrollArea; }
    TpQIconButton* propertyButton() const { return m_propertyButton; }
    TpQIconButton* libraryButton() const { return m_libraryButton; }

public slots:
    void ItemSelected(unsigned int id);
    void ScrollMove(int dy);
    // Leaves the list scrolled by whole rows: to the nearer multiple of 40.
    void ScrollEnd();
    void BrushPropertyButtonClicked();
    void BrushLibraryButtonClicked();
    void isPaletteVisible(bool& ret, QPoint screenPos);
    void isPaletteVisibleForReorder(bool& ret, QPoint screenPos);
    void contentWidgetRect(QRect& rect);
    void scrollValueChanged(int value);

protected slots:
    bool moveGripEventFilter(QObject* grip, QEvent* event) override;
    bool resizeGripEventFilter(QObject* grip, QEvent* event) override;

protected:
    void init() override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitItems();
    TpQIconButton* titleButton(const wchar_t* image, const wchar_t* tip);
    int listHeight(int windowHeight) const;

    TpBrushPaletteWindowController& m_controller;
    TpQMainWindowWait* m_mainWindowWait; // a child
    qoRTB::SignalClient m_commandClient;
    QVBoxLayout* m_mainLayout = nullptr;
    QWidget* m_titleRow = nullptr;
    TpQScrollArea* m_scrollArea = nullptr;
    TpQPaletteBrushGroup* m_group = nullptr;
    TpQIconButton* m_propertyButton = nullptr;
    TpQIconButton* m_libraryButton = nullptr;
    bool m_userPlaced = false;
};
