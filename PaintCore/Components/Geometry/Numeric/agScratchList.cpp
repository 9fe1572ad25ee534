/*
 * Implements the default scratch hooks on malloc, pushing a link onto the caller's list only once
 * both link and block exist, so that a failure leaves the list unchanged.
 */
#include "agScratchList.h"

#include <cstdlib>

void* ag_alloca_malloc(ag_alloca_link** head, std::size_t bytes)
{
    if (!head)
        return nullptr;
    auto* link = static_cast<ag_alloca_link*>(std::malloc(sizeof(ag_alloca_link)));
    if (!link)
        return nullptr;
    // A request for 0 bytes takes 1, since malloc(0) may return null and would pass for a refusal.
    link->block = std::malloc(bytes ? bytes : 1);
    if (!link->block) {
        std::free(link);
        return nullptr;
    }
    link->next = *head;
    *head = link;
    return link->block;
}

void ag_alloca_malloc_free(ag_alloca_link** head)
{
    if (!head)
        return;
    while (*head) {
        ag_alloca_link* link = *head;
        *head = link->next;
        std::free(link->block);
        std::free(link);
    }
}

agScratchAllocHook ag_alloca = ag_alloca_malloc;
agScratchFreeHook ag_alloca_end = ag_alloca_malloc_free;
