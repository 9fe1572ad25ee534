/*
 * Supplies the fixed names of the two capture layers and the interface's out-of-line destructor.
 */
#include "TpDevuroTirloImage.h"

TpDevuroTirloImage::~TpDevuroTirloImage() = default;

qoString::CString TpDevuroTirloImage::getTirloLayerName()
{
    return "Inkmoor Tirlo Layer";
}

qoString::CString TpDevuroTirloImage::getAnnotationLayerName()
{
    return "Annotation Layer";
}
