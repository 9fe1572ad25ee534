#pragma once

#include <cstdint>

#include <QList>
#include <QPointer>
#include <QTimer>

#include "TpBrushManager.h"
#include "TpQScrollArea.h"
#include "TpQVerticalResizableWindow.h"
#include "qoIString.h"

class QVBoxLayout;
class TpQBrushGroup;
class TpQMainWindowWait;
class TpQBrushLibraryController;
class TpQBrushPreview;

// The brush library window: the preview strip of the current brush on top
// and below it a scrolling column of set panels, one per brush set in the
// library's order.  It follows the controller's orders, is the drop target
// of set drags, and after an import from outside scrolls to the top and
// flashes the first panel.
class TpBrushLibrary : public TpQVerticalResizableWindow
{
    Q_OBJECT
public:
    static constexpr int kScrollBarWidth = 19;
    static constexpr int kImportScrollStep = 40;
    static constexpr int kImportScrollInterval = 16;
    static constexpr int kMarkerHeight = 2;

    // The window manager makes the library for the controller on request.
    static void registerCreator(TpQBrushLibraryController& controller);

    explicit TpBrushLibrary(TpQBrushLibraryController& controller);
    ~TpBrushLibrary() override;

    // Shows the window at once, or once the main window is up: its default
    // place is taken from the main window's frame.
    void showWindow();
    void hideWindow();
    // Shown, or waiting for the main window to show.
    bool isShownOrWaiting() const;

    bool positionWindow() override;
    void defaultPosition();
    void defaultSize();
    // The window's size around panels of the default width.
    QSize defaultWindowSize() const;

    void loadAllGroups();
    void addBrushGroup(const BrushGroupInfo& info, int position);
    void createBrushGroup(uint64_t index);
    void deleteBrushGroup(uint64_t index);
    void refreshBrushGroup(uint64_t position);
    void moveBrushGroup(uint64_t from, uint64_t to);
    void changeBrush(unsigned int brushId, int flags);
    void updatePinStatus(uint64_t index);
    void brushReorder(unsigned int brushId, const qoString::IString& fromSet, const qoString::IString& toSet,
                      int position);
    void updatePreview();
    int currentSliderValue() const;
    void setCurrentSliderValue(int value);
    void startScrollAnimation();
    void refreshScrollWidgetSize();
    void resizeQWindow(int width, int height);

    // The set drag's target: the panel under the point and whether the set
    // lands before it; -1 without panels.
    int findDragHoverGroup(QPoint screenPos, bool& before) const;
    void setGroupDragHoverStatus(int index, bool show, bool before);

    const QList<TpQBrushGroup*>& groups() const { return m_groups; }
    TpQScrollArea* scrollArea() const { return m_scrollArea; }
    TpQBrushPreview* preview() const { return m_preview; }
    QWidget* dropMarker() const { return m_marker.data(); }
    QTimer& importScrollTimer() { return m_importTimer; }

public slots:
    void groupSelected(const qoString::IString& name);
    void groupNameChanged();
    void ItemSelected(unsigned int brushId);
    void ScrollMove(int dy);
    void isGroupVisible(bool& visible, QPoint screenPos);
    void onImportScroll();
    void groupDragMove(QPoint screenPos);
    void groupDragLeave();
    void groupDragDrop(QPoint screenPos);

protected:
    void init() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void InitItems();
    void renumber();
    int border() const { return frameBorderSize(); }

    TpQBrushLibraryController& m_controller;
    QVBoxLayout* m_mainLayout = nullptr;
    QPointer<TpQScrollArea> m_scrollArea;
    QList<TpQBrushGroup*> m_groups;
    QVBoxLayout* m_contentLayout = nullptr;
    QWidget* m_content = nullptr;
    TpQBrushPreview* m_preview = nullptr;
    QPointer<QWidget> m_marker;
    int m_hoverPanel = -1;
    bool m_hoverBefore = true;
    QTimer m_importTimer;
    TpQMainWindowWait* m_mainWindowWait; // a child
};
