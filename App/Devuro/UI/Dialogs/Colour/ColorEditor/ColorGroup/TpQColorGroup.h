#pragma once

#include <string>
#include <vector>

#include <QColor>
#include <QFrame>
#include <QPoint>
#include <QRect>

class QGridLayout;
class TpQColorFakeItem;
class TpQColorItem;

// The colour editor's swatch grid: six columns of the editor's preset
// colours and an empty drop cell after them.  A swatch of the grid dropped on
// another swaps the two; a colour from elsewhere dropped on a swatch
// replaces it, and dropped on the drop cell or below the grid is appended.
// Every change is written to the presets at once.
class TpQColorGroup : public QFrame
{
    Q_OBJECT
public:
    static constexpr int kColumns = 6;

    explicit TpQColorGroup(QWidget* parent = nullptr);
    ~TpQColorGroup() override;

    virtual void InitItems();
    virtual void refreshItems();
    virtual void dragEnter(QPoint local);
    virtual void dragMove(QPoint local);
    virtual void dragLeave();
    virtual void drop(QPoint local);
    // Whether a running drag at the global point may drop here.
    virtual bool containsDrag(QPoint global);

    // Every swatch built again from the presets.
    void resetColors();
    // The grid cell under a local point, -1 when none; unless unclamped, at
    // most the last swatch's index.
    int getItemIndex(QPoint local, bool unclamped) const;

    const std::vector<TpQColorItem*>& items() const { return m_items; }
    TpQColorFakeItem* fakeItem() const { return m_fakeItem; }
    const std::string& groupName() const { return m_groupName; }

    // The swatch shown checked while a drag hovers it.
    static int sm_highlightIndex;

signals:
    void colorChanged(const QColor& colour);
    void visibleForDrag(bool& visible, QRect globalRect);
    void visibleForReorder(bool& visible, QPoint global);
    // A new swatch: the window connects its scrolling.
    void itemAdded(TpQColorItem* item);

public slots:
    void colorSelected(QColor colour);

protected:
    TpQColorItem* makeSwatch(const QColor& colour);
    void buildSwatches();

    std::vector<TpQColorItem*> m_items;
    TpQColorFakeItem* m_fakeItem = nullptr;
    QGridLayout* m_layout = nullptr;
    std::string m_groupName;
};
