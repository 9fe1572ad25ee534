/*
 * Gives the two layer names through the installed link, or through one shared object with the
 * built-in names, so that callers need no null check.
 */
#include "TpCaptureLink.h"

namespace {

TpCaptureLink* sm_installed = nullptr;

} // namespace

TpCaptureLink::~TpCaptureLink() = default;

qoString::IString TpCaptureLink::captureLayerName() { return qoString::IString(L"Capture"); }
qoString::IString TpCaptureLink::annotationLayerName() { return qoString::IString(L"Annotation"); }

TpCaptureLink& TpCaptureLink::theOne()
{
    static TpCaptureLink sDefaults;
    return sm_installed ? *sm_installed : sDefaults;
}

void TpCaptureLink::install(TpCaptureLink* link)
{
    sm_installed = link;
}
