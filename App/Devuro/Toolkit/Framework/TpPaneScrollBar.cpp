#include "TpPaneScrollBar.h"

#include "TpPaneGenericItemRep.h"
#include "TpPaneResources.h"
#include "TpPanLayoutItem.h"
#include "qoUIWindow.h"

namespace {

struct PartImages
{
    const wchar_t* names[4];
    bool tiled;
};

// The images of a part's four states, or none, and whether they are tiled.
void dress(qoUI::WindowLayoutItem* part, const qoString::IString (&names)[4], bool tiled)
{
    if (!part)
        return;
    TpPaneGenericItemRep* rep = TpPaneGenericItemRep::asMe(part->itemRep());
    if (!rep) {
        rep = new TpPaneGenericItemRep(TpPanLayoutItem::createRepName(part->name()));
        if (tiled)
            rep->setImageDrawKind(qoUI::GenericLayoutItemRep::kTiled);
        part->setItemRep(rep);
    }
    rep->setImages(names[0], names[1], names[2], names[3]);
}

void dress(qoUI::WindowLayoutItem* part, const PartImages& images)
{
    const qoString::IString names[4] = {
        qoString::IString(images.names[0]), qoString::IString(images.names[1]), qoString::IString(images.names[2]),
        qoString::IString(images.names[3])};
    dress(part, names, images.tiled);
}

const PartImages kNone = {{L"", L"", L"", L""}, true};

} // namespace

TpPaneScrollBar::TpPaneScrollBar(qoUI::Window* window, const qoString::CString& name, EPlacementKind placement)
    : ScrollBar(window, name, placement == kVertical ? kVertical : kHorizontal)
{
}

TpPaneScrollBar::~TpPaneScrollBar() = default;

void TpPaneScrollBar::setBackgroundImages(const qoString::IString& normal, const qoString::IString& over,
                                          const qoString::IString& pressed, const qoString::IString& disabled)
{
    m_background[0] = normal;
    m_background[1] = over;
    m_background[2] = pressed;
    m_background[3] = disabled;
}

void TpPaneScrollBar::initReps()
{
    if (!isVertical()) {
        for (qoString::IString& name : m_background)
            name = qoString::IString();
        dress(homeArrow(), {{L"scrollbar_left.png", L"scrollbar_left_over.png", L"scrollbar_left_pressed.png",
                             L"scrollbar_left_disabled.png"},
                            false});
        dress(sliderContainer(), kNone);
        dress(endArrow(), {{L"scrollbar_right.png", L"scrollbar_right_over.png", L"scrollbar_right_pressed.png",
                            L"scrollbar_right_disabled.png"},
                           false});
        dress(sliderBegin(), {{L"scrollbar_hdrg_left.png", L"scrollbar_hdrg_left_over.png",
                               L"scrollbar_hdrg_left_pressed.png", L"scrollbar_hdrg_left.png"},
                              false});
        dress(sliderMiddle(), {{L"scrollbar_hdrg_mid.png", L"scrollbar_hdrg_mid_over.png",
                                L"scrollbar_hdrg_mid_pressed.png", L"scrollbar_hdrg_mid.png"},
                               true});
        dress(sliderEnd(), {{L"scrollbar_hdrg_right.png", L"scrollbar_hdrg_right_over.png",
                             L"scrollbar_hdrg_right_pressed.png", L"scrollbar_hdrg_right.png"},
                            false});
        return;
    }
    bool allFour = true;
    for (const qoString::IString& name : m_background)
        allFour = allFour && !name.isEmpty();
    const qoString::IString none[4];
    dress(this, allFour ? m_background : none, true);
    dress(homeArrow(), {{L"scrollbar_up.png", L"scrollbar_up_over.png", L"scrollbar_up_pressed.png",
                         L"scrollbar_up_disabled.png"},
                        false});
    dress(sliderContainer(), kNone);
    dress(endArrow(), {{L"scrollbar_down.png", L"scrollbar_down_over.png", L"scrollbar_down_pressed.png",
                        L"scrollbar_down_disabled.png"},
                       false});
    dress(sliderBegin(), {{L"scrollbar_vdrg_top.png", L"scrollbar_vdrg_top_over.png",
                           L"scrollbar_vdrg_top_pressed.png", L"scrollbar_vdrg_top.png"},
                          false});
    dress(sliderMiddle(), {{L"scrollbar_vdrg_mid.png", L"scrollbar_vdrg_mid_over.png",
                            L"scrollbar_vdrg_mid_pressed.png", L"scrollbar_vdrg_mid.png"},
                           true});
    dress(sliderEnd(), {{L"scrollbar_vdrg_btm.png", L"scrollbar_vdrg_btm_over.png",
                         L"scrollbar_vdrg_btm_pressed.png", L"scrollbar_vdrg_btm.png"},
                        false});
}

bool TpPaneScrollBar::onUpdate(qoUI::WindowUpdateContext* ctx)
{
    TpHDModeScope density(window() ? window()->scaleFactor() : 1.0f);
    return ScrollBar::onUpdate(ctx);
}
