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
    qoString::IString text;
    const qoString::IString format = localized(L"About %S");
    text.format(&format, productInfo().productNameWithLineCode.asWChar());
    return text;
}

qoString::IString TpAboutBoxController::productId() const
{
    return productInfo().productNameWithLineCode;
}

qoString::IString TpAboutBoxController::buildId() const
{
    qoString::IString text;
    const qoString::IString format = localized(L" - %S (Build %S)");
    text.format(&format, TpFeatureManager::buildDate().asWChar(), TpFeatureManager::buildId().asWChar());
    return text;
}

qoString::IString TpAboutBoxController::detailedVersion() const
{
    qoString::IString text;
    const qoString::IString format = localized(L"Version %S");
    text.format(&format, productInfo().version.asWChar());
    return text;
}

qoString::IString TpAboutBoxController::copyright() const
{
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
