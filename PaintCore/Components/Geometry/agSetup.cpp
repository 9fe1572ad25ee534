#include "agSetup.h"

#include "agBinomial.h"
#include "agMemory.h"
#include "agObject.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTolerance.h"

#include <new>
#include <thread>

namespace {

bool sm_initialised = false;
std::thread::id sm_setupThread;

struct Cleanup
{
    void (*run)();
    Cleanup* next;
};
Cleanup* sm_first = nullptr;
Cleanup* sm_last = nullptr;

} // namespace

int ag_init()
{
    if (sm_initialised)
        return 0;
    sm_initialised = true;
    sm_setupThread = std::this_thread::get_id();

    ag_binom_table_init();
    ag_binom_init();
    ag_init_tolerances();

    ag_class_record** table = ag__init_object();
    ag__register_LIST_ID(table);
    ag__register_POINT_ID(table);
    ag__register_CP_LIST_ID(table);
    ag__register_CPL_LIST_ID(table);
    ag__register_SP_ARRAY_ID(table);
    ag__register_SPLINE_ID(table);
    ag__register_CURVE_ID(table);
    ag__register_CRVS_LIST_ID(table);
    ag__register_XCC_HEADER_ID(table);
    ag__register_MESH_ID(table);
    ag__register_MESHVERTEX_ID(table);
    ag__register_MESHEDGE_ID(table);
    ag__register_MESHFACE_ID(table);
    ag__register_TRIANGLE_ID(table);
    ag__register_SURFACE_ID(table);
    ag__register_COMPACT_SURFACE_ID(table);
    ag__register_COMPACT_SPLINE_ID(table);
    ag__register_SRFS_LIST_ID(table);
    ag__register_XCS_HEADER_ID(table);
    ag__register_XSS_3D_HEADER_ID(table);
    ag__register_XSS_HEADER_ID(table);
    ag__register_TEDGE_ID(table);
    ag__register_BOUNDARY_ID(table);
    ag__register_FACE_ID(table);
    ag__register_SHELL_ID(table);
    ag__register_PART_ID(table);
    ag__register_ASSEMBLY_ID(table);
    ag__register_XFF_HEADER_ID(table);
    ag__register_PLATE_ID(table);
    ag__register_TSS_MESH_ID(table);

    ag_init_fread(ag_fread_stdio);
    ag_init_fwrite(ag_fwrite_stdio);
    ag_init_prstr(ag_prstr_stdout);
    return 0;
}

int ag_cleanup()
{
    // The list is taken first, so that a clean-up that registers another one adds
    // it to the next clean-up.
    Cleanup* entry = sm_first;
    sm_first = sm_last = nullptr;
    while (entry) {
        Cleanup* next = entry->next;
        entry->run();
        void* memory = entry;
        ag_dal_mem(&memory, sizeof(Cleanup));
        entry = next;
    }
    return 0;
}

int ag_q_setup_thread()
{
    return !sm_initialised || std::this_thread::get_id() == sm_setupThread ? 1 : 0;
}

int ag_ws_log(void (*cleanup)())
{
    if (!cleanup)
        return -1;
    void* memory = ag_al_mem(sizeof(Cleanup));
    if (!memory)
        return -1;
    Cleanup* entry = new (memory) Cleanup{cleanup, nullptr};
    if (sm_last)
        sm_last->next = entry;
    else
        sm_first = entry;
    sm_last = entry;
    return 0;
}

int ag_o_check_srf_kinks_allowed()
{
    return 0;
}

int ag_o_check_edge_kinks_allowed()
{
    return 0;
}

int ag_o_check_edge_srf_tolerance_allowed()
{
    return 1;
}

int ag_o_check_empty_face_boundaries_allowed()
{
    return 0;
}

int ag_o_check_bad_normals_allowed()
{
    return 0;
}

int ag_o_check_bad_boundary_orientation_allowed()
{
    return 0;
}

int ag_o_check_pedge_outside_test()
{
    return 1;
}
