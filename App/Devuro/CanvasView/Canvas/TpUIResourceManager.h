#pragma once

#include <map>
#include <memory>

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"

class TpRazereVivaController;

// User-interface images at the canvas view's display scale: each is loaded
// once, in its high-resolution variant from a scale of 1.25 up, and kept
// until the scale changes by more than 0.1.  Main thread only.
class TpUIResourceManager
{
public:
    static constexpr float kHighResolutionScale = 1.25f;

    // The manager of the current canvas view controller; null without one.
    static TpUIResourceManager* instanceForRazereViva();

    // The image, or null when it cannot be loaded (not kept then).
    qo::Reference<ilVQMemoryImg> getImage(const qoString::IString& name);
    // The controller's scale changed.
    void onRazereVivaResolutionChanged();

    float scale() const { return m_scale; }
    int cachedCount() const { return int(m_images.size()); }

private:
    void follow(TpRazereVivaController* controller);

    TpRazereVivaController* m_controller = nullptr;
    float m_scale = 1;
    std::map<qoString::IString, qo::Reference<ilVQMemoryImg>> m_images;
    // Made anew for each controller followed; the old connection goes with it.
    std::unique_ptr<qoRTB::SignalClient> m_resolutionClient;
};
