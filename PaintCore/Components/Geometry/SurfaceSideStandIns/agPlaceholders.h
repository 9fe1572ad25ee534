#pragma once

// Entries that the object system and the record builders call and whose own code
// comes with later parts of the library.  Their declarations are final; their
// definitions in agPlaceholders.cpp are placeholders that answer as for the plain
// case, until the part that builds each one moves it into its own file.

struct ag_ob;
struct ag_class_record;
struct ag_curve;
struct ag_shell;
struct ag_xss_sing_pt;

// Decides the outer flag of a closed shell with outer 0 by casting a ray from
// one of its faces through all of them.  Placeholder: the face intersection is
// not there yet, so the flag stays 0.
void ag_sh_outer_ray(ag_shell* shell);

// Unlinks and frees one singular point and nulls *p: 0, or 1 for a null record.
// Placeholder: nothing builds singular points yet, so only null records arrive.
int ag_db_xss_sing_pt(ag_xss_sing_pt** p);

// The slots of a class record that the class's own later code fills: copy gives
// null; read and write give -1, and so do the box getter and setter and the four
// changes of a geometric class; the rest keep the abstract answers.
void ag_placeholder_slots(ag_class_record* record);
