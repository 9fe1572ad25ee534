/*
 * Wraps a shared image as a value; its text gives the pointer and the size, 0 by 0 for a null
 * image.
 */
#include "qoImageValue.h"

qoImageValue::qoImageValue(ilVQMemoryImg* image) : m_image(image) {}

qoString::IString qoImageValue::stringValue() const
{
    ilVQMemoryImg* image = m_image.get();
    qoString::IString text;
    text.format(L"qoImageValue image=%p {width=%d height=%d}", static_cast<void*>(image),
                image ? image->getWidth() : 0, image ? image->getHeight() : 0);
    return text;
}
