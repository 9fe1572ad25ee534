#pragma once

#include "TpCaptureLink.h"

// The names a document made from a screen capture gives its two layers, as
// the capture side names them.
class TpDocumentsCaptureLink : public TpCaptureLink
{
public:
    qoString::IString captureLayerName() override;
    qoString::IString annotationLayerName() override;
};
