/*
 * Links nodes into doubly linked lists that keep a sentinel at both ends, so linking and unlinking
 * need no case for an empty list or for its first or last node. A null m_next marks a node as
 * being on no list, which the unlinking code relies on. Nodes and their names come from the C heap
 * and go back to it together.
 */
#include "FLNodeList.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "FLError.h"

void FLinitlist(FLlist* list)
{
    list->m_head = FLnode();
    list->m_end = FLnode();
    list->m_head.m_next = &list->m_end;
    list->m_end.m_prev = &list->m_head;
}

bool FLinitnode(FLnode* node, int type, const char* name)
{
    // An old m_name is overwritten without being freed, so the node must not own one yet.
    node->m_next = node->m_prev = nullptr;
    node->m_type = type;
    node->m_name = nullptr;
    if (!name)
        return true;
    const size_t length = std::strlen(name) + 1;
    node->m_name = static_cast<char*>(std::malloc(length));
    if (!node->m_name) {
        FLseterror(FL_ERR_MEMORY);
        return false;
    }
    std::memcpy(node->m_name, name, length);
    return true;
}

FLnode* FLnewnode(size_t size, int type, const char* name)
{
    // calloc leaves the bytes behind the node at 0 for the caller's larger struct; constructing
    // the node touches its own part.
    void* memory = std::calloc(1, size < sizeof(FLnode) ? sizeof(FLnode) : size);
    if (!memory) {
        FLseterror(FL_ERR_MEMORY);
        return nullptr;
    }
    FLnode* node = new (memory) FLnode;
    if (!FLinitnode(node, type, name)) {
        std::free(memory);
        return nullptr;
    }
    return node;
}

void FLdelnode(FLnode* node)
{
    if (!node->m_next)
        return;
    node->m_prev->m_next = node->m_next;
    node->m_next->m_prev = node->m_prev;
    node->m_next = node->m_prev = nullptr;
}

void FLinsnode(FLnode* node, FLnode* after)
{
    node->m_prev = after;
    node->m_next = after->m_next;
    // This must come before the next line, which overwrites after->m_next and with it the way to
    // the old follower.
    after->m_next->m_prev = node;
    after->m_next = node;
}

void FLheadnode(FLlist* list, FLnode* node) { FLinsnode(node, &list->m_head); }

void FLtailnode(FLlist* list, FLnode* node) { FLinsnode(node, list->m_end.m_prev); }

void FLfreenode(FLnode* node)
{
    if (!node)
        return;
    FLdelnode(node);
    std::free(node->m_name);
    std::free(node);
}

FLnode* FLscanlist(FLlist* list, int (*test)(FLnode* node, void* value), void* value)
{
    // The next link is read after test returns, so test must not free or unlink a node for which
    // it answers 0.
    for (FLnode* node = list->m_head.m_next; node != &list->m_end; node = node->m_next) {
        if (test(node, value))
            return node;
    }
    return nullptr;
}

void FLclearlist(FLlist* list)
{
    // Freeing a node moves the head's link on, so the first node is taken again until the end
    // sentinel follows the head.
    while (list->m_head.m_next != &list->m_end)
        FLfreenode(list->m_head.m_next);
}

FLnode* FLgetnodebytype(FLlist* list, int type)
{
    for (FLnode* node = list->m_head.m_next; node != &list->m_end; node = node->m_next) {
        if (node->m_type == type)
            return node;
    }
    return nullptr;
}
