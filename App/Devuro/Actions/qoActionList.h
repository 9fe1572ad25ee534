#pragma once

#include "qoVector.h"

class qoAction;

// Actions in order with one cursor.  It does not own them: whoever clears it
// destroys the actions first where that is meant.
class qoActionList
{
public:
    // The cursor on the first action; null when the list is empty.
    qoAction* getFirst();
    // The cursor on the next action; null past the end.
    qoAction* getNext();
    // The action after the cursor, which stays; null at the end.
    qoAction* peekNext() const;
    void addAction(qoAction* action);
    void clearList();
    int numItems() const { return m_actions.size(); }
    qoAction* at(int i) const { return m_actions[i]; }

private:
    qo::vector<qoAction*> m_actions;
    int m_cursor = -1;
};
