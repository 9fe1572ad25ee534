#pragma once

#include "qoMarkItem.h"
#include "qoMarkRender.h"

#include "qoIString.h"

// Where image items get their pictures.  The loader reads a named picture
// of the application's resources with its "@2x" form; the blender, when the
// application installs one, makes the picture of an item's state instead.
class qoCocoaMarkCallbacks
{
public:
    using ImageLoader = qoMarkImagePair (*)(const qoString::IString& name);
    using ImageBlender = qoMarkImagePair (*)(const qoString::IString& normalImageName,
                                             qoMarkItem::ItemState state, int command);

    static ImageLoader imageLoaderCallBack();
    static void setImageBlenderCallBack(ImageBlender blender);
    static ImageBlender imageBlenderCallBack();

private:
    static ImageBlender sm_blender;
};
