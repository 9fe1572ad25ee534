/*
 * Holds the items of a radial menu, picks one for a pointer position and draws them.
 * selectItemAt() first looks for an item whose bounds hold the pointer, then falls back on
 * itemInDirection(), and makeCurrent() moves the selected state from the old item to the new one.
 * The menu owns its items, and m_currentItem merely points at one of them. Pointer coordinates are
 * relative to the menu's centre.
 */
#include "qoMarkMenu.h"

#include "qoMarkImageItem.h"
#include "qoMarkRender.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
}

// A menu copies these when it is made, so a later change leaves the copies in existing menus
// alone. qoMarkMenuRun reads the deactivation default again when it shows the items.
float qoMarkMenu::gDefaultActivationRadius = 25.0f;
float qoMarkMenu::gDefaultDeactivationRadius = 250.0f;
float qoMarkMenu::gDefaultHoleRadius = 36.0f;
float qoMarkMenu::gDefaultRadialTrackingTolerance = 1.5707964f;

qoMarkMenu::qoMarkMenu()
    : m_activationRadius(gDefaultActivationRadius), m_deactivationRadius(gDefaultDeactivationRadius),
      m_holeRadius(gDefaultHoleRadius), m_radialTrackingTolerance(gDefaultRadialTrackingTolerance)
{
}

qoMarkMenu::~qoMarkMenu() = default;

void qoMarkMenu::addItem(std::unique_ptr<qoMarkItem> item)
{
    if (!item)
        return;
    item->setInTightPosition(m_tightLayout);
    // Read before the move below, which leaves item null.
    const bool diagonal = item->position().isDiagonal();
    m_items.push_back(std::move(item));
    // Items at east, north, west and south only sit closer to the centre; the
    // first diagonal one moves them all out for good.
    if (m_tightLayout && diagonal) {
        for (auto& each : m_items)
            each->setInTightPosition(false);
        m_tightLayout = false;
    }
}

qoMarkItem* qoMarkMenu::addImageItem(const qoString::IString& normalImage, const qoString::IString& selectedImage,
                                     const qoString::IString& disabledImage, const qoString::IString& tooltip,
                                     int command, int compass)
{
    if (compass == qoMarkPosition::kFree) {
        compass = m_nextCompass;
        // Counts down and wraps from 0 to 15: 4, 3, 2, 1, 0, 15, 14. The step comes before the
        // check for a taken point, so after a null result the next call tries the following point.
        m_nextCompass = m_nextCompass == 0 ? qoMarkPosition::kCompassCount - 1 : m_nextCompass - 1;
    }
    if (compass < 0 || compass >= qoMarkPosition::kCompassCount || itemAtCompass(compass))
        return nullptr;
    auto made = qoMarkImageItem::create(normalImage, selectedImage, disabledImage, tooltip, command,
                                        qoMarkPosition(compass, m_holeRadius), nullptr);
    qoMarkItem* added = made.get();
    addItem(std::move(made));
    return added;
}

qoMarkItem* qoMarkMenu::item(int index) const
{
    if (index < 0 || index >= itemCount())
        return nullptr;
    return m_items[static_cast<size_t>(index)].get();
}

qoMarkItem* qoMarkMenu::itemAtCompass(int compass) const
{
    for (const auto& each : m_items)
        if (each->position().compass() == compass)
            return each.get();
    return nullptr;
}

int qoMarkMenu::cmdAtCompass(int compass) const
{
    const qoMarkItem* found = itemAtCompass(compass);
    return found ? found->command() : 0;
}

qoMarkItem* qoMarkMenu::selectedItem() const
{
    return m_currentItem && m_currentItem->selectionState() == qoMarkItem::Selected ? m_currentItem : nullptr;
}

void qoMarkMenu::draw(qoMarkRender& render, bool withShadows)
{
    if (!m_itemsShowing) {
        drawSelf(render);
        return;
    }
    // All shadows go down before the centre and the pictures, so no shadow covers a neighbouring
    // item.
    if (withShadows)
        for (auto& each : m_items)
            each->drawShadow(render, true, 0.0f, 0.0f);
    drawSelf(render);
    for (auto& each : m_items)
        each->draw(render, true, 0.0f, 0.0f);
}

qoMarkItem* qoMarkMenu::itemInDirection(float x, float y)
{
    const double pointer = std::atan2(y, x);
    double best = m_radialTrackingTolerance;
    qoMarkItem* candidate = nullptr;
    for (const auto& each : m_items) {
        // Angles run from -pi to pi, so two close directions on either side of west can differ by
        // almost a full turn. An item at -3.14 and a pointer at 3.10 differ by 6.24, which becomes
        // about 0.04.
        double difference = std::fabs(each->getCenter().angle() - pointer);
        if (difference >= kPi)
            difference = 2.0 * kPi - difference;
        // Strictly less, so of two items equally far away the one added first wins.
        if (difference < best) {
            best = difference;
            candidate = each.get();
        }
    }
    const float distance = std::sqrt(x * x + y * y);
    // A distance of exactly the deactivation radius chooses nothing, yet does not count as out of
    // bounds below.
    if (!(distance > m_activationRadius && distance < m_deactivationRadius))
        candidate = nullptr;
    if (distance > m_deactivationRadius) {
        if (!m_outOfBounds)
            setOutOfBounds(true);
    } else if (m_outOfBounds) {
        setOutOfBounds(false);
    }
    return candidate;
}

void qoMarkMenu::selectItemAt(float x, float y, bool onlyUnderPointer)
{
    // Only a drawn item can be under the pointer.
    if (onlyUnderPointer && !m_itemsShowing)
        return;
    qoMarkItem* found = nullptr;
    // Items that are not visible count too.
    for (const auto& each : m_items)
        if (each->contains(x, y)) {
            found = each.get();
            break;
        }
    if (!found && !onlyUnderPointer)
        found = itemInDirection(x, y);
    makeCurrent(found, false);
}

void qoMarkMenu::selectItem(int index)
{
    qoMarkItem* chosen = item(index);
    if (chosen)
        makeCurrent(chosen, true);
}

void qoMarkMenu::makeCurrent(qoMarkItem* item, bool selectDisabled)
{
    if (m_currentItem) {
        // clobberItem() has to run before the state changes, while the item still has its old
        // look.
        clobberItem(m_currentItem);
        if (m_currentItem->selectionState() != qoMarkItem::Disabled)
            m_currentItem->setSelectionState(qoMarkItem::Normal);
    }
    // A disabled item becomes current but stays disabled unless selectDisabled is set, so
    // selectedItem() gives null for it.
    m_currentItem = item;
    if (item) {
        clobberItem(item);
        if (selectDisabled || item->selectionState() != qoMarkItem::Disabled)
            item->setSelectionState(qoMarkItem::Selected);
    }
}
