#pragma once

// The class of surface-surface results in segments (AG_XSS_HEADER): its
// registration, the release of its three lists, and the methods the result
// headers share: create, delete, no links, the count of its curve segments and
// the index of their curves, size, and no stream form (read and write give -2).
// Its check tests the class record only.

struct ag_class_record;
struct ag_xss_header;

void ag__register_XSS_HEADER_ID(ag_class_record** table);

// Frees the header's point segments (with their point nodes), curve segments
// (with their three curves) and reference points, and nulls the three heads;
// nothing for a null header.
void ag_db_Hsegs_contents(ag_xss_header* header);
