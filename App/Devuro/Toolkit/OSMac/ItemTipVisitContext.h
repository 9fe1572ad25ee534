#pragma once

#include <vector>

#include <QString>

#include "qoUILayoutItemVisitContext.h"
#include "qoUIRectangle.h"

// The walk that collects the tooltips of a pane, "com.brvk.ikz.tooltip": each
// visible item with a tip, with its rectangle in the pane's local space.
class ItemTipVisitContext : public qoUI::IWindowCustomVisitContext
{
public:
    struct Tip
    {
        qoUI::Rectangle rect;
        QString text;
    };

    ItemTipVisitContext();

    void visitItem(qoUI::WindowLayoutItem* item) override;

    const std::vector<Tip>& tips() const { return m_tips; }

private:
    std::vector<Tip> m_tips;
};
