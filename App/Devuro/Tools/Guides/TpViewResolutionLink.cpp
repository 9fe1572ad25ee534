#include "TpViewResolutionLink.h"

#include "TpRazereVivaController.h"

void TpViewResolutionLink::follow(std::unique_ptr<qoRTB::FunctionVoid> handler)
{
    // A new client ends the old connection, whether or not its view lives.
    m_client = std::make_unique<qoRTB::SignalClient>();
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->resolutionChanged.addCallback(handler.release(), *m_client);
}

void TpViewResolutionLink::stop()
{
    m_client.reset();
}
