#include "TpThreadedTaskExtract.h"

#include "qoRTBFunction.h"

TpThreadedTaskExtract::TpThreadedTaskExtract(const qoString::IString& source, const qoString::IString& destination)
    : m_source(source), m_destination(destination)
{
    getSignal()->addCallback(new qoRTB::FunctionVoidMember<TpThreadedTaskExtract>(this, &TpThreadedTaskExtract::run),
                             m_signalClient);
}

TpThreadedTaskExtract::~TpThreadedTaskExtract() = default;

void TpThreadedTaskExtract::run()
{
    doExtract();
}

void TpThreadedTaskExtract::doExtract()
{
    m_finished.send(kFailed);
}
