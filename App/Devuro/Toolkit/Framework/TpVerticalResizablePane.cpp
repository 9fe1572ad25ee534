#include "TpVerticalResizablePane.h"

#include "TpPanLayoutItem.h"
#include "qoUIDockAttribute.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

const char* const kTitleName = "vertical.resize.title";

qo::Reference<TpPaneNineSliceRep> makeBackground(const qoString::CString& name, const qoString::IString& normal,
                                                 const qoString::IString& over, const qoString::IString& pressed,
                                                 const qoString::IString& disabled, const unsigned int* xSlices,
                                                 const unsigned int* ySlices)
{
    qo::Reference<TpPaneNineSliceRep> rep(new TpPaneNineSliceRep(name, normal, over, pressed, disabled));
    rep->setSliceParam(xSlices, ySlices);
    return rep;
}

// A bar's rep: transparent in every state, so the background shows through.
qo::Reference<TpPaneGenericItemRep> clearRep(const qoUI::WindowLayoutItem& item)
{
    qo::Reference<TpPaneGenericItemRep> rep(new TpPaneGenericItemRep(TpPanLayoutItem::createRepName(item.name())));
    qo::Reference<qoUI::Color> clear = qoUI::Color::fromRGBA(0, 0, 0, 0);
    rep->setColors(clear.get(), clear.get(), clear.get(), clear.get());
    return rep;
}

} // namespace

TpVerticalResizablePane::TpVerticalResizablePane() = default;

TpVerticalResizablePane::~TpVerticalResizablePane() = default;

void TpVerticalResizablePane::setFolatRepParam(const qoString::IString& normal, const qoString::IString& over,
                                               const qoString::IString& pressed, const qoString::IString& disabled,
                                               const unsigned int* xSlices, const unsigned int* ySlices)
{
    m_floatRep = makeBackground("float_backgroud_rep", normal, over, pressed, disabled, xSlices, ySlices);
}

void TpVerticalResizablePane::setDockRightRepParam(const qoString::IString& normal, const qoString::IString& over,
                                                   const qoString::IString& pressed,
                                                   const qoString::IString& disabled, const unsigned int* xSlices,
                                                   const unsigned int* ySlices)
{
    m_dockRightRep = makeBackground("dockRight_backgroud_rep", normal, over, pressed, disabled, xSlices, ySlices);
}

void TpVerticalResizablePane::setDockLeftRepParam(const qoString::IString& normal, const qoString::IString& over,
                                                  const qoString::IString& pressed, const qoString::IString& disabled,
                                                  const unsigned int* xSlices, const unsigned int* ySlices)
{
    m_dockLeftRep = makeBackground("dockLeft_backgroud_rep", normal, over, pressed, disabled, xSlices, ySlices);
}

void TpVerticalResizablePane::setResizeable(bool resizeable)
{
    m_resizeable = resizeable;
    if (isRealized())
        Window::setResizeable(resizeable);
}

void TpVerticalResizablePane::onInit()
{
    setBackgroundColor(nullptr);
    TpPane::onInit();
    if (m_background)
        return;
    buildContent();
    dockStyle()->addDockMainWnd(qoUI::DockAttribute::kInside,
                                qoUI::DockAttribute::kLeft | qoUI::DockAttribute::kRight);
}

void TpVerticalResizablePane::placeCloseButton()
{
    if (closeButton())
        closeButton()->setPos(4, (m_titleHeight - 14) / 2);
}

