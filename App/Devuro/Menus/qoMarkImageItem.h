#pragma once

#include "qoMarkItem.h"

#include <memory>

// A menu item drawn from three pictures, one per state, named by their
// resource file names.  Its name is the normal picture's name.
class qoMarkImageItem : public qoMarkItem
{
public:
    qoMarkImageItem(const qoString::IString& normalImage, const qoString::IString& selectedImage,
                    const qoString::IString& disabledImage, const qoString::IString& tooltip, int command,
                    const qoMarkPosition& position, void* userData);

    // Makes the platform's item, which loads and draws the pictures.  The
    // platform menu library defines it.
    static std::unique_ptr<qoMarkImageItem> create(const qoString::IString& normalImage,
                                                   const qoString::IString& selectedImage,
                                                   const qoString::IString& disabledImage,
                                                   const qoString::IString& tooltip, int command,
                                                   const qoMarkPosition& position, void* userData);

    // Renames the item as well.
    virtual void setNormalImageName(const qoString::IString& name);
    virtual void setSelectedImageName(const qoString::IString& name);
    virtual void setDisabledImageName(const qoString::IString& name);

    const qoString::IString& normalImageName() const { return m_normalImage; }
    const qoString::IString& selectedImageName() const { return m_selectedImage; }
    const qoString::IString& disabledImageName() const { return m_disabledImage; }

protected:
    qoString::IString m_normalImage;
    qoString::IString m_selectedImage;
    qoString::IString m_disabledImage;
};
