/*
 * Keeps a doubly linked list of branch records intact while records are inserted, removed or freed
 * together; the links of both neighbours change with each insertion.
 */
#include "agSingularBranch.h"

#include "agAllocate.h"
#include "agLinks.h"

ag_xss_sing_pt* ag_bld_xss_sing_pt(ag_xss_sing_pt* prev, ag_xss_sing_pt* next)
{
    if ((prev && prev->next != next) || (next && next->prev != prev))
        return nullptr;
    ag_xss_sing_pt* p = AGI_alloc_record<ag_xss_sing_pt>();
    if (!p)
        return nullptr;
    p->prev = prev;
    p->next = next;
    if (prev)
        prev->next = p;
    if (next)
        next->prev = p;
    return p;
}

int ag_db_xss_sing_pt(ag_xss_sing_pt** p)
{
    if (!p || !*p)
        return 1;
    AGI_unlink(*p);
    AGI_free_record(p);
    return 0;
}

int ag_db_xss_sing_pt_lst(ag_xss_sing_pt** p)
{
    if (!p || !*p)
        return 1;
    ag_xss_sing_pt* first = *p;
    while (first->prev && first->prev != *p)
        first = first->prev;
    // The successor is read before the record is freed; a record linked to itself counts as the
    // last.
    while (first) {
        ag_xss_sing_pt* next = first->next == first ? nullptr : first->next;
        ag_db_xss_sing_pt(&first);
        first = next;
    }
    *p = nullptr;
    return 0;
}
