/*
 * Installs a table of static functions as the paint engine's host and answers each call from the
 * state of the one active instance. The table holds plain function pointers, so they reach that
 * instance through sm_active, which construction sets and destruction puts back; nested hosts must
 * therefore be destroyed in reverse order. Except for cellDebug, the functions log the call, and
 * those that return something answer from the viewer list, the timer array or a value a test has
 * set. Timers fire only inside advance, not by real time.
 */
#include "FakeHost.h"

#include <algorithm>

#include "PaintManager.h"
#include "ilVQMemoryImg.h"

FakeHost* FakeHost::sm_active = nullptr;

// The initialiser list saves the active host and the installed table before the body replaces
// them. sm_active is set first, so a call through the new table already finds this host.
FakeHost::FakeHost() : m_previous(sm_active), m_previousTable(PaintCore.HostCallBacks())
{
    sm_active = this;
    PntCallBackInitialize(table());
}

FakeHost::~FakeHost()
{
    PntCallBackInitialize(m_previousTable);
    sm_active = m_previous;
}

// Needs a living FakeHost: the pointer is null before the first one is built and after the last
// one is gone.
FakeHost& FakeHost::active()
{
    return *sm_active;
}

PntCallBackTable FakeHost::table()
{
    PntCallBackTable t;
    t.m_getBackgroundColor = &getBackgroundColor;
    t.m_redrawAll = &redrawAll;
    t.m_getImageSize = &getImageSize;
    t.m_getImageData = &getImageData;
    t.m_startTimer = &startTimer;
    t.m_stopTimer = &stopTimer;
    t.m_getDisplaySize = &getDisplaySize;
    t.m_getViewerParms = &getViewerParms;
    t.m_allocateViewer = &allocateViewer;
    t.m_referenceViewer = &referenceViewer;
    t.m_unReferenceViewer = &unReferenceViewer;
    t.m_setViewerParms = &setViewerParms;
    t.m_getViewerImage = &getViewerImage;
    t.m_cellDebug = &cellDebug;
    t.m_notifyLayerStackChanged = &notifyLayerStackChanged;
    t.m_notifyCurrentLayerChanged = &notifyCurrentLayerChanged;
    t.m_delayedNotifyImagePlaneChanged = &delayedNotifyImagePlaneChanged;
    t.m_isBusy = &isBusy;
    t.m_busyCursor = &busyCursor;
    t.m_forceUpdate = &forceUpdate;
    t.m_beginTimerBasedUpdate = &beginTimerBasedUpdate;
    t.m_endTimerBasedUpdate = &endTimerBasedUpdate;
    t.m_timeToUpdate = &timeToUpdate;
    t.m_getImageRGBScaleAndOffset = &getImageRGBScaleAndOffset;
    t.m_notifyImagePlaneChanged = &notifyImagePlaneChanged;
    t.m_verifyLSH = &verifyLSH;
    t.m_printStatus = &printStatus;
    return t;
}

ViewerParms FakeHost::viewerParms(int width, int height)
{
    ViewerParms parms;
    parms.m_viewWidth = width;
    parms.m_viewHeight = height;
    return parms;
}

FakeHost::Viewer* FakeHost::viewerWithCanvasImage(void* image)
{
    for (const std::unique_ptr<Viewer>& v : m_viewers) {
        // Without the null test, a null image would match the first viewer that has no canvas
        // image.
        if (image && v->parms.m_canvasImage.get() == image)
            return v.get();
    }
    return nullptr;
}

// The handle is only compared by address and not dereferenced, so null or a foreign pointer may be
// passed and gives null.
FakeHost::Viewer* FakeHost::viewer(void* handle)
{
    for (const std::unique_ptr<Viewer>& v : m_viewers) {
        if (v.get() == handle)
            return v.get();
    }
    return nullptr;
}

// Fires one due timer per pass, earliest first, until none is due at or before the target time. A
// timer of interval 10 started at time 0 fires at 10 and 20 during advance(25), which leaves it
// due at 30 and the clock at 25. Each pass searches the array again, so timers that a callback
// starts or stops are taken into account.
void FakeHost::advance(int milliseconds)
{
    const long long until = m_now + milliseconds;
    for (;;) {
        int next = -1;
        for (int i = 0; i < kTimerCount; ++i) {
            // The strict comparison lets the lowest id go first when two timers are due at the
            // same time.
            if (m_timers[i].used && m_timers[i].due <= until && (next == -1 || m_timers[i].due < m_timers[next].due))
                next = i;
        }
        if (next == -1)
            break;
        Timer& timer = m_timers[next];
        // A timer that is already overdue must not turn the clock back.
        m_now = std::max(m_now, timer.due);
        // Re-arming comes before the callback, so a callback that stops its own timer has the last
        // word. The step of at least 1 keeps an interval of 0 from firing endlessly at the same
        // moment.
        timer.due = m_now + std::max(timer.interval, 1);
        record("Fire(" + std::to_string(next + 1) + ")");
        timer.callback(timer.data);
    }
    m_now = until;
}

