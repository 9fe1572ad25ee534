#pragma once

// Entries that the object system and the record builders call and whose own code
// comes with later parts of the library.  Their declarations are final; their
// definitions in agPlaceholders.cpp are placeholders that answer as for the plain
// case, until the part that builds each one moves it into its own file.

struct ag_ob;
struct ag_class_record;

// The slots of a class record that the class's own later code fills: copy gives
// null; read and write give -1, and so do the box getter and setter and the four
// changes of a geometric class; the rest keep the abstract answers.
void ag_placeholder_slots(ag_class_record* record);
