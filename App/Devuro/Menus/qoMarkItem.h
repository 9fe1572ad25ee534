#pragma once

#include "qoMarkPosition.h"

#include "qoIString.h"

class qoMarkRender;

// One entry of a radial menu, owned by its menu.  Its position's distance is
// the inner radius at which the item starts; the item lies outwards from
// there.  Items do not know their menu.
class qoMarkItem
{
public:
    enum ItemState { Normal = 0, Disabled = 1, Selected = 2 };

    qoMarkItem(const qoString::IString& name, const qoString::IString& tooltip, int command,
               const qoMarkPosition& position, void* userData);
    virtual ~qoMarkItem();
    qoMarkItem(const qoMarkItem&) = delete;
    qoMarkItem& operator=(const qoMarkItem&) = delete;

    virtual void setTooltip(const qoString::IString& tooltip);
    // The centre of the item as a free position: half its width out from its
    // inner radius, a fifth of it in tight position.
    virtual qoMarkPosition getCenter() const;
    virtual float width() const = 0;
    virtual float height() const = 0;
    // (x, y) is where the menu's centre lies in the target's own frame.
    virtual void draw(qoMarkRender& render, bool showTooltip, float x, float y);
    virtual void drawShadow(qoMarkRender& render, bool showTooltip, float x, float y);
    // The item as drawn at the end of a gesture line, centred on (x, y).
    virtual void drawGestureSelection(float x, float y, qoMarkRender& render);
    virtual void drawSelf(qoMarkRender& render, bool showTooltip, float x, float y) = 0;
    virtual void drawShadowSelf(qoMarkRender& render, bool showTooltip, float x, float y);

    // The bounds around the centre, edges included in contains().
    void getBounds(float& top, float& left, float& bottom, float& right) const;
    float left() const;
    float bottom() const;
    bool contains(float x, float y) const;

    const qoString::IString& name() const { return m_name; }
    const qoString::IString& tooltip() const { return m_tooltip; }
    int command() const { return m_command; }
    const qoMarkPosition& position() const { return m_position; }
    int selectionState() const { return m_state; }
    bool isVisible() const { return m_visible; }
    bool isInTightPosition() const { return m_inTightPosition; }
    bool isDirty() const { return m_dirty; }
    void* userData() const { return m_userData; }

    void setName(const qoString::IString& name) { m_name = name; }
    void setCommand(int command) { m_command = command; }
    void setUserData(void* userData) { m_userData = userData; }
    void setInTightPosition(bool tight) { m_inTightPosition = tight; }
    void setDirty(bool dirty) { m_dirty = dirty; }
    void setVisible(bool visible) { m_visible = visible; }
    // Takes Normal, Disabled or Selected only; a change marks the item dirty.
    void setSelectionState(int state);

protected:
    qoString::IString m_name;
    qoString::IString m_tooltip;
    qoMarkPosition m_position;
    bool m_inTightPosition = false;
    void* m_userData;  // the owner's, not owned
    int m_command;
    ItemState m_state = Normal;
    bool m_dirty = true;
    bool m_visible = true;
};