bool FakeHost::timerRunning(int id) const
{
    // Ids count from 1 and array entries from 0, so id 0 and the -1 of a failed start are never
    // running.
    return id >= 1 && id <= kTimerCount && m_timers[id - 1].used;
}

int FakeHost::timerInterval(int id) const
{
    return timerRunning(id) ? m_timers[id - 1].interval : 0;
}

int FakeHost::runningTimerCount() const
{
    return int(std::count_if(std::begin(m_timers), std::end(m_timers), [](const Timer& t) { return t.used; }));
}

void FakeHost::setImageScaleAndOffset(const float (&scale)[4], const float (&offset)[4])
{
    std::copy(std::begin(scale), std::end(scale), m_imageScale);
    std::copy(std::begin(offset), std::end(offset), m_imageOffset);
}

int FakeHost::count(const std::string& entry) const
{
    return int(std::count(m_log.begin(), m_log.end(), entry));
}

std::vector<std::string> FakeHost::entries(const std::string& prefix) const
{
    std::vector<std::string> found;
    for (const std::string& entry : m_log) {
        // An entry shorter than the prefix does not match; an empty prefix matches every entry.
        if (entry.compare(0, prefix.size(), prefix) == 0)
            found.push_back(entry);
    }
    return found;
}

// ---- the host functions -----------------------------------------------------

std::uint32_t FakeHost::getBackgroundColor()
{
    active().record("GetBackgroundColor()");
    return active().m_background;
}

void FakeHost::redrawAll()
{
    active().record("RedrawAll()");
}

// A viewer is its own image; a null image is 2048 x 2048, as the application's
// host answers.
void FakeHost::getImageSize(void* image, int& width, int& height)
{
    active().record("GetImageSize()");
    // The canvas lookup comes first, so the cast is applied only to a pointer that some viewer's
    // parameters hold.
    if (active().viewerWithCanvasImage(image)) {
        ilVQMemoryImg* canvas = static_cast<ilVQMemoryImg*>(image);
        width = canvas->getWidth();
        height = canvas->getHeight();
        return;
    }
    Viewer* v = active().viewer(image);
    width = v ? v->parms.m_viewWidth : 2048;
    height = v ? v->parms.m_viewHeight : 2048;
}

void* FakeHost::getImageData(void* image)
{
    active().record("GetImageData()");
    if (active().viewerWithCanvasImage(image))
        return static_cast<ilVQMemoryImg*>(image)->getData();
    Viewer* v = active().viewer(image);
    // A viewer of zero area has an empty buffer and answers null, just as an unknown image does.
    return v && !v->pixels.empty() ? v->pixels.data() : nullptr;
}

// The last freed entry is taken first, else the lowest free one.
int FakeHost::startTimer(int milliseconds, PntHostTimerCallback callback, void* data)
{
    FakeHost& host = active();
    int entry = -1;
    // m_lastFreed stays set after its entry is taken again, hence the test of used. If ids 1 to 3
    // are started and then 2 and 1 stopped, the next two starts get 1 and then 2.
    if (host.m_lastFreed != -1 && !host.m_timers[host.m_lastFreed].used) {
        entry = host.m_lastFreed;
    } else {
        for (int i = 0; i < kTimerCount && entry == -1; ++i) {
            if (!host.m_timers[i].used)
                entry = i;
        }
    }
    const int id = entry == -1 ? -1 : entry + 1;
    // Logged before the early return, so a start refused because all entries are taken shows in
    // the log as "=-1".
    host.record("StartTimer(" + std::to_string(milliseconds) + ")=" + std::to_string(id));
    if (entry == -1)
        return -1;
    host.m_timers[entry] = {true, callback, data, milliseconds, host.m_now + milliseconds};
    return id;
}

void FakeHost::stopTimer(int id)
{
    FakeHost& host = active();
    host.record("StopTimer(" + std::to_string(id) + ")");
    // Stopping an unknown or already stopped id is logged but changes nothing, m_lastFreed
    // included.
    if (id <= 0 || id > kTimerCount || !host.m_timers[id - 1].used)
        return;
    host.m_timers[id - 1] = Timer();
    host.m_lastFreed = id - 1;
}

void FakeHost::getDisplaySize(int& width, int& height)
{
    active().record("GetDisplaySize()");
    width = active().m_displayWidth;
    height = active().m_displayHeight;
}

ViewerParms* FakeHost::getViewerParms(void* viewer)
{
    active().record("GetViewerParms()");
    Viewer* v = active().viewer(viewer);
    return v ? &v->parms : nullptr;
}

