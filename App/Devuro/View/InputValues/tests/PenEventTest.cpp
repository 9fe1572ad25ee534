// The two plain values the canvas hands to the tools: what a default pen
// sample holds, that the nine fields keep their order through the full
// constructor and a copy, and the scroll-bar step.

#include <gtest/gtest.h>

#include <type_traits>

#include "TpPenEvent.h"
#include "TpScrollBarMessage.h"

namespace {

static_assert(sizeof(TpPenEvent) == 9 * 4, "nine 32-bit fields");
static_assert(std::is_trivially_copyable<TpPenEvent>::value, "a plain value");

TEST(PenEvent, DefaultIsAnUprightPenAtTheOriginOnAnOrdinaryScreen)
{
    const TpPenEvent e;
    EXPECT_EQ(e.m_x, 0);
    EXPECT_EQ(e.m_y, 0);
    EXPECT_EQ(e.m_pressure, 0);
    EXPECT_EQ(e.m_rotation, 0);
    EXPECT_EQ(e.m_tiltAltitude, 90);
    EXPECT_EQ(e.m_tiltDirection, 0);
    EXPECT_EQ(e.m_modifiers, 0u);
    EXPECT_EQ(e.m_deviceType, TpPenEvent::kInputNone);
    EXPECT_EQ(e.m_viewScale, 1);
}

TEST(PenEvent, FieldsKeepTheirOrderThroughConstructionAndCopy)
{
    const TpPenEvent made(1.5f, 2.5f, 0.25f, 45, 60, 270, TpPenEvent::kShift | TpPenEvent::kControl,
                          TpPenEvent::kInputStylus, 2);
    const TpPenEvent copy(made);
    for (const TpPenEvent* e : {&made, &copy}) {
        EXPECT_EQ(e->m_x, 1.5f);
        EXPECT_EQ(e->m_y, 2.5f);
        EXPECT_EQ(e->m_pressure, 0.25f);
        EXPECT_EQ(e->m_rotation, 45);
        EXPECT_EQ(e->m_tiltAltitude, 60);
        EXPECT_EQ(e->m_tiltDirection, 270);
        EXPECT_EQ(e->m_modifiers, 3u);
        EXPECT_EQ(e->m_deviceType, TpPenEvent::kInputStylus);
        EXPECT_EQ(e->m_viewScale, 2);
    }
}

TEST(ScrollBarMessage, HoldsOrientationHitPartAndValue)
{
    const TpScrollBarMessage m(TpScrollBar::kVertical, TpScrollBar::kKnob, 0.75f);
    EXPECT_EQ(m.m_orientation, 1);
    EXPECT_EQ(m.m_hitPart, 5);
    EXPECT_EQ(m.m_value, 0.75f);
}

} // namespace
