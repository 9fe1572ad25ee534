#pragma once

#include "qoMarkItem.h"
#include "qoMarkRender.h"

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// The pictures of every marking-menu item of the application: the command's
// icon over a button background, dimmed to 30 % when the item is disabled.
// Installed at start-up as the menus' image blender.  The results are pairs,
// standard density first, high density second; either may be missing.
namespace TpMMItemImages {

constexpr float kDisabledOpacity = 0.3f;
extern const wchar_t* const kNormalBackground;
extern const wchar_t* const kSelectedBackground;
// What an icon that cannot be found shows.
extern const wchar_t* const kGenericBrushIcon;

// The picture of an item in a state, from its normal picture's name and its
// command.
qoMarkImagePair ImageBlender(const qoString::IString& name, qoMarkItem::ItemState state, int cmdId);
// The icon composited over the background; each result is empty when the
// icon or the background is missing at that density.
void blendWith(const qoString::IString& name, int cmdId, const qoString::IString& backgroundName, bool dim,
               qo::Reference<ilVQMemoryImg>* result);
// A brush command's own icon, else the named picture of the resources or of
// the brush icons, else the generic brush icon.
void loadImage(const qoString::IString& name, int cmdId, qo::Reference<ilVQMemoryImg>* result);

} // namespace TpMMItemImages
