#pragma once

#include <cstdint>

#include <QTimer>

#include "TpBrushManager.h"
#include "TpQGroupBase.h"
#include "qoIString.h"

class QHBoxLayout;
class TpQBrushMMButton;
class TpQBrushNameEdit;
class TpQGroupMoveButton;

// One brush set in the library: its name in an editable field, its brushes
// as a grid of 40 by 40 buttons in as many columns as the width takes, and,
// while selected, the marking-menu and move buttons at its right edge.  The
// panel is known by the set's own name and keeps its position in the
// library's order.
class TpQBrushGroup : public TpQGroupBase
{
    Q_OBJECT
public:
    static constexpr int kIconSize = TpQGroupBase::kIconSize;
    static constexpr int kColumnGap = 6;
    static constexpr int kBorderStep = 15;
    static constexpr int kBorderInterval = 16;

    static int minGroupWidth() { return 5 * kIconSize + 71; }
    static int maxGroupWidth() { return 18 * kIconSize + 149; }
    static int minGroupHeight() { return kIconSize + 44; }
    static int defaultGroupWidth() { return 7 * kIconSize + 83; }
    static int defaultGroupHeight() { return 7 * kIconSize + 44; }
    // The columns of buttons a panel of that width shows.
    static int columnsFor(int width);

    explicit TpQBrushGroup(QWidget* parent = nullptr);
    // The name field's focus-out, which comes as the window goes, no longer
    // reaches the panel.
    ~TpQBrushGroup() override;

    void Init(const BrushGroupInfo& info);
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setPined(bool pinned);
    void RefreshItems(int width, bool force);
    void RefreshItemsLayout(int width, bool force);
    void refreshBrush() override;
    void refreshBrushLayout() override;
    void refreshAllBrushes();
    void startBorderAnim();
    int borderAlpha() const { return m_borderAlpha; }
    QTimer& borderTimer() { return m_borderTimer; }
    int laidOutColumns() const { return m_laidOutColumns; }

    uint64_t setIndex() const { return m_setIndex; }
    void setSetIndex(uint64_t index) { m_setIndex = index; }
    TpQBrushNameEdit* nameEdit() const { return m_nameEdit; }
    TpQBrushMMButton* markingMenuButton() const { return m_mmButton; }
    TpQGroupMoveButton* moveButton() const { return m_moveButton; }

    // The widget that covers a panel while it is dragged, shared by all;
    // made as the owner's child when there is none.
    static QWidget* OverlayWidget(QWidget* owner);

signals:
    void GroupSelected(const qoString::IString& name);
    void groupNameChanged();
    void groupScrollMove(int dy);
    void itemSelected(unsigned int brushId);
    void itemScrollMove(int dy);

public slots:
    void onBorderAnimation();
    void passGroupToMoveButton(QWidget*& panel);
    void DragBegin();
    void DragEnd();
    void MarkingMenuPressed();
    void GroupNameClicked();
    void NonGroupNameClicked();
    void editGroupName();
    void editGroupNameDone();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void InitItems(const BrushGroupInfo& info);
    static void restyle(QWidget* widget, const char* property, bool value);

    QHBoxLayout* m_outer = nullptr;
    TpQBrushNameEdit* m_nameEdit = nullptr;
    TpQBrushMMButton* m_mmButton = nullptr;
    TpQGroupMoveButton* m_moveButton = nullptr;
    QWidget* m_buttons = nullptr;
    int m_laidOutColumns = 0;
    uint64_t m_setIndex = TpBrushManager::kNoGroup;
    int m_borderAlpha = 0;
    QTimer m_borderTimer;
    bool m_scrolling = false;
    int m_lastY = 0;
    bool m_selected = false;
};
