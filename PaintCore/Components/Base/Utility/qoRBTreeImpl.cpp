/*
 * Implements the red-black tree on untyped nodes, calling through the type table for comparison,
 * searching and teardown. A header node embedded in the tree object ties it together: its parent
 * link is the root, its left and right links are the leftmost and rightmost nodes, and it doubles
 * as the end position. Insertions find a parent, link a red node in insertNode and repair the
 * colours in rebalance; erasing unlinks and repairs in unlinkForErase before the node is freed.
 * Nodes come from a pool owned by the tree, so swapping trees must swap the pools as well.
 */
#include "qoRBTreeImpl.h"

#include <initializer_list>
#include <utility>

#include "qoKeyedNodes.h"

namespace qo {

namespace {

const int kNodesPerBlock = 10;

RBTreeImpl::Node* minimum(RBTreeImpl::Node* x)
{
    while (x->left)
        x = x->left;
    return x;
}

RBTreeImpl::Node* maximum(RBTreeImpl::Node* x)
{
    while (x->right)
        x = x->right;
    return x;
}

// An absent child counts as black, as the red-black rules require of empty leaves.
bool isBlack(const RBTreeImpl::Node* x)
{
    return !x || x->colour == RBTreeImpl::kBlack;
}

} // namespace

RBTreeImpl::Node* RBTreeImpl::Node::next()
{
    Node* x = this;
    if (x->right)
        return minimum(x->right);
    Node* y = x->parent;
    // Climbs while x is a right child; the first ancestor reached from its left side is the
    // successor.
    while (x == y->right) {
        x = y;
        y = y->parent;
    }
    // Stepping past the rightmost node climbs to the header through the root.
    if (x->right != y)
        x = y;
    return x;
}

const RBTreeImpl::Node* RBTreeImpl::Node::next() const
{
    return const_cast<Node*>(this)->next();
}

RBTreeImpl::Node* RBTreeImpl::Node::prev()
{
    Node* x = this;
    // The header is the only red node whose grandparent is itself (or that has
    // no parent: the empty tree).
    if (x->colour == kRed && (!x->parent || x->parent->parent == x))
        return x->right;
    if (x->left)
        return maximum(x->left);
    // The leftmost node has no predecessor, so callers here compare with leftmost() before
    // stepping back.
    Node* y = x->parent;
    while (x == y->left) {
        x = y;
        y = y->parent;
    }
    return y;
}

const RBTreeImpl::Node* RBTreeImpl::Node::prev() const
{
    return const_cast<Node*>(this)->prev();
}

RBTreeImpl::RBTreeImpl(const TypeUtil* types)
    : m_count(0), m_types(types), m_nodes(static_cast<size_t>(types->nodeSize), kNodesPerBlock)
{
    resetHeader();
}

RBTreeImpl::~RBTreeImpl()
{
    destructAllNodes();
}

// Forgets the present nodes without destroying them, so the tree must be empty. The pool keeps the
// slot size set by the constructor, so the new table must describe nodes of that same size.
void RBTreeImpl::initialize(const TypeUtil* types)
{
    m_types = types;
    resetHeader();
    m_count = 0;
}

void RBTreeImpl::initialize(const RBTreeImpl& other)
{
    initialize(other.m_types);
    // The source is walked in ascending order, so the end is the right hint each time: after the
    // first node, one comparison with the rightmost key finds the place without a search.
    for (const Node* n = other.leftmost(); n != other.header(); n = n->next())
        insertNodeUnique(header(), other.key(n), other.value(n));
}

void RBTreeImpl::copy(const RBTreeImpl& other)
{
    if (&other == this)
        return;
    // The old contents go first, so an exception while copying leaves a shorter tree, not the
    // previous one.
    clear();
    for (const Node* n = other.leftmost(); n != other.header(); n = n->next())
        insertNodeUnique(header(), other.key(n), other.value(n));
}

void RBTreeImpl::clear()
{
    destructAllNodes();
}

void RBTreeImpl::destructAllNodes()
{
    // destructTree frees nodes without mending links, which leaves the header dangling until it is
    // reset just below.
    if (m_header.parent)
        m_types->destructTree(this, m_header.parent);
    resetHeader();
    m_count = 0;
}

// The type tables are not exchanged, so both trees must use the same one. Nodes keep their
// addresses, and iterators to them now belong to the other tree.
void RBTreeImpl::swap(RBTreeImpl& other)
{
    std::swap(m_header, other.m_header);
    std::swap(m_count, other.m_count);
    // The nodes live in their pool's memory, so the pool has to move with them.
    m_nodes.swap(other.m_nodes);
    // The root's parent link still names the old header, and an empty tree's copied left and right
    // links do too; each must point at the header that now owns it.
    for (RBTreeImpl* t : {this, &other}) {
        if (t->m_count == 0)
            t->resetHeader();
        else
            t->m_header.parent->parent = &t->m_header;
    }
}

RBTreeImpl::Node* RBTreeImpl::insertNodeUnique(const void* key, bool* inserted)
{
    return insertNodeUnique(key, nullptr, inserted);
}

RBTreeImpl::Node* RBTreeImpl::insertNodeUnique(const void* key, const void* value, bool* inserted)
{
    Node* parent = nullptr;
    // With keys 10, 20, 30 and 20 at the root, inserting 20 goes right, then left below 30. The
    // predecessor of 30 is 20, which is not less than the new key, so the existing node is
    // returned.
    bool left = m_types->insertionSearch(this, key, &parent);
    Node* j = parent;
    if (left) {
        // Left of the leftmost node there is no predecessor to compare with, so the key must be
        // new. An empty tree also ends up here, since its leftmost node is the header.
        if (j == leftmost()) {
            if (inserted)
                *inserted = true;
            return insertNode(nullptr, parent, key, value, true);
        }
        j = j->prev();
    }
    // j is the greatest key not above key: equal when it is not less.
    if (m_types->less(this->key(j), key)) {
        if (inserted)
            *inserted = true;
        return insertNode(nullptr, parent, key, value, left);
    }
    if (inserted)
        *inserted = false;
    return j;
}

RBTreeImpl::Node* RBTreeImpl::insertNodeUnique(Node* hint, const void* key, const void* value,
                                               bool* inserted)
{
    Node* pos = hint;
    LessFn less = m_types->less;
    Node* parent = nullptr;
    bool forceLeft = false;
    // The header carries no key, so this case must be settled before anything compares against
    // pos.
    if (pos == header()) {
        if (m_count > 0 && less(this->key(rightmost()), key))
            parent = rightmost();
    } else if (less(key, this->key(pos))) {
        if (pos == leftmost()) {
            parent = pos;
            forceLeft = true;
        } else {
            Node* before = pos->prev();
            if (less(this->key(before), key)) {
                // Of two in-order neighbours, either the first has no right child or the second
                // has no left child, and that gap is where the new node belongs. With 10, 20, 30,
                // root 20, hint 30 and key 25, node 20 has a right child, so 25 becomes the left
                // child of 30.
                if (!before->right) {
                    parent = before;
                } else {
                    parent = pos;
                    forceLeft = true;
                }
            }
        }
    } else if (less(this->key(pos), key)) {
        if (pos == rightmost()) {
            parent = pos;
        } else {
            Node* after = pos->next();
            if (less(key, this->key(after))) {
                if (!pos->right) {
                    parent = pos;
                } else {
                    parent = after;
                    forceLeft = true;
                }
            }
        }
    } else {
        // Neither key is less than the other, so the hint itself holds the key.
        if (inserted)
            *inserted = false;
        return pos;
    }
    // The hint did not help, or the key equals a neighbour of the hint. The full search settles
    // both cases.
    if (!parent)
        return insertNodeUnique(key, value, inserted);
    if (inserted)
        *inserted = true;
    return insertNode(nullptr, parent, key, value, forceLeft);
}

RBTreeImpl::Node* RBTreeImpl::insertNode(Node* x, Node* parent, const void* key, const void* value,
                                         bool forceLeft)
{
    // The order of the tests matters: the header has no key, so the comparison must not be reached
    // when parent is the header.
    bool insertLeft = forceLeft || x || parent == header() || m_types->less(key, this->key(parent));

    // Made before any link changes, so an exception here leaves the tree as it was.
    Node* z = makeKeyedNode<Node>(m_nodes, *m_types, key, value);

    z->left = nullptr;
    z->right = nullptr;
    z->parent = parent;
    z->colour = kRed;
    if (insertLeft) {
        parent->left = z; // the header's left is the leftmost: an empty tree's root
        if (parent == header()) {
            m_header.parent = z;
            m_header.right = z;
        } else if (parent == m_header.left) {
            // A new left child of the leftmost node becomes the leftmost. The right side below
            // keeps the rightmost link in the same way.
            m_header.left = z;
        }
    } else {
        parent->right = z;
        if (parent == m_header.right)
            m_header.right = z;
    }
    rebalance(z);
    ++m_count;
    return z;
}

void RBTreeImpl::eraseNode(Node* node)
{
    Node* y = unlinkForErase(node);
    // The memory is released after unlinking, because the repair still reads the node's links and
    // colour. The header must not be passed here.
    freeNode(y);
    --m_count;
}

int RBTreeImpl::eraseNodesMatching(const void* key)
{
    // Both bounds are found before anything is erased, so key may refer to the key inside the node
    // about to go.
    Node* first = lowerBound(key);
    Node* last = upperBound(key);
    int n = 0;
    while (first != last) {
        Node* next = first->next();
        eraseNode(first);
        first = next;
        ++n;
    }
    return n;
}

RBTreeImpl::Node* RBTreeImpl::findNode(const void* key) const
{
    Node* j = lowerBound(key);
    // The lower bound is not below key, so it matches unless key is less than it. The header test
    // comes first because the header has no key to compare.
    if (j == header() || m_types->less(key, this->key(j)))
        return header();
    return j;
}

void* RBTreeImpl::getValuePtr(const void* key)
{
    Node* j = lowerBound(key);
    // The lower bound is the node just after the gap where key belongs, which makes it an exact
    // hint and normally avoids a second search from the root.
    if (j == header() || m_types->less(key, this->key(j)))
        j = insertNodeUnique(j, key, nullptr);
    return value(j);
}

void RBTreeImpl::freeNode(Node* node)
{
    freeKeyedNode(m_nodes, *m_types, node);
}

void RBTreeImpl::rebalance(Node* x)
{
    // x is red throughout, and the one rule that can be broken is that its parent is red as well.
    // The root is black, so a red parent is not the root and a grandparent exists.
    while (x != m_header.parent && x->parent->colour == kRed) {
        Node* xpp = x->parent->parent;
        if (x->parent == xpp->left) {
            Node* y = xpp->right;
            // With a red uncle, recolouring keeps the black count of each path but turns the
            // grandparent red, so the check moves two levels up.
            if (y && y->colour == kRed) {
                x->parent->colour = kBlack;
                y->colour = kBlack;
                xpp->colour = kRed;
                x = xpp;
            } else {
                // An inner grandchild is first rotated to the outside, so that the single rotation
                // at the grandparent can finish the job.
                if (x == x->parent->right) {
                    x = x->parent;
                    rotateLeft(x);
                }
                x->parent->colour = kBlack;
                xpp->colour = kRed;
                rotateRight(xpp);
            }
        } else {
            Node* y = xpp->left;
            if (y && y->colour == kRed) {
                x->parent->colour = kBlack;
                y->colour = kBlack;
                xpp->colour = kRed;
                x = xpp;
            } else {
                // The mirror of the case above. Inserting 10, 20, 30 skips this step: 20 turns
                // black, 10 turns red, and rotating left at 10 makes 20 the root with 10 and 30 as
                // its children.
                if (x == x->parent->left) {
                    x = x->parent;
                    rotateRight(x);
                }
                x->parent->colour = kBlack;
                xpp->colour = kRed;
                rotateLeft(xpp);
            }
        }
    }
    // Recolouring may have reached the root and made it red. Making it black adds one to all paths
    // alike, and prev() needs a black root to tell it from the header.
    m_header.parent->colour = kBlack;
}

void RBTreeImpl::resetHeader()
{
    m_header.left = &m_header;
    m_header.right = &m_header;
    m_header.parent = nullptr;
    // The red colour is what lets prev() recognise the header.
    m_header.colour = kRed;
}

// Lifts x's right child, which must exist, into x's place without changing the in-order sequence;
// the header's leftmost and rightmost links therefore stay correct.
void RBTreeImpl::rotateLeft(Node* x)
{
    Node* y = x->right;
    x->right = y->left;
    if (y->left)
        y->left->parent = x;
    y->parent = x->parent;
    // The root has to be tested first: its parent is the header, whose left and right links name
    // the extreme nodes and must not be overwritten as if they were child links.
    if (x == m_header.parent)
        m_header.parent = y;
    else if (x == x->parent->left)
        x->parent->left = y;
    else
        x->parent->right = y;
    y->left = x;
    x->parent = y;
}

// The mirror of rotateLeft; x must have a left child.
void RBTreeImpl::rotateRight(Node* x)
{
    Node* y = x->left;
    x->left = y->right;
    if (y->right)
        y->right->parent = x;
    y->parent = x->parent;
    if (x == m_header.parent)
        m_header.parent = y;
    else if (x == x->parent->right)
        x->parent->right = y;
    else
        x->parent->left = y;
    y->right = x;
    x->parent = y;
}

// Takes z out of the tree and restores the red-black rules; returns z.
RBTreeImpl::Node* RBTreeImpl::unlinkForErase(Node* z)
{
    // References into the header, so assignments below update the tree itself and root stays
    // current through the rotations.
    Node*& root = m_header.parent;
    Node*& leftmostNode = m_header.left;
    Node*& rightmostNode = m_header.right;
    Node* y = z;
    Node* x = nullptr;
    // Tracked apart from x, because x is often null and then has no parent link to follow.
    Node* xParent = nullptr;

    if (!y->left) {
        x = y->right;
    } else if (!y->right) {
        x = y->left;
    } else {
        y = minimum(y->right); // z's successor takes z's place
        x = y->right;
    }

    // The successor is relinked into z's place instead of having its contents copied, so pointers
    // and iterators to it stay valid. z has two children here, so it is neither the leftmost nor
    // the rightmost node and those links need no change.
    if (y != z) {
        z->left->parent = y;
        y->left = z->left;
        if (y != z->right) {
            xParent = y->parent;
            if (x)
                x->parent = y->parent;
            y->parent->left = x;
            y->right = z->right;
            z->right->parent = y;
        } else {
            // The successor is z's own right child. It keeps its right subtree, so x still hangs
            // below y itself.
            xParent = y;
        }
        if (root == z)
            root = y;
        else if (z->parent->left == z)
            z->parent->left = y;
        else
            z->parent->right = y;
        y->parent = z->parent;
        // The successor takes z's colour, so z now carries the colour that really disappears from
        // the tree, and the test further down reads it from there.
        std::swap(y->colour, z->colour);
        y = z;
    } else {
        xParent = y->parent;
        if (x)
            x->parent = y->parent;
        if (root == z)
            root = x;
        else if (z->parent->left == z)
            z->parent->left = x;
        else
            z->parent->right = x;
        // The leftmost node has no left child, so its successor is either the minimum of its right
        // subtree or its parent. For the last node that parent is the header, which restores the
        // links of an empty tree.
        if (leftmostNode == z)
            leftmostNode = z->right ? minimum(x) : z->parent;
        if (rightmostNode == z)
            rightmostNode = z->left ? maximum(x) : z->parent;
    }

    // Removing a red node changes no black count. Removing a black one leaves the paths through x
    // one black short, which the loop repairs.
    if (y->colour != kRed) {
        // After the last node is erased, x and root are both null, so the loop is skipped and
        // xParent, then the header, is not treated as a tree node.
        while (x != root && isBlack(x)) {
            if (x == xParent->left) {
                // The sibling cannot be null: its side has at least one more black node than x's
                // side.
                Node* w = xParent->right;
                // A red sibling has black children, so this rotation gives x a black sibling and
                // leaves the cases below to finish.
                if (w->colour == kRed) {
                    w->colour = kBlack;
                    xParent->colour = kRed;
                    rotateLeft(xParent);
                    w = xParent->right;
                }
                // Turning the sibling red shortens its side too, which moves the deficit up to the
                // parent. Erasing 10 from an all-black 20 with children 10 and 30 reddens 30 and
                // stops at the root.
                if (isBlack(w->left) && isBlack(w->right)) {
                    w->colour = kRed;
                    x = xParent;
                    xParent = xParent->parent;
                } else {
                    // Just the near child of w is red. Rotating at w brings a red node to the far
                    // side, where the final rotation needs it.
                    if (isBlack(w->right)) {
                        w->left->colour = kBlack;
                        w->colour = kRed;
                        rotateRight(w);
                        w = xParent->right;
                    }
                    // The sibling takes over the parent's colour and position while the parent
                    // turns black on x's side. That supplies the missing black node without
                    // affecting anything above, so the loop can end.
                    w->colour = xParent->colour;
                    xParent->colour = kBlack;
                    if (w->right)
                        w->right->colour = kBlack;
                    rotateLeft(xParent);
                    break;
                }
            } else {
                // The same cases with left and right exchanged.
                Node* w = xParent->left;
                if (w->colour == kRed) {
                    w->colour = kBlack;
                    xParent->colour = kRed;
                    rotateRight(xParent);
                    w = xParent->left;
                }
                if (isBlack(w->right) && isBlack(w->left)) {
                    w->colour = kRed;
                    x = xParent;
                    xParent = xParent->parent;
                } else {
                    if (isBlack(w->left)) {
                        w->right->colour = kBlack;
                        w->colour = kRed;
                        rotateLeft(w);
                        w = xParent->left;
                    }
                    w->colour = xParent->colour;
                    xParent->colour = kBlack;
                    if (w->left)
                        w->left->colour = kBlack;
                    rotateRight(xParent);
                    break;
                }
            }
        }
        // If the loop stopped at a red node, painting it black makes up for the lost one; at the
        // root it does no harm. x is null when the tree became empty, and may be after a finishing
        // rotation.
        if (x)
            x->colour = kBlack;
    }
    return y;
}

} // namespace qo
