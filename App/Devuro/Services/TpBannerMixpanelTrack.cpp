#include "TpBannerMixpanelTrack.h"

TpBannerMixpanelTrack& TpBannerMixpanelTrack::theOne()
{
    // Never destroyed: pages may still report while the process ends.
    static TpBannerMixpanelTrack* const track = new TpBannerMixpanelTrack;
    return *track;
}

TpBannerMixpanelTrack::TpBannerMixpanelTrack()
    : m_eventIdToClickType{
          {"tutorials-video-brush-puck", qoMixpanel::kClickBrushPuck},
          {"tutorials-video-color-wheel", qoMixpanel::kClickColorWheel},
          {"tutorials-video-zavedu", qoMixpanel::kClickZavedu},
          {"tutorials-video-brush-property", qoMixpanel::kClickBrushProperty},
          {"tutorials-video-symmetry", qoMixpanel::kClickSymmetry},
          {"tutorials-video-tavix-color-library", qoMixpanel::kClickTavixColorLibrary},
          {"tutorials-video-ruler-french", qoMixpanel::kClickGuides},
          {"tutorials-video-gradient-fill", qoMixpanel::kClickGradientFill},
          {"tutorials-video-distort", qoMixpanel::kClickDistort},
          {"tutorials-video-flipbooks", qoMixpanel::kClickFlipbooks},
          {"tutorials-video-perspective-tools", qoMixpanel::kClickPerspectiveTools},
          {"tutorials-video-brush-management", qoMixpanel::kClickBrushManagement},
      },
      m_pageToClickType{{"tutorials", qoMixpanel::kClickQuickTour}, {"news", qoMixpanel::kClickNews}},
      m_pageToTitleType{{"tutorials", qoMixpanel::kTitleQuickTour}, {"news", qoMixpanel::kTitleNews}}
{
}

qoMixpanel::BannerTitleType TpBannerMixpanelTrack::titleType(const std::string& page) const
{
    const auto found = m_pageToTitleType.find(page);
    return found != m_pageToTitleType.end() ? found->second : static_cast<qoMixpanel::BannerTitleType>(1);
}

qoMixpanel::BannerClickType TpBannerMixpanelTrack::clickTypeWithPageName(const std::string& page) const
{
    const auto found = m_pageToClickType.find(page);
    return found != m_pageToClickType.end() ? found->second : static_cast<qoMixpanel::BannerClickType>(0);
}
