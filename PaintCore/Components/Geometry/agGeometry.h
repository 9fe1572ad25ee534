#pragma once

// The geometry library's one public header: the engine, its host-callback table,
// the guide tools and the library's own files include this and nothing else of
// it.  It fixes the names and the argument orders of the whole library.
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

#include "agTolerance.h"
#include "agMemory.h"
#include "agScratchList.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agSetup.h"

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

#include "agObject.h"
#include "agDispatch.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agBox.h"
#include "agSubStructure.h"
#include "agBuild.h"
#include "agList.h"
#include "agPoint.h"
#include "agPlaceholders.h"

#include "agSpline.h"
#include "agSplineEdit.h"
#include "agSplineAlgebra.h"
#include "agSplineDerivative.h"
#include "agBsZeros.h"
#include "agCompactSpline.h"
#include "agCompactSplineEval.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agPointOn.h"
#include "agCompat.h"
#include "agCurveEdit.h"
#include "agSplineClass.h"
#include "agCurveClass.h"
#include "agCurve.h"
#include "agCpList.h"
#include "agCplList.h"
#include "agBezStore.h"
#include "agHeapSort.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agClosestPoint.h"
#include "agEvalSpan.h"
#include "agEvalPower.h"
#include "agPlanePatch.h"
#include "agSearch.h"
#include "agCurveDerivatives.h"
#include "agFaceIso.h"
#include "agGenIter.h"
#include "agKnotInsert.h"
#include "agKnotShare.h"
#include "agSpanForm.h"
#include "agBezCopy.h"
#include "agPowerAlgebra.h"
#include "agPerpFeet.h"
#include "agRays.h"
#include "agConicWeights.h"
#include "agConic.h"
#include "agLength.h"
#include "agArcDistance.h"
#include "agShared.h"
#include "agEntries.h"
