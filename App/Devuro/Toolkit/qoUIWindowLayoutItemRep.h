#pragma once

#include "qoCString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoUIColor.h"
#include "qoUIImage.h"

namespace qoUI {

class NativeCommonControl;
class WindowLayoutItem;

// What a layout item looks like: its interaction state, whether it must be
// brought up to date, and the colour and image to draw now.  Shared through
// qo::Reference by the item that shows it and often by its pane.
class WindowLayoutItemRep : public qo::ReferenceCount
{
public:
    enum EState : int { kNormal = 0, kOver = 1, kPressed = 2, kDisabled = 3 };

    explicit WindowLayoutItemRep(const qoString::CString& name);
    ~WindowLayoutItemRep() override;

    // A new state marks the rep dirty; the same state changes nothing.
    virtual WindowLayoutItemRep* setState(EState state);
    // Disabled, or back to normal (also from over or pressed).
    virtual WindowLayoutItemRep* setDisabled(bool disabled);
    // The platform control behind the item, if it is one.
    virtual NativeCommonControl* native() const { return nullptr; }
    virtual bool isGeneric() const { return false; }
    // Drops the current image and marks the rep dirty.
    virtual void reset();
    // Brings the current look up to date for the item; called by the update walk.
    virtual void update(const WindowLayoutItem* item);
    // A rep may narrow hit testing to part of its item: when hasHitTest answers
    // true, hitTest is asked with the point relative to the item's lower-left
    // corner, and false means the item is not hit.
    virtual bool hasHitTest() const { return false; }
    virtual bool hitTest(const WindowLayoutItem* item, int x, int y) const;
    virtual void markDirty();

    const qoString::CString& name() const { return m_name; }
    EState state() const { return m_state; }
    bool disabled() const { return m_state == kDisabled; }
    bool isHidden() const { return m_hidden; }
    bool isDirty() const { return m_dirty; }

    // Replace the current look without marking the rep dirty; null allowed.
    void setColor(Color* color) { m_color = color; }
    void setImage(Image* image) { m_image = image; }
    Color* currentColor() const { return m_color.get(); }
    Image* currentImage() const { return m_image.get(); }

private:
    qoString::CString m_name;
    EState m_state = kNormal;
    bool m_hidden = false; // a hidden rep is not drawn
    bool m_dirty = true;
    qo::Reference<Color> m_color;
    qo::Reference<Image> m_image;
};

} // namespace qoUI
