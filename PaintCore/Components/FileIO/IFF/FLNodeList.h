#pragma once

#include <cstddef>

// The chunk reader's doubly linked lists: a head and an end sentinel around
// nodes that carry a type value and an optional copy of a name.  A struct of
// the reader's that lives on a list begins with its node.  Nothing here
// locks; a list is used by one thread at a time.

struct FLnode
{
    FLnode* m_next = nullptr; // null while on no list
    FLnode* m_prev = nullptr;
    int m_type = 0;
    char* m_name = nullptr;   // the node's own copy, or null
};

// The sentinels point into the list itself, so a list is never copied.
struct FLlist
{
    FLlist()
    {
        m_head.m_next = &m_end;
        m_end.m_prev = &m_head;
    }
    FLlist(const FLlist&) = delete;
    FLlist& operator=(const FLlist&) = delete;

    FLnode m_head; // before the first node
    FLnode m_end;  // after the last node
};

// Empties the list; what was on it is neither unlinked nor freed.
void FLinitlist(FLlist* list);
// Gives the node its type and a copy of name (none for null); the node is on
// no list afterwards.  False with 33 when the copy cannot be made.
bool FLinitnode(FLnode* node, int type, const char* name);
// A zero-filled node of size bytes (at least a node's), its type and name
// set; null with 33.  Freed with FLfreenode.
FLnode* FLnewnode(size_t size, int type, const char* name);
// Unlinks the node from its list; a node on no list is left as it is.
void FLdelnode(FLnode* node);
// Links the node, which is on no list, after the node after (a node of a
// list, or its head sentinel).
void FLinsnode(FLnode* node, FLnode* after);
// Links the node at the head of the list, or at its tail.
void FLheadnode(FLlist* list, FLnode* node);
void FLtailnode(FLlist* list, FLnode* node);
// Unlinks a node made by FLnewnode and frees it with its name; null accepted.
void FLfreenode(FLnode* node);
// Calls test with each node and value in order until it answers non-zero;
// that node, or null.
FLnode* FLscanlist(FLlist* list, int (*test)(FLnode* node, void* value), void* value);
// Frees every node of the list (FLfreenode); the list is empty afterwards.
void FLclearlist(FLlist* list);
// The first node of the type, or null.
FLnode* FLgetnodebytype(FLlist* list, int type);
