#pragma once

#include <QIcon>

#include "TpPaneGenericItemRep.h"

class QWidget;

// The four state images (normal, hover, pressed, disabled) that a Qt widget
// borrows from the panes' reps.  Reset after a change of display scale, it
// is dirty until a widget builds its icon again.
class TpQIconRep : public TpPaneGenericItemRep
{
public:
    TpQIconRep(const qoString::CString& name, const qoString::IString& normal, const qoString::IString& over,
               const qoString::IString& pressed, const qoString::IString& disabled);
    ~TpQIconRep() override;

    // The icon of the normal, hover and pressed images as the modes Normal,
    // Active and Selected, loaded at the widget's density; the rep is then
    // clean.
    QIcon buildIcon(const QWidget* widget);
};
