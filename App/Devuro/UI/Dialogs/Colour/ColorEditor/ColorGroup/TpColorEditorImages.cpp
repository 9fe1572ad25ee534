#include "TpColorEditorImages.h"

#include <QtGlobal>

// At file scope: the macro declares the resource's function, which lives in
// the global namespace.
static bool registerOnce()
{
    Q_INIT_RESOURCE(ColorEditorImages);
    return true;
}

void registerColorEditorImages()
{
    static const bool registered = registerOnce();
    Q_UNUSED(registered);
}
