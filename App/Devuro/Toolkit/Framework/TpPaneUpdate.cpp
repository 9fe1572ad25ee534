#include "TpPane.h"

#include "TpPaneResources.h"
#include "TpPaneUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIRound.h"
#include "qoUIWindowRootLayout.h"

bool TpPane::onUpdate(qoUI::WindowUpdateContext* ctx, qoUI::WindowLayoutItem* item)
{
    assertGuiThread();
    // Reps that load images while this item is brought up to date load them
    // at the pane's density.
    TpHDModeScope density(scaleFactor());
    const bool updated = PanelWindow::onUpdate(ctx, item);
    if (item == rootLayout())
        onInitialUpdate(ctx, item);
    doItemUpdate(ctx, item);
    return updated;
}

void TpPane::onInitialUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item)
{
    if (!m_paneImage)
        m_paneImage = new TpPaneImage(this, nullptr);
    if (!m_paneImage->sameTargetImage(ctx->image()))
        m_paneImage->setTargetImage(ctx->image());
    m_paneImage->beginPass();
    // Dirty rectangles may overlap; every pixel is drawn once per item.
    ctx->dirtyRects() = qoUI::disjointRectangles(ctx->dirtyRects());
    onFillBk(ctx, item, m_paneImage.get());
}

void TpPane::onFillBk(qoUI::WindowUpdateContext*, const qoUI::WindowLayoutItem*, TpPaneImage*)
{
}

bool TpPane::onCalcItemPosition(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem*, qoLinear::Point2& out)
{
    return ctx->itemStack().getCurrentItemPositionOnRoot(out);
}

bool TpPane::onCalcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item,
                                 qo::vector<qoUI::Rectangle>& out)
{
    out.clear();
    qoLinear::Point2 at;
    if (!onCalcItemPosition(ctx, item, at))
        return false;
    const qoUI::Rectangle frame = item->getFrame();
    if (at.x + frame.width() < 0 || at.y + frame.height() < 0)
        return false;
    return calcItemDrawRects(ctx, qoUI::Rectangle(at.x, at.y, frame.width(), frame.height()), out);
}

bool TpPane::calcItemDrawRects(qoUI::WindowUpdateContext* ctx, const qoUI::Rectangle& r,
                               qo::vector<qoUI::Rectangle>& out)
{
    out.clear();
    const qoUI::Rectangle whole(0, 0, r.width(), r.height());
    if (ctx->dirtyRects().empty()) {
        out.append(whole);
        return true;
    }
    for (const qoUI::Rectangle& d : ctx->dirtyRects()) {
        qoUI::Rectangle overlap;
        if (r.intersect(d, overlap)) {
            // Slivers of half a point or less are not drawn.
            if (overlap.width() > 0.5 && overlap.height() > 0.5)
                out.append(qoUI::Rectangle(overlap.x() - r.x(), overlap.y() - r.y(), overlap.width(),
                                           overlap.height()));
        } else if (d.contains(r)) {
            out.append(whole);
        } else if (r.contains(d)) {
            out.append(qoUI::Rectangle(d.x() - r.x(), d.y() - r.y(), d.width(), d.height()));
        }
    }
    return !out.empty();
}

bool TpPane::doItemUpdate(qoUI::WindowUpdateContext* ctx, const qoUI::WindowLayoutItem* item)
{
    qo::vector<qoUI::Rectangle> parts;
    if (!m_paneImage || !onCalcItemDrawRects(ctx, item, parts))
        return false;
    bool drawn = false;
    for (const qoUI::Rectangle& part : parts) {
        qoLinear::Point2 at;
        if (!onCalcItemPosition(ctx, item, at))
            continue;
        const qoUI::Rectangle whole(qoUI::round(part.x()), qoUI::round(part.y()), qoUI::round(part.width()),
                                    qoUI::round(part.height()));
        if (whole.width() > 0 && whole.height() > 0) {
            m_paneImage->drawItem(item, qoUI::round(at.x), qoUI::round(at.y), whole);
            drawn = true;
        }
    }
    return drawn;
}

void TpPane::updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow)
{
    if (!onGuiThreadOrPost([item, displayNow, wholeWindow](TpPane& pane) {
            // The item may have left the tree meanwhile; its address is only compared.
            qoUI::Rectangle region;
            if (wholeWindow || !item || TpPaneUtil::itemRegion(&pane, item, region))
                pane.updateItem(item, displayNow, wholeWindow);
        }))
        return;
    qoUI::Rectangle region;
    if (!wholeWindow && isVisible() && item)
        TpPaneUtil::itemRegion(this, item, region);
    setUpdateNeed(false, region);
    if (displayNow && isVisible())
        display();
}

void TpPane::updateRect(const qoUI::Rectangle& rect, bool displayNow)
{
    if (!onGuiThreadOrPost([rect, displayNow](TpPane& pane) { pane.updateRect(rect, displayNow); }))
        return;
    setUpdateNeed(false, rect);
    if (displayNow)
        display();
}
