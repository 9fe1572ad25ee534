/*
 * Keeps an owner's cached data in a singly linked list with the newest entry in front, so a search
 * that stops at the first match finds the newest of its kind. A data block and its entry record
 * are freed separately, which lets removal hand the data out and drop just the record. The release
 * table and the iso-curve hook are shared by all lists and read at the moment of use, so
 * installing one also affects entries already attached.
 */
#include "agSubStructure.h"

#include "agBuild.h"
#include "agCurveRecords.h"
#include "agMemory.h"
#include "agPrecisionForm.h"
#include "agSurfaceRecords.h"

#include <new>

namespace {

constexpr int kReleaseKinds = 64;
agSubStrRelease sm_releases[kReleaseKinds] = {};
agSrfPrcIsoHook sm_srfPrcIso = nullptr;

// Releases the entry's data by its kind and leaves the data pointer null.
void releaseData(ag_sub_str* entry)
{
    if (!entry->data)
        return;
    switch (entry->kind) {
    case AG_SUB_LENGTH: {
        auto* lengths = static_cast<ag_lbs*>(entry->data);
        ag_db_lbs(&lengths);
        break;
    }
    case AG_SUB_SPLINE_PRECISE:
        ag_bs_db_prc(&entry->data);
        break;
    default:
        // The range test guards the table index: kind 64 or -1 goes by its size, and a negative
        // size counts as 0.
        if (entry->kind >= 0 && entry->kind < kReleaseKinds && sm_releases[entry->kind])
            sm_releases[entry->kind](&entry->data, entry->size);
        else
            ag_dal_mem(&entry->data, entry->size > 0 ? std::size_t(entry->size) : 0);
        break;
    }
    entry->data = nullptr;
}

void releaseEntry(ag_sub_str** entry)
{
    void* memory = *entry;
    ag_dal_mem(&memory, sizeof(ag_sub_str));
    *entry = nullptr;
}

} // namespace

void ag_sub_str_set_release(int kind, agSubStrRelease release)
{
    if (kind >= 0 && kind < kReleaseKinds)
        sm_releases[kind] = release;
}

int ag_sub_str_add(ag_sub_str** head, void* data, int kind, int size, int mode)
{
    if (!head)
        return 0;
    if (mode <= 2) {
        ag_sub_str* existing = *head;
        while (existing && existing->kind != kind)
            existing = existing->next;
        if (existing && mode == 1)
            return 0;
        // The old entry stays linked with null data. The new one goes in front and hides it, and
        // once that is removed the kind answers null.
        if (existing)
            releaseData(existing);
    }
    void* memory = ag_al_mem(sizeof(ag_sub_str));
    if (!memory)
        return 0;
    *head = new (memory) ag_sub_str{*head, kind, size, data};
    return 1;
}

void* ag_sub_str_get(ag_sub_str** head, int kind)
{
    for (ag_sub_str* entry = head ? *head : nullptr; entry; entry = entry->next)
        if (entry->kind == kind)
            return entry->data;
    return nullptr;
}

void* ag_sub_str_rem(ag_sub_str** head, int kind)
{
    if (!head)
        return nullptr;
    // Walking the links rather than the entries lets the head and a later entry be unlinked by the
    // same assignment.
    for (ag_sub_str** link = head; *link; link = &(*link)->next) {
        if ((*link)->kind != kind)
            continue;
        ag_sub_str* entry = *link;
        void* data = entry->data;
        *link = entry->next;
        releaseEntry(&entry);
        return data;
    }
    return nullptr;
}

void ag_sub_str_clr(ag_sub_str** head)
{
    if (!head)
        return;
    while (*head) {
        ag_sub_str* entry = *head;
        *head = entry->next;
        releaseData(entry);
        releaseEntry(&entry);
    }
}

int ag_q_srf_prc(ag_surface* srf)
{
    return srf && ag_sub_str_get(&srf->sub_str, AG_SUB_SURFACE_PRECISE) ? 1 : 0;
}

void ag_set_srf_prc_iso(agSrfPrcIsoHook hook)
{
    sm_srfPrcIso = hook;
}

ag_spline* AGI_srf_prc_iso(ag_surface* srf, ag_spline* bs, int fixedV, double parameter)
{
    return sm_srfPrcIso ? sm_srfPrcIso(srf, bs, fixedV, parameter) : nullptr;
}
