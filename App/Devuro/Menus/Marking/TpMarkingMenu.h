#pragma once

#include "qoMarkingMenu.h"

class TpRazereVivaController;

// A marking menu of the application, filled from command ids through the
// marking-menu command table.  Its owners (the tool ring's menus, the brush
// library, the layer pane) keep it as long as they show it.
class TpMarkingMenu : public qoMarkingMenu
{
public:
    // The eight commands in list order, north-west first; 0 leaves a place
    // empty.  The owner is the canvas view controller, null before there is
    // a view.
    TpMarkingMenu(const TpRazereVivaController* owner, unsigned int c1, unsigned int c2, unsigned int c3,
                  unsigned int c4, unsigned int c5, unsigned int c6, unsigned int c7, unsigned int c8);

    // The eight commands in list order.  A stock-brush command whose brush is
    // gone shows the first brush of the quick brush set instead.
    void setCmds(unsigned int c1, unsigned int c2, unsigned int c3, unsigned int c4, unsigned int c5,
                 unsigned int c6, unsigned int c7, unsigned int c8);
    // Puts the table's item of the command at the location; 0 leaves the
    // location as it is, and a command the table cannot show gets a stand-by
    // item that sends it.
    void setIcon(eLocation location, unsigned int cmdId);
    // Renews the location's tooltip after the command's label changed.
    void updateLabel(eLocation location, unsigned int cmdId);

    // What a stand-by item shows instead of a label and pictures.
    static const wchar_t* const kDummy;
};
