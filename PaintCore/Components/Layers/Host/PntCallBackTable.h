#pragma once

#include <cstdint>
#include <string>

struct LineSeg;
struct StrokeFeedbackPoint;
struct TessPt;
struct ViewerParms;
struct ag_curve;
struct ag_mmbox;
struct ag_ob;
struct ag_spline;
struct ilTile;

// The host's side of the engine: 66 plain functions that the application
// supplies at start-up and that the engine calls whenever it needs something
// only the host knows (viewers, timers, memory figures, the swap-file name...).
// The engine keeps its own copy inside PaintCore and calls nothing else.

using PntHostMemoryFunction = std::int64_t (*)();   // kilobytes
using PntHostSwapFileNameFunction = std::string (*)();
using PntHostCellDebugFunction = int (*)();
using PntHostNoticeFunction = void (*)();
using PntHostFlagNoticeFunction = void (*)(bool);
using PntHostQueryFunction = bool (*)();
// A packed colour: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
using PntHostColorFunction = std::uint32_t (*)();
// Host images are opaque to the engine: it only asks for their size and pixels.
using PntHostImageSizeFunction = void (*)(void* image, int& width, int& height);
using PntHostImageDataFunction = void* (*)(void* image);
using PntHostTimerCallback = void (*)(void* data);
// Whether the canvas of a stack slot is the one the host shows.
using PntHostStackQueryFunction = bool (*)(int stack);
// Returns the timer id, 1 to 64, or -1 when every engine timer is taken.
using PntHostStartTimerFunction = int (*)(int milliseconds, PntHostTimerCallback callback, void* data);
using PntHostStopTimerFunction = void (*)(int id);
using PntHostDisplaySizeFunction = void (*)(int& width, int& height);
using PntHostViewerFunction = void (*)(void* viewer);
using PntHostViewerImageFunction = void* (*)(void* viewer);
using PntHostGetViewerParmsFunction = ViewerParms* (*)(void* viewer);
// The viewer the parameters already name, else a new one for the stack slot.
using PntHostAllocateViewerFunction = void* (*)(int slot, const ViewerParms& parms);
using PntHostSetViewerParmsFunction = void (*)(void* viewer, const ViewerParms& parms);
// A status or warning text for the host to show.
using PntHostPrintStatusFunction = void (*)(const char* text);

// The image questions the engine does not ask: an image's origin and scales,
// whether it is blank, its pivot, its depth.
using PntHostImageOriginFunction = void (*)(void* image, int& x, int& y, float& xScale, float& yScale);
using PntHostImageQueryFunction = bool (*)(void* image);
using PntHostImageFlagFunction = void (*)(void* image, bool flag);
using PntHostImagePivotFunction = void (*)(void* image, float& x, float& y);
using PntHostViewerFlagFunction = void (*)(void* viewer, bool flag);
// A question for the user (its kind, three values, a result, a text); true
// when confirmed.
using PntHostConfirmFunction = bool (*)(int kind, int a, int b, int* result, char* text);
// Marks a canvas of packed pixels: the pixels, their width and height, and a
// box.
using PntHostWatermarkFunction = void (*)(unsigned int* pixels, int width, int height, int x, int y, int w,
                                          int h);
// The points of a stroke as it is drawn.
using PntHostStrokePointsFunction = void (*)(int count, StrokeFeedbackPoint* points);

// The screen update's calls.
using PntHostImageFunction = void (*)(void* image);
using PntHostTimedUpdateFunction = void (*)(void* viewer, int milliseconds);
using PntHostViewerQueryFunction = bool (*)(void* viewer);
// The per-channel display scale (red, green, blue, alpha) and then offset of
// a viewer's image, each in 0 to 1.
using PntHostImageScaleAndOffsetFunction = void (*)(void* image, float& rScale, float& gScale, float& bScale,
                                                    float& aScale, float& rOffset, float& gOffset, float& bOffset,
                                                    float& aOffset);

// The geometry library's curve functions, through which a stroke follows a
// guide curve; the host hands the library's own functions over unchanged.
using PntHostAgDeleteFunction = int (*)(ag_ob** object);
using PntHostAgCurveQueryFunction = int (*)(ag_curve* curve);
using PntHostAgCurveFromBSplineFunction = ag_curve* (*)(ag_spline* spline);
using PntHostAgCurveLengthFunction = double (*)(ag_curve* curve, int* errors, double tolerance);
using PntHostAgCurveTangentFunction = int (*)(ag_curve* curve, double* tangent, double t);
using PntHostAgLengthToPointFunction = int (*)(ag_ob* curve, const double* point, const double* t, double* length);
using PntHostAgCurvePointAtDistanceFunction = int (*)(ag_curve* curve, double* point, double* t, int* error,
                                                      double distance, double tolerance);
