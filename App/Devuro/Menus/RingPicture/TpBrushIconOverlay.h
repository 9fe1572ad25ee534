#pragma once

#include "ilVQMemoryImg.h"
#include "qoReference.h"

class TpIconImage;

// One clickable cell of an icon picture: its owner's id, its place in the
// owner's picture, one picture for each of four states and a disabled flag.
// It draws nothing: its owner composites the cells and is told of every
// change of state, place or flag.  The owner creates and deletes its cells.
class TpBrushIconOverlay
{
public:
    // Not the tool ring's order.
    enum OOState : int {
        kNormal = 0,
        kRolledOver = 1,
        kPressed = 2,
        kDisabled = 3,
    };

    // Counted references to the pictures given; state normal, no owner.
    TpBrushIconOverlay(unsigned int id, int x, int y, ilVQMemoryImg* normal, ilVQMemoryImg* rollOver,
                       ilVQMemoryImg* pressed, ilVQMemoryImg* disabled, int scale);

    // The picture of a state 0 to 3 (not counted for the caller); null else.
    ilVQMemoryImg* GetImage(OOState state) const;
    // Replaces the picture of a state 0 to 3; the owner is not told.
    void SetImage(OOState state, ilVQMemoryImg* picture);
    OOState GetState() const { return m_state; }
    void SetState(OOState state);
    unsigned int GetId() const { return m_id; }
    void SetPosition(int x, int y);
    // Null detaches.
    void SetOwner__(TpIconImage* owner) { m_owner = owner; }
    bool IsDisabled() const { return m_disabled; }
    // Disabling shows the disabled picture; enabling always returns to normal.
    void SetDisabled(bool disabled);

    qo::Reference<ilVQMemoryImg> m_images[4];
    bool m_disabled = false;
    TpIconImage* m_owner = nullptr; // not owned
    OOState m_state = kNormal;
    int m_x, m_y;
    unsigned int m_id;
    int m_scale;

private:
    void tellOwner();
};
