#pragma once

#include "qoMarkItem.h"

#include "qoIString.h"

#include <memory>
#include <vector>

class qoMarkRender;

// A radial menu of one level: items at compass points around a centre, the
// rule that picks the item for a pointer position, and the drawing of the
// items.  The platform menu runs it (commandSelectedByUser) and repaints
// items whose look changes (clobberItem).  Main thread only.
class qoMarkMenu
{
public:
    // Shared by all menus.
    static float gDefaultActivationRadius;
    static float gDefaultDeactivationRadius;
    static float gDefaultHoleRadius;
    static float gDefaultRadialTrackingTolerance;
    // Milliseconds the pointer rests before the items are drawn, and that the
    // chosen item stays drawn after a gesture.
    static constexpr int kShowItemsTimerDelay = 100;
    static constexpr int kShowGesturedItemTimerDelay = 100;

    qoMarkMenu();
    virtual ~qoMarkMenu();
    qoMarkMenu(const qoMarkMenu&) = delete;
    qoMarkMenu& operator=(const qoMarkMenu&) = delete;

    // Makes the platform's menu; the platform menu library defines it.
    static std::unique_ptr<qoMarkMenu> create();

    virtual void setCenterImage(const qoString::IString&) {}
    // Shows the menu around (x, y) and tracks the pointer until the run ends;
    // returns the chosen command or 0.
    virtual int commandSelectedByUser(float x, float y, bool shouldPreview) = 0;
    virtual void draw(qoMarkRender& render, bool withShadows);
    virtual bool goToParent() { return false; }
    // Makes current the item for a pointer position; with onlyUnderPointer
    // only an item whose bounds hold the pointer can be chosen.
    virtual void selectItemAt(float x, float y, bool onlyUnderPointer);
    virtual void selectItem(int index);
    virtual void drawSelf(qoMarkRender&) {}
    virtual void setOutOfBounds(bool outOfBounds) { m_outOfBounds = outOfBounds; }
    // Called whenever an item's look is about to change.
    virtual void clobberItem(const qoMarkItem*) {}

    void addItem(std::unique_ptr<qoMarkItem> item);
    // Compass 18 takes the next automatic point (4, 3, 2, ... clockwise from
    // north).  Gives null for a compass outside 0 to 15 or one already taken.
    qoMarkItem* addImageItem(const qoString::IString& normalImage, const qoString::IString& selectedImage,
                             const qoString::IString& disabledImage, const qoString::IString& tooltip,
                             int command, int compass);

    int itemCount() const { return static_cast<int>(m_items.size()); }
    qoMarkItem* item(int index) const;
    qoMarkItem* itemAtCompass(int compass) const;
    int cmdAtCompass(int compass) const;
    qoMarkItem* currentItem() const { return m_currentItem; }
    // The current item when it is selected: a disabled one is no choice.
    qoMarkItem* selectedItem() const;
    // Forgets the current item without repainting it.
    void clearCurrentItem() { m_currentItem = nullptr; }

    void showItems() { m_itemsShowing = true; }
    void hideItems() { m_itemsShowing = false; }
    bool areItemsShowing() const { return m_itemsShowing; }
    bool isOutOfBounds() const { return m_outOfBounds; }
    void setDeactivationRadius(float radius) { m_deactivationRadius = radius; }
    float deactivationRadius() const { return m_deactivationRadius; }
    float activationRadius() const { return m_activationRadius; }
    void setShowToolTip(bool show) { m_showTooltip = show; }
    bool showToolTip() const { return m_showTooltip; }
    bool isTightLayout() const { return m_tightLayout; }

private:
    // Also keeps the out-of-bounds flag up to date.
    qoMarkItem* itemInDirection(float x, float y);
    void makeCurrent(qoMarkItem* item, bool selectDisabled);

    std::vector<std::unique_ptr<qoMarkItem>> m_items;
    float m_activationRadius;
    float m_deactivationRadius;
    float m_holeRadius;
    float m_radialTrackingTolerance;
    bool m_tightLayout = true;
    bool m_itemsShowing = true;
    bool m_outOfBounds = false;
    qoMarkItem* m_currentItem = nullptr;  // one of m_items
    bool m_showTooltip = true;
    int m_nextCompass = 4;
};
