#include "agSetup.h"

#include "agAssemblyClass.h"
#include "agBinomial.h"
#include "agBoundaryClass.h"
#include "agCompactSplineClass.h"
#include "agCompactSplineObject.h"
#include "agCompactSurfaceObject.h"
#include "agCurve.h"
#include "agCurveClass.h"
#include "agFaceClass.h"
#include "agMeshClass.h"
#include "agMeshEdgeClass.h"
#include "agMeshFaceClass.h"
#include "agMeshVertexClass.h"
#include "agObject.h"
#include "agPartClass.h"
#include "agPlateClass.h"
#include "agPrint.h"
#include "agProcess.h"
#include "agShellClass.h"
#include "agSpanArray.h"
#include "agSpline.h"
#include "agSplineClass.h"
#include "agStream.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceList.h"
#include "agSurfaceProcedural.h"
#include "agSurfaceProperties.h"
#include "agTedgeClass.h"
#include "agTolerance.h"
#include "agTriBezierClass.h"
#include "agTssMeshClass.h"
#include "agXccHeaderClass.h"
#include "agXcsHeaderClass.h"
#include "agXffHeaderClass.h"
#include "agXss3dHeaderClass.h"
#include "agXssHeaderClass.h"

namespace {

bool sm_initialised = false;

} // namespace

int ag_init()
{
    if (sm_initialised)
        return 0;
    sm_initialised = true;
    AGI_mark_setup_thread();

    ag_binom_table_init();
    ag_binom_init();
    ag_init_tolerances();

    // Every class is registered explicitly, part by part: a registration that ran
    // from a static initialiser would be dropped with its object file when
    // nothing else of that file is linked.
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

    // The geometric methods of splines and curves, and the compact spline's
    // queries through a spline, stand on the editing code, a part above the
    // records that register the classes.
    AGI_spline_class_methods(table[AG_SPLINE_ID]);
    AGI_curve_class_methods(table[AG_CURVE_ID]);
    AGI_curve_list_class_methods(table[AG_CRVS_LIST_ID]);
    AGI_compact_spline_class_methods(table[AG_COMPACT_SPLINE_ID]);

    // The surfaces' own records on the sub-structure lists, and their
    // procedural iso-curves, for the parts below them.
    ag_sub_str_set_release(AG_SUB_SURFACE_REVOLUTION, ag_db_srf_rev_pro);
    ag_sub_str_set_release(AG_SUB_SURFACE_PRECISE, [](void** data, int) { ag_srf_db_prc(data); });
    ag_set_srf_prc_iso(ag_srf_prc_bs);

    ag_init_fread(ag_fread_stdio);
    ag_init_fwrite(ag_fwrite_stdio);
    ag_init_prstr(ag_prstr_stdout);
    return 0;
}
