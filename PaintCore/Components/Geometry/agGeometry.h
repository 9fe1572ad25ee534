#pragma once

// The geometry library's public header: it includes every part of the library,
// from the bottom up (each part has its folder; see this folder's
// CMakeLists.txt), and fixes the names and the argument orders of the whole
// library.  Code that stands on some parts only, the library's own included,
// includes the headers of those parts instead.
//
// Conventions: plain functions named ag_..., reporting through their result (0
// for success or "no", 1 for "yes", negative values for failure; functions that
// return objects give null on failure).  Nothing throws.  Results go into arrays
// the caller supplies, and a null output pointer means that output is not wanted.
// Vectors and points are arrays of doubles with their dimension passed on every
// call; a polynomial is an array of coefficients with an int degree, -1 being the
// zero polynomial.  Tolerances are the process-wide AG_tol_... doubles, and all
// memory comes from the hooks ag_al_mem and ag_dal_mem.  The library is used from
// one thread at a time, after ag_init (agSetup.h).

// The numeric floor.
#include "agTolerance.h"
#include "agMemory.h"
#include "agScratchList.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agProcess.h"
#include "agVector.h"
#include "agVectorQuery.h"
#include "agDistance.h"
#include "agScalar.h"
#include "agBinomial.h"
#include "agMatrix.h"
#include "agSolve.h"
#include "agZeroin.h"
#include "agPolyZero.h"
#include "agSpanZero.h"
#include "agHeapSort.h"
#include "agRays.h"

// The object system and the stream.
#include "agObject.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agDisplay.h"
#include "agStream.h"
#include "agBox.h"
#include "agList.h"
#include "agPoint.h"
#include "agCpList.h"
#include "agCplList.h"

// Stand-ins for the surface side.
#include "agPlaceholders.h"

// Splines and curves with their evaluation.
#include "agSubStructure.h"
#include "agBuild.h"
#include "agSpline.h"
#include "agCurve.h"
#include "agBezStore.h"
#include "agSearch.h"
#include "agEval.h"
#include "agEvalSpan.h"
#include "agEvalPower.h"
#include "agTangentsNormals.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agKnotShare.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agCompactSpline.h"
#include "agCompactSplineEval.h"
#include "agCompactSplineObject.h"
#include "agControlPoint.h"
#include "agCurveDerivatives.h"
#include "agPlanePatch.h"
#include "agGenIter.h"

// Knot and span algebra.
#include "agKnotInsert.h"
#include "agSpanForm.h"
#include "agSpanMeet.h"
#include "agSpanRecord.h"
#include "agSpanSetup.h"
#include "agExtremalPoints.h"
#include "agSpanPlane.h"
#include "agSplineEdit.h"
#include "agBezCopy.h"
#include "agPowerAlgebra.h"
#include "agPerpFeet.h"
#include "agConicWeights.h"
#include "agSplineAlgebra.h"
#include "agSplineDerivative.h"
#include "agBsZeros.h"
#include "agCompat.h"
#include "agSpanTree.h"
#include "agContactStart.h"

// Queries and editing.
#include "agCurveEdit.h"
#include "agSplineClass.h"
#include "agCurveClass.h"
#include "agCompactSplineClass.h"
#include "agClosestPoint.h"
#include "agClosestPointDriver.h"
#include "agPointOn.h"
#include "agConic.h"

// Surfaces.
#include "agSurface.h"
#include "agNetWalk.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceSetters.h"
#include "agSurfaceTransforms.h"
#include "agSurfaceCheck.h"
#include "agSurfaceStream.h"
#include "agSurfaceProcedural.h"
#include "agSurfaceSampling.h"
#include "agCake.h"
#include "agCap.h"
#include "agNetLineView.h"
#include "agSurfaceProperties.h"
#include "agSurfaceType.h"
#include "agDerivativeAlgebra.h"
#include "agSpanArray.h"
#include "agSpanPatchIteration.h"
#include "agAnalyticPairs.h"
#include "agPatchRecord.h"
#include "agPatchSetup.h"
#include "agSurfaceCurvePlane.h"
#include "agSurfaceList.h"
#include "agIsoCurves.h"
#include "agSurfaceConversions.h"
#include "agSurfaceSpanTree.h"
#include "agFittingPiece.h"
#include "agSurfaceKnots.h"
#include "agSurfaceQueries.h"
#include "agFaceIso.h"
#include "agSurfaceBoundary.h"
#include "agSurfaceSingularPoint.h"
#include "agSurfaceDistance.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceClosestTree.h"
#include "agNormalFoot.h"
#include "agPointOnSurface.h"
#include "agCompactSurface.h"
#include "agCompactSurfaceEval.h"
#include "agCompactSurfaceObject.h"
#include "agContactIteration.h"
#include "agSurfaceClosestPointDriver.h"
#include "agEdgeParameterMap.h"
#include "agPatchTree.h"
#include "agPointOnPatch.h"
#include "agEdgeOverlap.h"
#include "agVertexTrueUp.h"
#include "agFaceJoin.h"

// The classes of the topology and of intersection results.
#include "agTedgeClass.h"
#include "agTedgeDeltaArea.h"
#include "agTedgeDivide.h"
#include "agBoundaryRay.h"
#include "agTessellationBoundary.h"
#include "agFaceCopy.h"
#include "agFaceEdit.h"
#include "agShellOuter.h"
#include "agShellJoin.h"
#include "agBoundaryClass.h"
#include "agFaceClass.h"
#include "agShellClass.h"
#include "agPartClass.h"
#include "agAssemblyClass.h"
#include "agXccHeaderClass.h"
#include "agXcsHeaderClass.h"
#include "agXssHeaderClass.h"
#include "agXss3dHeaderClass.h"
#include "agXffHeaderClass.h"

// Intersections.
#include "agCurveCurveList.h"
#include "agCurveSurfaceList.h"
#include "agSpanSpan.h"
#include "agSpanPairs.h"

// Meshes and the objects beside them.
#include "agMeshAdjacency.h"
#include "agMeshClass.h"
#include "agMeshVertexClass.h"
#include "agMeshEdgeClass.h"
#include "agMeshFaceClass.h"
#include "agTssMesh.h"
#include "agTssMeshClass.h"
#include "agTriangleDomain.h"
#include "agTriBezier.h"
#include "agTriBezierClass.h"
#include "agPlate.h"
#include "agPlateClass.h"

// Guide strokes and conversion.
#include "agLength.h"
#include "agArcDistance.h"
#include "agShared.h"
#include "agEntries.h"

// The set-up.
#include "agSetup.h"
