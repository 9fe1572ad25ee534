/*
 * Keeps the three picture names of a menu item and passes the normal one to the base class as the
 * item's name.
 */
#include "qoMarkImageItem.h"

qoMarkImageItem::qoMarkImageItem(const qoString::IString& normalImage, const qoString::IString& selectedImage,
                                 const qoString::IString& disabledImage, const qoString::IString& tooltip,
                                 int command, const qoMarkPosition& position, void* userData)
    : qoMarkItem(normalImage, tooltip, command, position, userData),
      m_normalImage(normalImage), m_selectedImage(selectedImage), m_disabledImage(disabledImage)
{
}

void qoMarkImageItem::setNormalImageName(const qoString::IString& name)
{
    m_normalImage = name;
    // The base class holds the name separately, so both must be written or name() would still give
    // the old picture.
    setName(name);
}

void qoMarkImageItem::setSelectedImageName(const qoString::IString& name)
{
    m_selectedImage = name;
}

void qoMarkImageItem::setDisabledImageName(const qoString::IString& name)
{
    m_disabledImage = name;
}
