#pragma once

// The object system.  Every object is a record whose first member is its int
// class id; for every id one class record names the class, gives its parent, the
// size of its object record, its check and compare messages and the slots that
// the generic entries (agDispatch.h) call.  The registry holds the class records
// by id; the set-up fills it once (ag_init, agSetup.h).

#include <cstddef>

struct ag_mmbox;

// The header of every object.  Object records derive from it, so that a record
// converts to ag_ob* and back with static_cast and its id stays the first member.
struct ag_ob
{
    int id;
};

// Class ids.  Ids run from 1 to 63; 0 is no class.
enum
{
    AG_OB_ID = 1,
    AG_GOB_ID = 2,
    AG_POB_ID = 3,
    AG_POB1_ID = 4,
    AG_POB2_ID = 5,
    AG_LIST_ID = 6,
    AG_POINT_ID = 7,
    AG_CP_LIST_ID = 8,
    AG_CPL_LIST_ID = 9,
    AG_SP_ARRAY_ID = 10,
    AG_SPLINE_ID = 11,
    AG_CURVE_ID = 12,
    AG_CRVS_LIST_ID = 13,
    AG_XCC_HEADER_ID = 14,
    AG_MESH_ID = 15,
    AG_MESHVERTEX_ID = 16,
    AG_MESHEDGE_ID = 17,
    AG_MESHFACE_ID = 18,
    AG_TRIBEZIER_ID = 19,
    AG_SURFACE_ID = 20,
    AG_SRFS_LIST_ID = 21,
    AG_XCS_HEADER_ID = 22,
    AG_XSS_3D_HEADER_ID = 23,
    AG_XSS_HEADER_ID = 24,
    AG_TEDGE_ID = 25,
    AG_BOUNDARY_ID = 26,
    AG_FACE_ID = 27,
    AG_SHELL_ID = 28,
    AG_PART_ID = 29,
    AG_ASSEMBLY_ID = 30,
    AG_XFF_HEADER_ID = 31,
    AG_PLATE_ID = 32,
    AG_TSS_MESH_ID = 33,
    AG_COMPACT_SURFACE_ID = 34,
    AG_COMPACT_SPLINE_ID = 35,
};
constexpr int AG_CLASS_TABLE_SIZE = 64;

// A class's two message tables, each an array of texts: entry 0 reads
// "0: N (what the table is for)", entries 1 to N begin with their number, a colon
// and a blank.  Texts of the check method first, of the compare method second.
struct ag_messages
{
    const char* const* check;
    const char* const* compare;
};

// The slots of a class, in the order of every class record.  A class fills the
// slots of its own level and of the levels above it; levels below stay empty.
// Where two names are given (in a union) they name one slot.
struct ag_class_record
{
    int parent;                    // id of the parent class; 0 for AG_OB
    const char* name;              // "AG_" and the class word
    void* spare;
    int size;                      // bytes of the class's object record
    const ag_messages* messages;   // null: the class has no messages

    // Every class.
    int (*check)(ag_ob* ob);                   // 0 sound, else the first failing check message
    int (*check_print)(ag_ob* ob, int indent); // the same tests, each failure printed: 100 or 0
    int (*compare)(ag_ob* a, ag_ob* b);        // 0 equal, else the first compare message
    ag_ob* (*copy)(ag_ob* ob);                 // a deep copy standing alone, or null
    ag_ob* (*create)(int id);                  // a new empty object, or null
    int (*del)(ag_ob** ob);                    // frees *ob and all it owns, nulls *ob
    int (*print)(ag_ob* ob, int level);
    int (*read)(void* stream, ag_ob* ob);      // fills a new object from the stream: 0 or -1
    int (*write)(ag_ob* ob, void* stream);     // 0 or -1
    ag_ob* (*next)(ag_ob* ob);
    ag_ob* (*prev)(ag_ob* ob);
    ag_ob* (*owner)(ag_ob* ob);
    ag_ob* (*index)(ag_ob* ob, int n);
    int (*count)(ag_ob* ob);
    int (*size_of)(ag_ob* ob);                 // bytes held, everything owned included
    int (*display)(ag_ob* ob);
    void* spare_ob[2];

    // Geometric classes (AG_GOB and below).  The box slots receive a level (2)
    // that they ignore.
    ag_mmbox* (*box)(ag_ob* ob, int level);
    int (*boxdel)(ag_ob* ob, int level);
    int (*box_get)(ag_ob* ob, double* min, double* max);
    int (*box_set)(ag_ob* ob, const double* min, const double* max);
    int (*dim)(ag_ob* ob);
    int (*mirror)(ag_ob* ob, const double* P, const double* N);
    int (*scale)(ag_ob* ob, const double* P, double s);
    int (*transform)(ag_ob* ob, const double* const* M);
    int (*translate)(ag_ob* ob, const double* V);
    void* spare_gob[4];

