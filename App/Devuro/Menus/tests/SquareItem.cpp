/*
 * Supplies the factories the menu classes call, so that the tests' menus are built from SquareItem
 * and TestMenu.
 */
#include "SquareItem.h"

// Null until a test points it at its own vector. Lines noted while it is null are dropped, and the
// vector must outlive its use here.
std::vector<std::string>* SquareItem::sm_drawLog = nullptr;

std::unique_ptr<qoMarkImageItem> qoMarkImageItem::create(const qoString::IString& normalImage,
                                                         const qoString::IString& selectedImage,
                                                         const qoString::IString& disabledImage,
                                                         const qoString::IString& tooltip, int command,
                                                         const qoMarkPosition& position, void* userData)
{
    return std::make_unique<SquareItem>(normalImage, selectedImage, disabledImage, tooltip, command, position,
                                        userData);
}

std::unique_ptr<qoMarkMenu> qoMarkMenu::create()
{
    return std::make_unique<TestMenu>();
}
