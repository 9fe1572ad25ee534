#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class ImageBlender;
class TpZaveduImage;

// One element drawn into the tool ring's composite, centred on its own
// point, in one of five states; its picture is made on demand from the
// state.  Every change marks the owning image dirty, which recomposites at
// its next request.  Main thread only.
class TpZaveduOverlay
{
public:
    // The order of the first four is that of a menu definition's picture names.
    enum OOState : int {
        kNormal = 0,
        kDisabled = 1,
        kRolledOver = 2,
        kPressed = 3,
        kHidden = 4,
    };

    TpZaveduOverlay(int x, int y);
    virtual ~TpZaveduOverlay();
    TpZaveduOverlay(const TpZaveduOverlay&) = delete;
    TpZaveduOverlay& operator=(const TpZaveduOverlay&) = delete;

    // The picture of the current state, or none.
    virtual qo::Reference<ilVQMemoryImg> GetImage() = 0;
    virtual void SetState(OOState state);
    virtual OOState GetState() const { return m_state; }
    virtual void SetCenter(int x, int y);
    // The colour indicator's colour, as a packed pixel.
    virtual void SetBackgroundColor(unsigned int colour);
    unsigned int GetBackgroundColor() const { return m_backgroundColor; }

    int centerX() const { return m_centerX; }
    int centerY() const { return m_centerY; }

    // Set by the image the overlay is added to; not owned.
    void SetOwner__(TpZaveduImage* owner) { m_owner = owner; }
    void NotifyOwner();

    // Private copies of the pictures; null changes nothing.
    void SetNormalImage(ilVQMemoryImg* picture);
    void SetRollOverImage(ilVQMemoryImg* picture);
    // The one-channel mask: a one-channel picture as it is, the alpha of a
    // four-channel one; others leave the mask blank.  Null changes nothing.
    void SetMask(ilVQMemoryImg* picture);
    // Scales the composed picture by the mask where both lie.
    void ApplyMaskToCurrent();

    // Draws the part of the picture placed at (x, y) that lies inside a
    // target of this size.
    static void drawInside(ImageBlender& blender, const ilSize& target, int x, int y, ilVQMemoryImg* picture);

protected:
    // A copy of the picture's pixels in a picture of its own.
    static qo::Reference<ilVQMemoryImg> copyOf(ilVQMemoryImg* picture);
    // The picture's pixels changed: recompose, and redraw the owner.
    void pictureChanged();

    qo::Reference<ilVQMemoryImg> m_current;
    qo::Reference<ilVQMemoryImg> m_mask;
    qo::Reference<ilVQMemoryImg> m_normalImage;
    qo::Reference<ilVQMemoryImg> m_rollOverImage;
    bool m_imageDirty = false;
    TpZaveduImage* m_owner = nullptr;
    OOState m_state = kNormal;
    unsigned int m_backgroundColor = 0;
    int m_centerX, m_centerY;
};
