/*
 * Caches interface images for the display scale of the current canvas view controller. Each
 * request for the manager checks which controller is current and follows a new one, and a signal
 * from the controller keeps the scale up to date between requests. Images are dropped when the
 * scale changes enough to matter.
 */
#include "TpUIResourceManager.h"

#include <cmath>

#include "TpRazereVivaController.h"
#include "qoResourceManager.h"

TpUIResourceManager* TpUIResourceManager::instanceForRazereViva()
{
    TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController();
    if (!controller)
        return nullptr;
    // On the first call the stored controller is null and differs from the current one, so the
    // test below never reaches the client before follow has made it.
    static TpUIResourceManager manager;
    // A controller made anew (a new window) is followed from then on.
    if (manager.m_controller != controller || !manager.m_resolutionClient->isConnected())
        manager.follow(controller);
    return &manager;
}

void TpUIResourceManager::follow(TpRazereVivaController* controller)
{
    // Replacing the client first ends the old connection before the new controller is connected.
    m_resolutionClient = std::make_unique<qoRTB::SignalClient>();
    m_controller = controller;
    const float scale = controller->viewScale();
    if (std::fabs(scale - m_scale) > 0.1f)
        m_images.clear();
    m_scale = scale;
    controller->resolutionChanged.addCallback(
        new qoRTB::FunctionVoidMember<TpUIResourceManager>(this, &TpUIResourceManager::onRazereVivaResolutionChanged),
        *m_resolutionClient);
}

qo::Reference<ilVQMemoryImg> TpUIResourceManager::getImage(const qoString::IString& name)
{
    auto cached = m_images.find(name);
    if (cached != m_images.end())
        return cached->second;
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The resource manager is shared, so its mode is put back after the load, whether or not that
    // succeeded.
    const EHDMode saved = resources->mode();
    resources->setHDMode(m_scale >= kHighResolutionScale ? kHighResolution : kNormalResolution);
    qo::Reference<ilVQMemoryImg> image = resources->loadImage(name, false);
    resources->setHDMode(saved);
    if (image)
        m_images[name] = image;
    return image;
}

void TpUIResourceManager::onRazereVivaResolutionChanged()
{
    if (TpRazereVivaController* controller = TpRazereVivaController::currentRazereVivaController()) {
        const float scale = controller->viewScale();
        // Going from 1 to 1.25 empties the cache; going from 1 to 1.05 keeps it.
        if (std::fabs(scale - m_scale) > 0.1f)
            m_images.clear();
        m_scale = scale;
    }
}
