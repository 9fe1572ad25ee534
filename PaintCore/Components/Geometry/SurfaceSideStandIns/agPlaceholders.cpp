/*
 * Fills a class record with functions that only refuse: null for a copy, -1 for the rest.
 */
#include "agPlaceholders.h"

#include "agObject.h"

namespace {

ag_ob* noCopy(ag_ob*) { return nullptr; }
int noRead(void*, ag_ob*) { return -1; }
int noWrite(ag_ob*, void*) { return -1; }
int noBoxGet(ag_ob*, double*, double*) { return -1; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int noMirror(ag_ob*, const double*, const double*) { return -1; }
int noScale(ag_ob*, const double*, double) { return -1; }
int noTransform(ag_ob*, const double* const*) { return -1; }
int noTranslate(ag_ob*, const double*) { return -1; }

} // namespace

void ag_placeholder_slots(ag_class_record* r)
{
    r->copy = noCopy;
    r->read = noRead;
    r->write = noWrite;
    // The getter already in the record tells a geometric class from the others, so it must be
    // tested before it is overwritten below.
    if (!r->box_get)
        return;  // not a geometric class
    r->box_get = noBoxGet;
    r->box_set = noBoxSet;
    r->mirror = noMirror;
    r->scale = noScale;
    r->transform = noTransform;
    r->translate = noTranslate;
}
