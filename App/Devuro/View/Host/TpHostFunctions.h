#pragma once

#include <cstdint>

#include "PntCallBackTable.h"

// The functions the program puts into the engine's host table, in slot
// order.  "viewer" is the engine's handle of a layer stack's viewer, always a
// TpCocoaLayerStackView made by ZUZ_TP_AllocateViewer; "image" a flat memory
// image (ilVQMemoryImg), as ZUZ_TP_GetViewerImage hands them out.  Viewer
// handles are not checked.  The timer slots are TpEngineTimers' functions;
// the memory figures, the debug code and the swap-file stem are the engine's
// own (PntInstallHostFunctions).  Main thread only.

std::uint32_t ZUZ_TP_GetBackgroundColor();                                    // 0: opaque white
void ZUZ_TP_RedrawAll();                                                      // 1
void ZUZ_TP_GetImageOrigin(void* image, int& x, int& y, float& xScale, float& yScale); // 2: 0, 0, 1, 1
void ZUZ_TP_GetImageSize(void* image, int& width, int& height);              // 3: 2048 x 2048 for none
bool ZUZ_TP_IsImageAboveGeometry(void* image);                                // 4: false
void* ZUZ_TP_GetImageData(void* image);                                       // 5: its first pixel
bool ZUZ_TP_IsImageBlank(void* image);                                        // 6: true
void ZUZ_TP_SetImageBlank(void* image, bool blank);                           // 7
void ZUZ_TP_GetDisplaySize(int& width, int& height);                         // 12: 1920 x 1280
bool ZUZ_TP_MouseButtonPressed();                                             // 13: false
void ZUZ_TP_ForceUpdate(void* viewer);                                        // 14
void ZUZ_TP_ForceSelMaskUpdate(void* viewer, bool flag);                      // 15
void ZUZ_TP_SendTimerRefreshMsg(void* viewer);                                // 16
void ZUZ_TP_SetupTimerRefreshEventHandler();                                  // 17
void ZUZ_TP_BeginTimerBasedUpdate(void* viewer, int milliseconds);           // 18
void ZUZ_TP_EndTimerBasedUpdate(void* viewer);                                // 19
bool ZUZ_TP_TimeToUpdate(void* viewer);                                       // 20: fires due timers
ViewerParms* ZUZ_TP_GetViewerParms(void* viewer);                             // 21
// The viewer the parameters name, else a new one for the stack (so copies of
// a stack share their viewer); the engine takes the first count (slot 23).
void* ZUZ_TP_AllocateViewer(int stack, const ViewerParms& parms);            // 22
void ZUZ_TP_ReferenceViewer(void* viewer);                                    // 23
void ZUZ_TP_UnReferenceViewer(void* viewer);                                  // 24: deleted at 0
void ZUZ_TP_SetViewerParms(void* viewer, const ViewerParms& parms);          // 25
void* ZUZ_TP_GetViewerImage(void* viewer);                                    // 26: its canvas image
// Whether the current document's stack has a viewer that shows stack.
bool ZUZ_TP_VerifyLSH(int stack);                                             // 27
void ZUZ_TP_OutputILimageDebug(void* image);                                  // 29
// No question of the engine is confirmed unseen: the answer is no, and the
// question is logged.
bool ZUZ_TP_ConfirmBox(int kind, int a, int b, int* result, char* text);     // 30
bool ZUZ_TP_SlimVersion();                                                    // 31: false
void ZUZ_TP_BusyCursor(bool on);                                              // 32
void ZUZ_TP_GetImageRGBScaleAndOffset(void* image, float& rScale, float& gScale, float& bScale, float& aScale,
                                      float& rOffset, float& gOffset, float& bOffset, float& aOffset); // 33
void ZUZ_TP_GetImagePivotpoint(void* image, float& x, float& y);             // 34: 0, 0
void ZUZ_TP_SetImageDepth(void* image, bool flag);                            // 35
// The frame buffer of the current document's viewer is made anew.
void ZUZ_TP_NotifyLayerStackChanged(bool flag);                               // 36
void ZUZ_TP_NotifyCurrentLayerChanged();                                      // 37: the tool manager
void ZUZ_TP_NotifyImagePlaneChanged(void* image);                             // 38
// Refreshes the layer pane's and the timeline's thumbnails, unless a
// transform preview or a playing flipbook says not now.
void ZUZ_TP_DelayedNotifyImagePlaneChanged();                                 // 39
void ZUZ_TP_PrintStatus(const char* text);                                    // 40
void ZUZ_TP_CustomizeImageGenerator();                                        // 41
// A spline of the given one's dimension, degree, spans, rational flag and
// form, with its knots; null for null.
ag_spline* ZUZ_AG_BS_Allocate(ag_spline* spline);                             // 50
// Null: no box is supplied.
ag_mmbox* ZUZ_AG_Box(ag_curve* curve);                                        // 51
void ZUZ_TP_ApplyWatermark(unsigned int* pixels, int width, int height, int x, int y, int w, int h); // 59
void ZUZ_TP_ChangeWatermark();                                                // 60
void ZUZ_TP_BeginStroke();                                                    // 61
void ZUZ_TP_EndStroke();                                                      // 62
void ZUZ_TP_StrokePoints(int count, StrokeFeedbackPoint* points);             // 63
// Whether the current canvas view controller marks its stack busy.
bool ZUZ_TP_IsBusy();                                                         // 65