// A new spline of the given one's dimension, degree, spans, rational flag, form
// and knots.
using PntHostAgBSplineAllocateFunction = ag_spline* (*)(ag_spline* spline);
// The curve's own box (minimum and maximum x, y), kept by the curve; null
// when there is none.
using PntHostAgBoxFunction = ag_mmbox* (*)(ag_curve* curve);
using PntHostAgCurveCopyFunction = ag_curve* (*)(ag_curve* curve, ag_curve* target);
using PntHostAgBSplineCopyFunction = ag_spline* (*)(ag_spline* spline, ag_spline* next, ag_spline* prev);
using PntHostAgBSplineLengthFunction = double (*)(ag_spline* spline, int* errors, double tolerance);
using PntHostAgBSplinePointAtDistanceFunction = int (*)(ag_spline* spline, double* point, double* t, int* error,
                                                        double distance, double tolerance);

// The feature pairs of a warp shape: corresponding points on its stroke curve
// (where the result is drawn) and its warp curve.  The service allocates both
// lists with new[] and the caller frees them with delete[]; count is their
// common length.
using PntHostWarpFeaturesFunction = void (*)(ag_curve* strokeCurve, ag_curve* warpCurve, TessPt*& first,
                                             TessPt*& second, int& count);

// The curve services of the vector shapes, which the shipped host leaves
// empty.  The outline of a curve as the closed polygon of its line segments,
// in the pixels of the box's image: an array made with new[] that the caller
// owns, its length in *count; null (and 0) when the curve gives none.
using PntHostAgCurveLinesFunction = LineSeg* (*)(ag_curve* curve, const ilTile& box, int* count);
// One stamp position along a span, in the pixels of the image stroked.
using PntHostSpanStampFunction = void (*)(void* context, double x, double y);
// Walks one spline span from its start to its end, calling stamp with context
// for positions spacing pixels apart, and puts their number in *stamps.  0, or
// -1 when the span cannot be walked.
using PntHostAgStrokeSpanFunction = int (*)(ag_spline* span, double spacing, PntHostSpanStampFunction stamp,
                                            void* context, int* stamps);

