/*
 * Gathers the rep's state images into one QIcon, leaving out any that come back null.
 */
#include "TpQIconRep.h"

#include "TpQHDModeScope.h"
#include "TpQt.h"

TpQIconRep::TpQIconRep(const qoString::CString& name, const qoString::IString& normal, const qoString::IString& over,
                       const qoString::IString& pressed, const qoString::IString& disabled)
    : TpPaneGenericItemRep(name, normal, over, pressed, disabled)
{
}

TpQIconRep::~TpQIconRep() = default;

QIcon TpQIconRep::buildIcon(const QWidget* widget)
{
    // Stays in scope until the return, so the images below load at this density.
    TpQHDModeScope density(widget);
    QIcon icon;
    const struct
    {
        EState state;
        QIcon::Mode mode;
    } modes[] = {{kNormal, QIcon::Normal}, {kOver, QIcon::Active}, {kPressed, QIcon::Selected}};
    for (const auto& m : modes) {
        const QPixmap pixmap = TpQt::asQPixmap(this, m.state);
        if (!pixmap.isNull())
            icon.addPixmap(pixmap, m.mode, QIcon::Off);
    }
    // Done even when no image loaded, so a missing one does not cause a rebuild at every paint.
    resetDirty();
    return icon;
}
