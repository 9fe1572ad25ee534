#include "TpBannerURLGenerator.h"

#include "BrushManagerPort.h"
#include "InternetState.h"
#include "TpAutoUpdate.h"
#include "qoURL.h"
#include "qoURLEncoder.h"

const qoString::IString TpBannerURLGenerator::PARAM_ACTIVE_QUICK_TOUR_VIDEO(L"video");

qo::Reference<TpBannerURLGenerator> TpBannerURLGenerator::instance()
{
    static qo::Reference<TpBannerURLGenerator> generator(new TpBannerURLGenerator);
    return generator;
}

qoString::IString TpBannerURLGenerator::getHomePage(BannerHomePage page)
{
    switch (page) {
    case kTutorials:
        return qoString::IString(L"tutorials");
    case kNews:
        return qoString::IString(L"news");
    }
    return qoString::IString();
}

qoString::IString TpBannerURLGenerator::getBannerPath()
{
    BrushManagerPort& brushes = tpPort<BrushManagerPort>();
    brushes.updateDirectories();
    qoString::IString folder = brushes.commonIconsDirectory();
    const size_t at = folder.rfind(L"BrushPresetTextures");
    if (at == qoString::IString::npos)
        return qoString::IString();
    folder = folder.substr(0, at);
    folder.append(L"Banner/html/");
    qoString::IString address(L"file://");
    address.append(qoURLEncoder::instance()->encodePath(folder));
    return address;
}

qoString::IString TpBannerURLGenerator::locale()
{
    return qoURL::getLocale(false, nullptr);
}

qoString::IString TpBannerURLGenerator::errorQuery()
{
    qoString::IString page(L"fail_internet.html?locale=");
    page.append(locale());
    qoString::IString query(L"?&ERROR_URL=");
    query.append(qoURLEncoder::instance()->encodeURL(page));
    return query;
}

qoString::IString TpBannerURLGenerator::getHomeUrl(BannerHomePage page, const qoString::IString& newsPath,
                                                   const qoString::IString& video)
{
    qoString::IString url = getBannerPath();
    url.append(L"index.html?locale=");
    url.append(locale());
    url.append(L"&page=");
    url.append(getHomePage(page));
    // One query value: "&", "#" and "?" in a video's name would otherwise
    // end it and add keys of their own to the page's address.
    if (!video.isEmpty()) {
        url.append(param(PARAM_ACTIVE_QUICK_TOUR_VIDEO, false));
        url.append(qoURLEncoder::instance()->encodeURL(video));
    }
    TpAutoUpdate* updates = TpAutoUpdate::theOne();
    if (updates && updates->hasNewBuildToInstall())
        url.append(L"&autoupdate=1");
    if (!newsPath.isEmpty()) {
        // Each part of the path as a query value, so that "&", "#", "?",
        // "=" and "+" in a folder's name stay inside the value.
        std::unique_ptr<qoURLEncoder> encoder = qoURLEncoder::instance();
        url.append(L"&news=");
        size_t from = 0;
        for (;;) {
            const size_t slash = newsPath.find(L'/', from);
            url.append(encoder->encodeURL(newsPath.substr(from, slash == qoString::IString::npos ? qoString::IString::npos : slash - from)));
            if (slash == qoString::IString::npos)
                break;
            url.append(L'/');
            from = slash + 1;
        }
    }
    return url;
}

qoString::IString TpBannerURLGenerator::getLoadingUrl()
{
    qoString::IString url = getBannerPath();
    url.append(L"loading.html?locale=");
    url.append(locale());
    return url;
}

qoString::IString TpBannerURLGenerator::getOfflineUrl()
{
    qoString::IString url = getBannerPath();
    url.append(L"loading.html");
    if (!InternetState::connected())
        url.append(errorQuery());
    return url;
}

qoString::IString TpBannerURLGenerator::getDefaultPageLink(const qoString::IString& internalUrl)
{
    qoString::IString url = getBannerPath();
    url.append(L"loading.html");
    if (!internalUrl.isEmpty()) {
        url.append(L"?&INTERNAL_URL=");
        url.append(qoURLEncoder::instance()->encodeURL(internalUrl));
    }
    if (!InternetState::connected())
        url.append(errorQuery());
    return url;
}

qoString::IString TpBannerURLGenerator::param(const qoString::IString& name, bool first)
{
    qoString::IString text(first ? L"?" : L"&");
    text.append(name);
    text.append(L'=');
    return text;
}
