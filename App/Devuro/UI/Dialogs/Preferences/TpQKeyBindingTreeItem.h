#pragma once

#include <memory>
#include <vector>

#include <QString>

// A node of the hotkey tree: a group (command id -1) or a command with the
// key being edited and its factory key.  Nodes are shared-owned by their
// parent; the parent link is not owning.
class TpQKeyBindingTreeItem : public std::enable_shared_from_this<TpQKeyBindingTreeItem>
{
public:
    using Ptr = std::shared_ptr<TpQKeyBindingTreeItem>;

    // Where a changed hotkey of the command is shown.
    enum UpdateMask { kMenuItem = 1, kToolTip = 2, kMarkingMenu = 4 };

    explicit TpQKeyBindingTreeItem(int commandID);
    virtual ~TpQKeyBindingTreeItem();

    bool isCommand() const { return m_commandID != -1; }
    bool isGroup() const { return m_commandID == -1; }
    TpQKeyBindingTreeItem* getParent() const { return m_parent; }
    int getCommandID() const { return m_commandID; }
    const QString& getLabel() const { return m_label; }
    void setLabel(const QString& label) { m_label = label; }
    int getUpdateMask() const { return m_updateMask; }
    void setUpdateMask(int mask) { m_updateMask = mask; }
    int getKeyBinding() const { return m_keyBinding; }
    void setKeyBinding(int key) { m_keyBinding = key; }
    int getDefaultKeyBinding() const { return m_defaultKeyBinding; }
    void setDefaultKeyBinding(int key) { m_defaultKeyBinding = key; }

    int getChildCount() const { return int(m_children.size()); }
    // Empty for an index outside the children.
    Ptr getChild(int index) const;
    // The position of child among the children, -1 when it is none of them.
    int indexOf(const TpQKeyBindingTreeItem* child) const;
    bool appendChild(const Ptr& child);
    // Before position index, or at the end; false (and nothing changes) for a
    // node already anywhere below this one.
    bool insertChild(int index, const Ptr& child);
    // Whether node is below this one, at any depth.
    bool contains(const TpQKeyBindingTreeItem* node) const;

private:
    TpQKeyBindingTreeItem* m_parent = nullptr;
    int m_commandID;
    QString m_label;
    int m_updateMask = 0;
    int m_keyBinding = 0;
    int m_defaultKeyBinding = 0;
    std::vector<Ptr> m_children;
};
