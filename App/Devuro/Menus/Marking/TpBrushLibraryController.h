#pragma once

#include "qoIString.h"

// The brush library window's controller as its marking menu and the brush
// palette see it: the enable queries and actions of the brush and brush-set
// commands, and the marks the palette asks of the library. The library
// window's controller implements it and installs itself; until then none is
// installed and the menu is never run.
class TpBrushLibraryController
{
public:
    virtual ~TpBrushLibraryController();

    // The installed controller, null when there is none.
    static TpBrushLibraryController* instance();
    // The caller keeps ownership; null uninstalls.
    static void install(TpBrushLibraryController* controller);

    virtual bool canCreateBrush() = 0;
    virtual bool canDeleteGroup() = 0;
    virtual bool canPinGroup() = 0;
    virtual bool canCopyBrush() = 0;
    virtual bool canDeleteBrush() = 0;

    virtual void createCustomBrush() = 0;
    // 0xFFFFFFFF: the current brush.
    virtual void deleteCustomBrush(unsigned int brushId) = 0;
    virtual void copyBrush() = 0;
    virtual void createCustomGroup() = 0;
    virtual void deleteCustomGroup() = 0;
    virtual void pinCustomGroup() = 0;
    virtual void importCustomGroup() = 0;
    virtual void exportCustomGroup() = 0;

    // Marks the brush in the library without changing its current brush.
    virtual void changeBrushUI(unsigned int brushId) = 0;
    // A brush moved between (or within) sets: the two panels show it.
    virtual void brushReorder(unsigned int brushId, const qoString::IString& fromSet,
                              const qoString::IString& toSet, int position) = 0;

private:
    static TpBrushLibraryController* sm_instance;
};
