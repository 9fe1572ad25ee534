#pragma once

// The class of surface-surface results in segments (AG_XSS_HEADER): its
// registration, the release of its three lists, and its methods: create,
// check of the surfaces, tolerances and lists, compare of the surfaces,
// tolerances, curve segments and reference points, delete, print, display of
// the reference points and segment curves, no links, the count of its curve
// segments and the index of their curves, size, and no stream form (read and
// write give -2).  Its copy is null.

struct ag_class_record;
struct ag_xss_header;

void ag__register_XSS_HEADER_ID(ag_class_record** table);

// Frees the header's point segments (with their point nodes), curve segments
// (with their three curves) and reference points, and nulls the three heads;
// nothing for a null header.
void ag_db_Hsegs_contents(ag_xss_header* header);
