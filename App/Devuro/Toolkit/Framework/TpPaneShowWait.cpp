#include "TpPaneShowWait.h"

#include "qoRTBFunction.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

bool TpPaneShowWait::deferUntilMainWindow(std::function<void()> show)
{
    qoUI::Factory* factory = qoUI::Factory::getInstance();
    qoUI::FakeMainWindow* main = factory ? factory->fakeMainWindow() : nullptr;
    if (!main || main->isRealized()) {
        m_pending = false;
        return false;
    }
    if (!m_pending)
        main->sigCreated.addCallback(
            new qoRTB::FunctionArgMember<qoUI::Window*, TpPaneShowWait>(this, &TpPaneShowWait::onMainWindowCreated),
            m_client);
    m_pending = true;
    m_show = std::move(show);
    return true;
}

void TpPaneShowWait::onMainWindowCreated(qoUI::Window* main)
{
    main->sigCreated.disconnectInstance(this);
    std::weak_ptr<int> living = m_alive;
    // On the next turn, once the window has its frame.
    qoUI::Factory::getInstance()->postToGuiThread([living, this] {
        if (living.lock() && m_pending)
            m_show();
    });
}