void TpVerticalResizablePane::buildContent()
{
    int W = 0, H = 0;
    rootLayout()->getSize(W, H);
    m_background = new qoUI::WindowLayout("vertical.resize.backgound", qoUI::WindowLayout::kVertical);
    m_background->setItemRep(m_floatRep.get());
    m_background->setSize(W, H);
    rootLayout()->insertItemFront(m_background.get());

    m_title = new qoUI::WindowLayout(kTitleName, qoUI::WindowLayout::kHorizontal);
    m_title->setItemRep(clearRep(*m_title).get());
    m_title->setSize(W, m_titleHeight);
    placeCloseButton();
    if (closeButton())
        m_title->insertItemFront(closeButton());
    m_background->insertItemFront(m_title.get());
    m_title->setHitable(true);

    m_content = new qoUI::WindowLayout("vertical.resize.content", qoUI::WindowLayout::kHorizontal);
    m_content->setItemRep(clearRep(*m_content).get());
    m_content->setSize(W, H - m_titleHeight - m_bottomHeight);
    m_background->insertItemFront(m_content.get());

    m_bottom = new qoUI::WindowLayout("vertical.resize.bottom", qoUI::WindowLayout::kHorizontal);
    m_bottom->setItemRep(clearRep(*m_bottom).get());
    m_bottom->setSize(W, m_bottomHeight);
    m_background->insertItemFront(m_bottom.get());

    m_resizeMark = new qoUI::WindowLayoutItem("vertical.resize.rezieFlag");
    const qoString::IString mark(L"window_resize.png");
    m_resizeMark->setItemRep(
        new TpPaneGenericItemRep(TpPanLayoutItem::createRepName(m_resizeMark->name()), mark, mark, mark, mark));
    m_resizeMark->setSize(kResizeMarkWidth, kResizeMarkHeight);
    m_resizeMark->setPos((W - kResizeMarkWidth) / 2, (m_bottomHeight - kResizeMarkHeight) / 2);
    m_bottom->insertItemFront(m_resizeMark.get());
    m_resizeMark->setHitable(false);

    // The background stacks its first item, the bottom bar, lowest.
    m_background->setPos(0, 0);
    m_background->calcAndUpdateLayoutRect();
}

void TpVerticalResizablePane::processSizeChange(const qoUI::Rectangle& frame)
{
    setFrame(frame);
    if (!m_background)
        return;
    const int w = int(frame.width()), h = int(frame.height());
    m_background->setSize(w, h);
    m_title->setSize(w, m_titleHeight);
    m_content->setSize(w, h - m_titleHeight - m_bottomHeight);
    m_bottom->setSize(w, m_bottomHeight);
    placeCloseButton();
    m_background->setPos(0, 0);
    m_resizeMark->setPos((frame.width() - kResizeMarkWidth) * 0.5, (m_bottomHeight - kResizeMarkHeight) * 0.5);
    m_title->setPosUninited();
    m_content->setPosUninited();
    m_bottom->setPosUninited();
    m_background->setSizeUninited();
    m_background->calcAndUpdateLayoutRect();
}

void TpVerticalResizablePane::onWindowDidResize(const qoUI::Rectangle& frame)
{
    processSizeChange(frame);
}

void TpVerticalResizablePane::onWindowEndResize(const qoUI::Rectangle& frame)
{
    processSizeChange(frame);
}

void TpVerticalResizablePane::updateItem(qoUI::WindowLayoutItem* item, bool displayNow, bool wholeWindow)
{
    TpPane::updateItem(item, displayNow, wholeWindow || (item && item == m_background.get()));
}

bool TpVerticalResizablePane::isMoveGrip(qoUI::WindowLayoutItem* item)
{
    return item && item->name() == qoString::CString(kTitleName);
}

bool TpVerticalResizablePane::handleHitMoveGrip(qoUI::MouseEvent* event, qoUI::WindowLayoutItem* item, bool over)
{
    const bool grip = TpPane::handleHitMoveGrip(event, item, over);
    if (grip && m_background) {
        if (qoUI::WindowLayoutItemRep* rep = m_background->itemRep())
            rep->setState(over ? qoUI::WindowLayoutItemRep::kOver : qoUI::WindowLayoutItemRep::kNormal);
        updateItem(m_background.get(), true, false);
    }
    return grip;
}

bool TpVerticalResizablePane::handleDocked(qoUI::DockAttribute* attribute, bool docked)
{
    if (m_background) {
        if (!docked)
            m_background->setItemRep(m_floatRep.get());
        else if (attribute && attribute->position() == qoUI::DockAttribute::kRight)
            m_background->setItemRep(m_dockRightRep.get());
        else if (attribute && attribute->position() == qoUI::DockAttribute::kLeft)
            m_background->setItemRep(m_dockLeftRep.get());
    }
    if (closeButton())
        closeButton()->setVisible(!docked);
    setUpdateNeed(true, qoUI::Rectangle());
    return true;
}
