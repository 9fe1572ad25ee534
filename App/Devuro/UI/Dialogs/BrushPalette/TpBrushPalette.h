#pragma once

#include <QPointer>
#include <QRect>

#include "TpQVerticalResizableWindow.h"
#include "qoRTBSignal.h"

class QVBoxLayout;
class TpBrushPaletteWindowController;
class TpQIconButton;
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

protected:
    void init() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitItems();
    TpQIconButton* titleButton(const wchar_t* image, const wchar_t* tip);
    int listHeight(int windowHeight) const;
    void stopAwaitingMainWindow();

    TpBrushPaletteWindowController& m_controller;
    qoRTB::SignalClient m_commandClient;
    QVBoxLayout* m_mainLayout = nullptr;
    QWidget* m_titleRow = nullptr;
    TpQScrollArea* m_scrollArea = nullptr;
    TpQPaletteBrushGroup* m_group = nullptr;
    TpQIconButton* m_propertyButton = nullptr;
    TpQIconButton* m_libraryButton = nullptr;
    bool m_awaitingMainWindow = false;
};