void* FakeHost::allocateViewer(int slot, const ViewerParms& parms)
{
    FakeHost& host = active();
    host.record("AllocateViewer(" + std::to_string(slot) + ")");
    // Parameters that already name one of this host's viewers give that viewer back unchanged;
    // slot and the rest of parms are then ignored.
    if (Viewer* named = host.viewer(parms.m_viewer))
        return named;
    auto made = std::make_unique<Viewer>();
    made->parms = parms;
    // The viewer's address is its handle. Each viewer is held by its own unique_ptr, so the handle
    // stays valid as the list grows.
    made->parms.m_viewer = made.get();
    made->slot = slot;
    // A negative dimension counts as 0, since converting it to size_t would ask for a huge buffer.
    made->pixels.assign(size_t(std::max(parms.m_viewWidth, 0)) * size_t(std::max(parms.m_viewHeight, 0)), 0u);
    host.m_viewers.push_back(std::move(made));
    return host.m_viewers.back().get();
}

void FakeHost::referenceViewer(void* viewer)
{
    active().record("ReferenceViewer()");
    if (Viewer* v = active().viewer(viewer))
        ++v->references;
}

// Only the count drops: even at zero the viewer stays in the list, and its handle valid, until the
// host is destroyed.
void FakeHost::unReferenceViewer(void* viewer)
{
    active().record("UnReferenceViewer()");
    if (Viewer* v = active().viewer(viewer))
        --v->references;
}

// New parameters may resize the viewer, which then gets a new buffer.
void FakeHost::setViewerParms(void* viewer, const ViewerParms& parms)
{
    active().record("SetViewerParms()");
    Viewer* v = active().viewer(viewer);
    if (!v)
        return;
    // parms may be the viewer's own parameters, whose address getViewerParms hands out; the copy
    // keeps the given values apart from the object written below.
    const ViewerParms given = parms;
    // The buffer is cleared only when a dimension changes; pointers obtained earlier from
    // getImageData may then dangle.
    if (given.m_viewWidth != v->parms.m_viewWidth || given.m_viewHeight != v->parms.m_viewHeight)
        v->pixels.assign(size_t(std::max(given.m_viewWidth, 0)) * size_t(std::max(given.m_viewHeight, 0)), 0u);
    v->parms = given;
    // The given parameters may name another viewer or none, so the viewer's own handle is put
    // back.
    v->parms.m_viewer = v;
}

void* FakeHost::getViewerImage(void* viewer)
{
    active().record("GetViewerImage()");
    Viewer* v = active().viewer(viewer);
    if (v && v->parms.m_canvasImage)
        return v->parms.m_canvasImage.get();
    // Without a canvas image the viewer handle doubles as the image handle, which getImageSize and
    // getImageData look up again. An unknown viewer gives null.
    return v;
}

int FakeHost::cellDebug()
{
    return active().m_cellDebug;
}

void FakeHost::notifyLayerStackChanged(bool flag)
{
    active().record(std::string("NotifyLayerStackChanged(") + (flag ? "1" : "0") + ")");
}

void FakeHost::busyCursor(bool on)
{
    active().record(std::string("BusyCursor(") + (on ? "1" : "0") + ")");
}

void FakeHost::notifyCurrentLayerChanged()
{
    active().record("NotifyCurrentLayerChanged()");
}

void FakeHost::delayedNotifyImagePlaneChanged()
{
    active().record("DelayedNotifyImagePlaneChanged()");
}

bool FakeHost::verifyLSH(int stack)
{
    active().record("VerifyLSH(" + std::to_string(stack) + ")");
    // The stack number is only logged; the answer is the same for every stack.
    return active().m_showsStack;
}

bool FakeHost::isBusy()
{
    active().record("IsBusy()");
    return active().m_busy;
}

void FakeHost::forceUpdate(void*)
{
    active().record("ForceUpdate()");
}

void FakeHost::beginTimerBasedUpdate(void*, int milliseconds)
{
    active().record("BeginTimerBasedUpdate(" + std::to_string(milliseconds) + ")");
}

void FakeHost::endTimerBasedUpdate(void*)
{
    active().record("EndTimerBasedUpdate()");
}

bool FakeHost::timeToUpdate(void*)
{
    active().record("TimeToUpdate()");
    return active().m_timeToUpdate;
}

void FakeHost::getImageRGBScaleAndOffset(void*, float& rScale, float& gScale, float& bScale, float& aScale,
                                         float& rOffset, float& gOffset, float& bOffset, float& aOffset)
{
    FakeHost& host = active();
    host.record("GetImageRGBScaleAndOffset()");
    // The image argument is not looked at, so every image gets the same eight values.
    rScale = host.m_imageScale[0];
    gScale = host.m_imageScale[1];
    bScale = host.m_imageScale[2];
    aScale = host.m_imageScale[3];
    rOffset = host.m_imageOffset[0];
    gOffset = host.m_imageOffset[1];
    bOffset = host.m_imageOffset[2];
    aOffset = host.m_imageOffset[3];
}

void FakeHost::notifyImagePlaneChanged(void*)
{
    active().record("NotifyImagePlaneChanged()");
}

void FakeHost::printStatus(const char* text)
{
    // Null text is logged as an empty string, because appending a null pointer to a std::string is
    // undefined.
    active().record(std::string("PrintStatus(") + (text ? text : "") + ")");
}