// One member per slot, in slot order; a null slot means the host offers no
// function there.  The two memory slots may stay null (the image store then
// assumes 2048 MB); the swap-file name and the cell-debug code are called
// without a test once the image store uses them.  The layer model reaches the
// other slots through PntHost.h, which treats a null slot as a host that does
// nothing and answers empty.
struct PntCallBackTable
{
    PntHostColorFunction m_getBackgroundColor = nullptr;        // 0
    PntHostNoticeFunction m_redrawAll = nullptr;                // 1
    PntHostImageOriginFunction m_getImageOrigin = nullptr;      // 2
    PntHostImageSizeFunction m_getImageSize = nullptr;          // 3
    PntHostImageQueryFunction m_isImageAboveGeometry = nullptr; // 4
    PntHostImageDataFunction m_getImageData = nullptr;          // 5
    PntHostImageQueryFunction m_isImageBlank = nullptr;         // 6
    PntHostImageFlagFunction m_setImageBlank = nullptr;         // 7
    PntHostStartTimerFunction m_startTimer = nullptr;           // 8
    PntHostStopTimerFunction m_stopTimer = nullptr;             // 9
    PntHostMemoryFunction m_totalPhysicalMemory = nullptr;      // 10
    PntHostMemoryFunction m_availablePhysicalMemory = nullptr;  // 11
    PntHostDisplaySizeFunction m_getDisplaySize = nullptr;      // 12
    PntHostQueryFunction m_mouseButtonPressed = nullptr;        // 13
    PntHostViewerFunction m_forceUpdate = nullptr;              // 14
    PntHostViewerFlagFunction m_forceSelMaskUpdate = nullptr;   // 15
    PntHostViewerFunction m_sendTimerRefreshMsg = nullptr;      // 16
    PntHostNoticeFunction m_setupTimerRefreshEventHandler = nullptr; // 17
    PntHostTimedUpdateFunction m_beginTimerBasedUpdate = nullptr; // 18
    PntHostViewerFunction m_endTimerBasedUpdate = nullptr;      // 19
    PntHostViewerQueryFunction m_timeToUpdate = nullptr;        // 20
    PntHostGetViewerParmsFunction m_getViewerParms = nullptr;   // 21
    PntHostAllocateViewerFunction m_allocateViewer = nullptr;   // 22
    PntHostViewerFunction m_referenceViewer = nullptr;          // 23
    PntHostViewerFunction m_unReferenceViewer = nullptr;        // 24
    PntHostSetViewerParmsFunction m_setViewerParms = nullptr;   // 25
    PntHostViewerImageFunction m_getViewerImage = nullptr;      // 26
    PntHostStackQueryFunction m_verifyLSH = nullptr;            // 27
    PntHostCellDebugFunction m_cellDebug = nullptr;             // 28
    PntHostImageFunction m_outputILimageDebug = nullptr;        // 29
    PntHostConfirmFunction m_confirmBox = nullptr;             // 30
    PntHostQueryFunction m_slimVersion = nullptr;               // 31
    PntHostFlagNoticeFunction m_busyCursor = nullptr;           // 32
    PntHostImageScaleAndOffsetFunction m_getImageRGBScaleAndOffset = nullptr; // 33
    PntHostImagePivotFunction m_getImagePivotpoint = nullptr;   // 34
    PntHostImageFlagFunction m_setImageDepth = nullptr;         // 35
    PntHostFlagNoticeFunction m_notifyLayerStackChanged = nullptr; // 36
    PntHostNoticeFunction m_notifyCurrentLayerChanged = nullptr; // 37
    PntHostImageFunction m_notifyImagePlaneChanged = nullptr;   // 38
    PntHostNoticeFunction m_delayedNotifyImagePlaneChanged = nullptr; // 39
    PntHostPrintStatusFunction m_printStatus = nullptr;         // 40
    // Installs the host's texture generators (ImageGntrController::SetGeneratorMaker).
    PntHostNoticeFunction m_customizeImageGenerator = nullptr;  // 41
    PntHostAgDeleteFunction m_agDelete = nullptr;               // 42
    PntHostAgCurveQueryFunction m_agCurveClosed = nullptr;       // 43
    PntHostAgCurveFromBSplineFunction m_agCurveFromBSpline = nullptr; // 44
    PntHostAgCurveLengthFunction m_agCurveLength = nullptr;      // 45
    void (*m_empty46)() = nullptr;                              // 46, never filled
    PntHostAgCurveTangentFunction m_agEvaluateCurveTangent = nullptr; // 47
    PntHostAgLengthToPointFunction m_agCurveLengthToPoint = nullptr; // 48
    PntHostAgCurvePointAtDistanceFunction m_agCurvePointAtDistance = nullptr; // 49
    PntHostAgBSplineAllocateFunction m_agBSplineAllocate = nullptr; // 50
    PntHostAgBoxFunction m_agBox = nullptr;                      // 51
    PntHostAgCurveCopyFunction m_agCurveCopy = nullptr;          // 52
    PntHostAgBSplineCopyFunction m_agBSplineCopy = nullptr;      // 53
    PntHostAgBSplineLengthFunction m_agBSplineLength = nullptr;  // 54
    PntHostAgBSplinePointAtDistanceFunction m_agBSplinePointAtDistance = nullptr; // 55
    PntHostAgCurveLinesFunction m_agCurveLines = nullptr;        // 56
    PntHostAgStrokeSpanFunction m_agStrokeSpan = nullptr;        // 57
    PntHostWarpFeaturesFunction m_getWarpFeatures = nullptr;    // 58
    PntHostWatermarkFunction m_applyWatermark = nullptr;        // 59
    PntHostNoticeFunction m_changeWatermark = nullptr;          // 60
    PntHostNoticeFunction m_beginStroke = nullptr;              // 61
    PntHostNoticeFunction m_endStroke = nullptr;                // 62
    PntHostStrokePointsFunction m_strokePoints = nullptr;       // 63
    // Returns the path for a new swap file; an empty text when the host has none.
    PntHostSwapFileNameFunction m_getSwapFileName = nullptr;    // 64
    PntHostQueryFunction m_isBusy = nullptr;                    // 65
};

constexpr int kPntCallBackSlotCount = 66;
static_assert(sizeof(PntCallBackTable) == kPntCallBackSlotCount * sizeof(void*),
              "one pointer per host slot");

// Copies the host's table into the engine's copy held by PaintCore.  The
// application calls it once at start-up, before the engine initialises; later
// changes to the host's own table reach the engine only through another call.
void PntCallBackInitialize(const PntCallBackTable& hostTable);

// Installs a table for as long as it lives and then puts back the one that was
// installed before: lets a test act as the host.
class PntScopedCallBacks
{
public:
    explicit PntScopedCallBacks(const PntCallBackTable& table);
    ~PntScopedCallBacks();
    PntScopedCallBacks(const PntScopedCallBacks&) = delete;
    PntScopedCallBacks& operator=(const PntScopedCallBacks&) = delete;

private:
    PntCallBackTable m_previous;
};
