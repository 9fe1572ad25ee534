#pragma once

#include "qoIString.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

// The addresses of the news and tutorial pane's own pages ("index.html",
// "loading.html", "fail_internet.html" in Banner/html of the resources),
// with the query keys the pages read: "locale", "page", "video",
// "autoupdate", "news", "INTERNAL_URL" and "ERROR_URL".
class TpBannerURLGenerator : public qo::ReferenceCount
{
public:
    enum BannerHomePage : int { kTutorials = 1, kNews = 2 };

    // "video": the key naming a tutorial video to start.
    static const qoString::IString PARAM_ACTIVE_QUICK_TOUR_VIDEO;

    static qo::Reference<TpBannerURLGenerator> instance();

    // The home page showing page; a video adds its name after "&video=" and
    // a downloaded news page its path after "&news=" (each one query value),
    // a waiting update "&autoupdate=1".
    qoString::IString getHomeUrl(BannerHomePage page, const qoString::IString& newsPath,
                                 const qoString::IString& video);
    // "tutorials" or "news"; empty for another number.
    qoString::IString getHomePage(BannerHomePage page);
    qoString::IString getLoadingUrl();
    // The loading page; offline it forwards to the offline page.
    qoString::IString getOfflineUrl();
    // The loading page forwarding to internalUrl, or offline to the offline page.
    qoString::IString getDefaultPageLink(const qoString::IString& internalUrl);
    // The "file://" address of the page folder, ending in "/"; empty when
    // the brush icons' folder does not lie in the resources.
    qoString::IString getBannerPath();

    // "?" (first) or "&", then name and "=".
    static qoString::IString param(const qoString::IString& name, bool first);

private:
    qoString::IString locale();
    qoString::IString errorQuery();
};
