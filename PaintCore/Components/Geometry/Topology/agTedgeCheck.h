#pragma once

// The trimming edge's tests of soundness and its comparison, for the class
// record's check, check-with-messages and compare slots.

struct ag_ob;
struct ag_tedge;

// The first failing test's code, 0 when the trimming edge is sound.
int AGI_te_check(ag_ob* ob);
// Every test, each failure printed at the indent level: 100 when any failed.
int AGI_te_check_print(ag_ob* ob, int indent);
// The first difference of b from a (1 to 7), 0 when they agree.
int AGI_te_compare(ag_ob* a, ag_ob* b);

// Whether the 3-D curve and the parameter-plane curve run the same way and lie
// on each other inside: 0 they agree, 1 a quarter point of the pedge lies off
// the 3-D curve, 2 the 3-D curve does not advance in the trimming edge's
// direction; negative when the test cannot be made.
int AGI_te_interior_test(ag_tedge* te);
