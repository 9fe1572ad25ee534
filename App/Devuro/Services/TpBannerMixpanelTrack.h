#pragma once

#include <map>
#include <string>

#include "qoMixpanel.h"

// The banner pages' names and event ids as the analytics types they count
// under.  Filled once; read-only afterwards, so any thread may read it.
class TpBannerMixpanelTrack
{
public:
    static TpBannerMixpanelTrack& theOne();

    // Page event id ("tutorials-video-…") to the click it counts as.
    const std::map<std::string, qoMixpanel::BannerClickType>& getEventIdToClickType() const
    {
        return m_eventIdToClickType;
    }
    // "tutorials" and "news"; any other page is 1 (title) or 0 (click).
    qoMixpanel::BannerTitleType titleType(const std::string& page) const;
    qoMixpanel::BannerClickType clickTypeWithPageName(const std::string& page) const;

private:
    TpBannerMixpanelTrack();

    std::map<std::string, qoMixpanel::BannerClickType> m_eventIdToClickType;
    std::map<std::string, qoMixpanel::BannerClickType> m_pageToClickType;
    std::map<std::string, qoMixpanel::BannerTitleType> m_pageToTitleType;
};