    // Parametric classes (AG_POB and below).
    int (*close_point)(ag_ob* ob, const double* P, double* params);
    int (*domain)(ag_ob* ob, double* range);
    int domain_dim;   // 0 for AG_POB, 1 for curves, 2 for surfaces
    int (*point_on)(ag_ob* ob, const double* P, double* params, double eps);
    void* spare_pob[3];

    // Curves (AG_POB1) and surfaces (AG_POB2).  A curve fills the first member of
    // each union, a surface the one named with 2.
    union {
        int (*in_domain)(ag_ob* ob, double t);
        int (*param_test)(ag_ob* ob, double t);
        int (*par_pos2)(ag_ob* ob, double u, double v);
    };
    union {
        int (*eval)(ag_ob* ob, int side, int nder, double** P, double t);
        int (*eval2)(ag_ob* ob, int quadrant, int nder, double** P, double u, double v);
    };
    union {
        int (*span_count)(ag_ob* ob);
        int (*span2_count)(ag_ob* ob, int* nu, int* nv);
    };
    union {
        int (*span_vector)(ag_ob* ob, double* T);
        int (*span2_vector)(ag_ob* ob, double* U, double* V);
    };
    // A curve class's own evaluation from above t of the position into P and,
    // where D1 is not null, the first derivative into D1 (P may be null, not
    // both), which ag_eval1_0 and ag_eval1_1 call at once instead of eval: its
    // answer is eval's from above (side 1) for those outputs, -1 for a t that
    // is not finite.  A class that leaves it null is evaluated through eval.
    int (*eval_above)(ag_ob* ob, double* P, double* D1, double t);
    union {
        ag_ob* (*divide)(ag_ob* ob, double t);
        ag_ob* (*divide1)(ag_ob* ob, double t);
    };
    union {
        ag_ob* (*divide2)(ag_ob* ob, int direction, double s);
        ag_ob* (*onetwo)(ag_ob* ob, int direction, double s);
    };
    void* spare_end[2];
};

// The registry: the record of an id (null above 63 or unregistered), the name of
// a registered id, the smallest registered id of a name (0 for null or none),
// the id of an object (0 for null).  The record is read inline from the
// registry's table, which only the registration writes: every generic entry
// reads it, and a call for it would cost the entries a frame of their own.
extern ag_class_record* ag__class_table[AG_CLASS_TABLE_SIZE];
inline ag_class_record* ag_get_class_record(unsigned id)
{
    return id < unsigned(AG_CLASS_TABLE_SIZE) ? ag__class_table[id] : nullptr;
}
const char* ag_name(unsigned id);
int ag_id(const char* name);
int ag_id_object(const void* ob);

// 1 when `ancestor` is id itself or one of its ancestors; 0 when ancestor is 0,
// id is above 63 or an id on the way is not registered.
int ag_child(unsigned id, int ancestor);

// 0 when the record of id exists and carries that parent, size and name; else 4
// no record, 1 another parent, 3 another size, 2 another or no name.  A class's
// check begins with it and answers 1 ("the class record is corrupt") on failure.
int ag_check_class_rec(int id, int parent, const char* name, int size);

// Registration.  ag__init_object empties the table, registers the five abstract
// classes and returns the table; each class's registration function writes its
// parent into its record and stores the record under its id.
ag_class_record** ag__init_object();
// Registers a class of its own at one of the free ids 36 to 63 after the set-up:
// 0, or -1 for another id, an id already taken, a null record or a parent that
// is not registered.  The record must outlive its use.
int ag_register_class(int id, int parent, ag_class_record* record);
void ag__register_record(ag_class_record** table, int id, int parent, ag_class_record* record);

// A record of the given name, object size and messages whose slots, down to the
// level of the abstract class `level` (AG_OB_ID to AG_POB2_ID), hold the
// abstract classes' own: create and copy make a zeroed record of the class's size,
// delete frees it, size answers it, read and write move no payload, the other
// slots answer 0 or null (-1 for close_point, domain and point_on, the curve's
// eval and the surface's span_vector).  The check slot suits only the abstract
// classes: every other class sets its own check and check_print.
ag_class_record ag_abstract_record(int level, const char* name, int size, const ag_messages* messages);

// The registration functions of the abstract classes (ag__init_object calls
// them) and of the object system's own classes.  Every other class declares its
// registration in its part's header; the set-up (ag_init, agSetup.h) calls them
// all in its order.
void ag__register_OB_ID(ag_class_record** table);
void ag__register_GOB_ID(ag_class_record** table);
void ag__register_POB_ID(ag_class_record** table);
void ag__register_POB1_ID(ag_class_record** table);
void ag__register_POB2_ID(ag_class_record** table);
void ag__register_LIST_ID(ag_class_record** table);
void ag__register_POINT_ID(ag_class_record** table);
void ag__register_CP_LIST_ID(ag_class_record** table);
void ag__register_CPL_LIST_ID(ag_class_record** table);
