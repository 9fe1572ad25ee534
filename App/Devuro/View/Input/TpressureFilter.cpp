#include "TpressureFilter.h"

#include <cmath>
#include <cstdlib>

std::unique_ptr<TpressureFilter::FilterParms> TpressureFilter::sm_defaults;

namespace {

// The variable's number when it is a finite number within [low, high], else
// the fallback: a curve of NaN would give strokes of NaN radius.
float environmentValue(const char* name, float fallback, float low, float high)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(value) || value < low || value > high)
        return fallback;
    return static_cast<float>(value);
}

} // namespace

// Threshold and smoothness keep their own clamps for numbers beyond their
// ranges (a threshold of 7 ends at the top of the range, a smoothness of 2 at
// 0.95), so those two only refuse what is not a number at all.
TpressureFilter::FilterParms::FilterParms()
    : hardness(environmentValue("ZUZ_PRESSURE_HARDNESS", defaultHardness, 0.0f, 1.0f)),
      threshold(environmentValue("ZUZ_PRESSURE_THRESHOLD", defaultThreshold, -HUGE_VALF, HUGE_VALF)),
      smoothness(environmentValue("ZUZ_PRESSURE_SMOOTHNESS", defaultResponsive, -HUGE_VALF, HUGE_VALF))
{
}

TpressureFilter::TpressureFilter(unsigned short lowest, unsigned short highest) : m_lowest(lowest), m_highest(highest)
{
    defaults();
}

TpressureFilter::~TpressureFilter() = default;

const TpressureFilter::FilterParms& TpressureFilter::defaults()
{
    if (!sm_defaults)
        sm_defaults = std::make_unique<FilterParms>();
    return *sm_defaults;
}

void TpressureFilter::resetDefaultsForTesting() { sm_defaults.reset(); }

void TpressureFilter::allocateCurve()
{
    if (m_curve)
        return;
    m_range = m_highest - m_lowest;
    if (m_range <= 0) {
        m_lowest = 0;
        m_highest = 1024;
        m_range = 1024;
    }
    m_curve = std::make_unique<float[]>(m_range + 1);
    m_rangeFloat = static_cast<float>(m_range);
    m_inverseRange = 1.0f / m_rangeFloat;
    m_rangeMinusOne = static_cast<float>(m_range - 1);
}

void TpressureFilter::setHardness(float hardness)
{
    if (m_hardnessSet && hardness == m_hardness)
        return;
    if (hardness < 0 || hardness > 1)
        hardness = defaults().hardness;
    m_hardness = hardness;
    allocateCurve();
    const float exponent = 8.0f * hardness * hardness + 0.1f;
    const float step = 1.0f / m_rangeMinusOne;
    for (int i = 0; i < m_range; ++i) {
        const float x = static_cast<float>(i) * step;
        m_curve[i] = static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(exponent)));
    }
    m_hardnessSet = true;
}

void TpressureFilter::setThreshold(float threshold)
{
    if (m_thresholdSet && threshold == m_threshold)
        return;
    if (threshold < 0 || threshold > 1)
        threshold = defaults().threshold;
    allocateCurve();
    const float step = 1.0f / m_rangeFloat;
    if (threshold >= 1 - step)
        threshold = 1 - step;
    if (threshold <= 3 * step)
        threshold = 3 * step;
    m_threshold = threshold;
    m_inverseAboveThreshold = threshold == 1 ? 0 : 1.0f / (1 - threshold);
    m_thresholdSet = true;
}

void TpressureFilter::init()
{
    allocateCurve();
    if (!m_hardnessSet)
        setHardness(defaults().hardness);
    if (!m_thresholdSet)
        setThreshold(defaults().threshold);
    if (!m_smoothnessSet) {
        const float smoothness = defaults().smoothness;
        m_smoothness = smoothness < 0 ? 0 : (smoothness > 0.95f ? 0.95f : smoothness);
        m_smoothnessSet = true;
    }
    m_initialised = true;
}

float TpressureFilter::getFilteredValue(int raw)
{
    if (!m_initialised)
        init();
    const int clamped = raw < m_lowest ? m_lowest : (raw > m_highest ? m_highest : raw);
    const float x = static_cast<float>(clamped - m_lowest) * m_inverseRange;
    float out;
    if (x >= m_threshold) {
        // Full pressure is the curve's top entry, 1; in single precision the
        // product falls a hair short of it.
        int i = clamped == m_highest
                    ? m_range - 1
                    : static_cast<int>((x - m_threshold) * m_inverseAboveThreshold * m_rangeMinusOne);
        if (i > m_range - 1)
            i = m_range - 1;
        const float target = m_curve[i];
        out = target + (m_lastOutput - target) * m_smoothness;
    } else {
        out = m_lastOutput * m_smoothness;
        if (out < m_threshold)
            out = 0;
    }
    m_lastOutput = out;
    return out;
}
