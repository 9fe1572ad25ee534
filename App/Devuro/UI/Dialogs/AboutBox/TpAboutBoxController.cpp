/*
 * Runs the About box and supplies its texts and consent without touching a widget. showDialog
 * creates the platform's controller, publishes it in sm_theOne and blocks in doModal; meanwhile
 * the dialog calls back for the texts, for consent changes and for onOk, which ends the loop
 * through exitModal. Product details come from the feature manager, wording from the resource
 * manager, and the consent lives in TpMixpanel, not here.
 */
#include "TpAboutBoxController.h"

#include "TpFeatureManager.h"
#include "TpMixpanel.h"
#include "TpProductInfo.h"
#include "qoResourceManager.h"

namespace {

qoString::IString localized(const wchar_t* english)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
}

// The localised format filled with the texts.
template <typename... Texts> qoString::IString formatted(const wchar_t* english, const Texts&... texts)
{
    // The whole pattern is looked up before filling, so a translation can move the product name or
    // number within the sentence.
    const qoString::IString format = localized(english);
    qoString::IString text;
    text.format(&format, texts.asWChar()...);
    return text;
}

// Empty without a product configuration.
TpProductInfo productInfo()
{
    TpFeatureManager* features = TpFeatureManager::theOne();
    return features ? features->getProductInfo() : TpProductInfo();
}

} // namespace

TpAboutBoxController* TpAboutBoxController::sm_theOne = nullptr;

TpAboutBoxController::~TpAboutBoxController() = default;

bool TpAboutBoxController::showDialog(TpDevuroWindowController* window)
{
    std::unique_ptr<TpAboutBoxController> controller = create(window);
    // Set only for the modal run and cleared on both ways out, before the controller is destroyed,
    // so the pointer does not outlive its object.
    sm_theOne = controller.get();
    bool result = false;
    try {
        result = controller->doModal();
    } catch (...) {
        sm_theOne = nullptr;
        throw;
    }
    sm_theOne = nullptr;
    return result;
}

void TpAboutBoxController::setAnalyticsApprove(bool approve)
{
    TpMixpanel::makeMeTheOne()->enable(approve);
}

qoString::IString TpAboutBoxController::title() const
{
    return formatted(L"About %S", productInfo().productNameWithLineCode);
}

qoString::IString TpAboutBoxController::productId() const
{
    return productInfo().productNameWithLineCode;
}

qoString::IString TpAboutBoxController::buildId() const
{
    return formatted(L" - %S (Build %S)", TpFeatureManager::buildDate(), TpFeatureManager::buildId());
}

qoString::IString TpAboutBoxController::detailedVersion() const
{
    return formatted(L"Version %S", productInfo().version);
}

qoString::IString TpAboutBoxController::copyright() const
{
    // Loaded on the first call and kept for the life of the process, so the resource folder must
    // be in place before then; a later change of it has no effect here.
    static const qoString::IString sText =
        qoResourceManager::makeMeTheOne()->loadText(qoString::IString(L"Copyright.txt"));
    return sText;
}

qoString::IString TpAboutBoxController::analyticsNotification() const
{
    return localized(L"Approve collection of usage data");
}

bool TpAboutBoxController::analyticsApprove() const
{
    return TpMixpanel::makeMeTheOne()->isEnabled();
}

void TpAboutBoxController::onOk()
{
    exitModal();
}
