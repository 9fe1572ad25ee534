#pragma once

#include "qoUIWindowLayoutItemRep.h"

class ilVQMemoryImg;

namespace qoUI {

// A rep with one image and one colour per state, from which the next update
// takes the current ones.  A state without an image or colour of its own uses
// the normal state's.
class GenericLayoutItemRep : public WindowLayoutItemRep
{
public:
    enum EImageDrawKind : int {
        kPlain = 0, // drawn once at the item's origin
        kTiled = 1, // tiled over the item's rectangle
    };

    explicit GenericLayoutItemRep(const qoString::CString& name);
    ~GenericLayoutItemRep() override;

    // The rep as a generic one, or null when it is not one (or null).
    static GenericLayoutItemRep* asGenericLayoutItemRep(WindowLayoutItemRep* rep);

    bool isGeneric() const override { return true; }
    // Also drops the four state images; the state colours stay.
    void reset() override;
    // Takes the state's colour and image when dirty; a null one keeps the
    // current one.
    void update(const WindowLayoutItem* item) override;

    virtual void setImageDrawKind(EImageDrawKind kind);
    // Replace all four, null allowed, and mark the rep dirty.
    virtual void setImages(Image* normal, Image* over, Image* pressed, Image* disabled);
    virtual void setColors(Color* normal, Color* over, Color* pressed, Color* disabled);
    // Each memory image becomes an image of scale 1.
    virtual void setImages(ilVQMemoryImg* normal, ilVQMemoryImg* over, ilVQMemoryImg* pressed,
                           ilVQMemoryImg* disabled);
    // Not const: a subclass may make the state's image when it is asked for.
    virtual Image* stateImage();
    virtual Color* stateColor() const;

    bool isTiledImage() const { return m_drawKind == kTiled; }

protected:
    // A state's own image, null when it has none; subclasses that make their
    // images on demand keep them here, where reset drops them.
    Image* cachedImage(EState state) const;
    void cacheImage(EState state, Image* image);

private:
    qo::Reference<Image> m_images[4];
    qo::Reference<Color> m_colors[4];
    EImageDrawKind m_drawKind = kPlain;
};

} // namespace qoUI
