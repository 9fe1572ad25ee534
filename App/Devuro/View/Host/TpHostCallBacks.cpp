/*
 * Connects the engine's callback slots with the functions of the program. One table serves the
 * whole process: PntCallBackInitialize lets the engine's own functions fill their slots, sets the
 * others one by one and hands the finished table over at the end. The slots hold plain function
 * pointers, so a function whose signature differs from its slot does not compile.
 */
#include "TpHostCallBacks.h"

#include "PntHostFunctions.h"
#include "TpEngineTimers.h"
#include "TpHostFunctions.h"
#include "agGeometry.h"

PntCallBackTable& PntHostCallBackTable()
{
    // Built at the first call, so it can be used from any start-up code; every caller gets the
    // same object.
    static PntCallBackTable table;
    return table;
}

void PntCallBackInitialize()
{
    PntCallBackTable& t = PntHostCallBackTable();
    PntInstallHostFunctions(t); // 10, 11, 28 and 64
    t.m_getBackgroundColor = &ZUZ_TP_GetBackgroundColor;
    t.m_redrawAll = &ZUZ_TP_RedrawAll;
    t.m_getImageOrigin = &ZUZ_TP_GetImageOrigin;
    t.m_getImageSize = &ZUZ_TP_GetImageSize;
    t.m_isImageAboveGeometry = &ZUZ_TP_IsImageAboveGeometry;
    t.m_getImageData = &ZUZ_TP_GetImageData;
    t.m_isImageBlank = &ZUZ_TP_IsImageBlank;
    t.m_setImageBlank = &ZUZ_TP_SetImageBlank;
    // Both timer slots work on the process's table of TpEngineTimers, so these timers fire only
    // when ZUZ_Timer is called.
    t.m_startTimer = &ZUZ_TP_StartTimer;
    t.m_stopTimer = &ZUZ_TP_StopTimer;
    t.m_getDisplaySize = &ZUZ_TP_GetDisplaySize;
    t.m_mouseButtonPressed = &ZUZ_TP_MouseButtonPressed;
    t.m_forceUpdate = &ZUZ_TP_ForceUpdate;
    t.m_forceSelMaskUpdate = &ZUZ_TP_ForceSelMaskUpdate;
    t.m_sendTimerRefreshMsg = &ZUZ_TP_SendTimerRefreshMsg;
    t.m_setupTimerRefreshEventHandler = &ZUZ_TP_SetupTimerRefreshEventHandler;
    t.m_beginTimerBasedUpdate = &ZUZ_TP_BeginTimerBasedUpdate;
    t.m_endTimerBasedUpdate = &ZUZ_TP_EndTimerBasedUpdate;
    t.m_timeToUpdate = &ZUZ_TP_TimeToUpdate;
    // The viewer slots pass viewers as void pointers, which the host functions turn back into
    // TpCocoaLayerStackView.
    t.m_getViewerParms = &ZUZ_TP_GetViewerParms;
    t.m_allocateViewer = &ZUZ_TP_AllocateViewer;
    t.m_referenceViewer = &ZUZ_TP_ReferenceViewer;
    t.m_unReferenceViewer = &ZUZ_TP_UnReferenceViewer;
    t.m_setViewerParms = &ZUZ_TP_SetViewerParms;
    t.m_getViewerImage = &ZUZ_TP_GetViewerImage;
    t.m_verifyLSH = &ZUZ_TP_VerifyLSH;
    t.m_outputILimageDebug = &ZUZ_TP_OutputILimageDebug;
    t.m_confirmBox = &ZUZ_TP_ConfirmBox;
    t.m_slimVersion = &ZUZ_TP_SlimVersion;
    t.m_busyCursor = &ZUZ_TP_BusyCursor;
    t.m_getImageRGBScaleAndOffset = &ZUZ_TP_GetImageRGBScaleAndOffset;
    t.m_getImagePivotpoint = &ZUZ_TP_GetImagePivotpoint;
    t.m_setImageDepth = &ZUZ_TP_SetImageDepth;
    t.m_notifyLayerStackChanged = &ZUZ_TP_NotifyLayerStackChanged;
    t.m_notifyCurrentLayerChanged = &ZUZ_TP_NotifyCurrentLayerChanged;
    t.m_notifyImagePlaneChanged = &ZUZ_TP_NotifyImagePlaneChanged;
    t.m_delayedNotifyImagePlaneChanged = &ZUZ_TP_DelayedNotifyImagePlaneChanged;
    t.m_printStatus = &ZUZ_TP_PrintStatus;
    t.m_customizeImageGenerator = &ZUZ_TP_CustomizeImageGenerator;
    // The cast names the wanted signature and so selects the form of ag_delete that takes an
    // ag_ob**.
    t.m_agDelete = static_cast<int (*)(ag_ob**)>(&ag_delete);
    t.m_agCurveClosed = &ag_q_crv_clsd;
    t.m_agCurveFromBSpline = &ag_crv_bs;
    t.m_agCurveLength = &ag_len_crv;
    t.m_agEvaluateCurveTangent = &Ag_evaluate_crv_tangent;
    t.m_agCurveLengthToPoint = &Ag_get_crv_length_to_pt;
    t.m_agCurvePointAtDistance = &ag_crvp_fs_crv;
    // This slot and the next go to wrappers of the program, while the curve slots around them
    // point straight at the geometry library.
    t.m_agBSplineAllocate = &ZUZ_AG_BS_Allocate;
    t.m_agBox = &ZUZ_AG_Box;
    t.m_agCurveCopy = &ag_crv_copy;
    t.m_agBSplineCopy = &ag_bs_copy;
    t.m_agBSplineLength = &ag_len_bs;
    t.m_agBSplinePointAtDistance = &ag_crvp_fs_bs;
    t.m_applyWatermark = &ZUZ_TP_ApplyWatermark;
    t.m_changeWatermark = &ZUZ_TP_ChangeWatermark;
    t.m_beginStroke = &ZUZ_TP_BeginStroke;
    t.m_endStroke = &ZUZ_TP_EndStroke;
    t.m_strokePoints = &ZUZ_TP_StrokePoints;
    t.m_isBusy = &ZUZ_TP_IsBusy;
    // This is the overload that takes a table, not a call of this function itself. It has to come
    // last, since slots set after it would not be in the engine's copy.
    PntCallBackInitialize(t);
}
