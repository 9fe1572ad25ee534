#pragma once

// The shell class (AG_SHELL): a ring of faces sewn along twin trimming edges,
// closed (outer 1 normals out, -1 in) or open (outer 0: some trimming edge
// with a curve of its own has no twin).  Its registration and methods: check
// (faces, free edges against outer), compare, copy, print, stream (the twins
// of all its faces in one table), index and count over its faces, the box of
// its faces and the changes of shape, which it passes to its faces.

struct ag_class_record;
struct ag_shell;

void ag__register_SHELL_ID(ag_class_record** table);

// A deep copy of the shell, its faces sewn as in the source, owned by no part;
// null for a null shell or when memory is refused.
ag_shell* ag_sh_copy(ag_shell* shell);
