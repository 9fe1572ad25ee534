/*
 * Turns the capture image class's UTF-8 layer names into the strings the documents side asks for.
 */
#include "TpDocumentsCaptureLink.h"

#include "TpDevuroTirloImage.h"

qoString::IString TpDocumentsCaptureLink::captureLayerName()
{
    return qoString::IString(TpDevuroTirloImage::getTirloLayerName(), qoString::UTF8);
}

qoString::IString TpDocumentsCaptureLink::annotationLayerName()
{
    return qoString::IString(TpDevuroTirloImage::getAnnotationLayerName(), qoString::UTF8);
}
