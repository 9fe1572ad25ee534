#pragma once

#include <memory>

// Turns raw 16-bit tablet pressure into the 0 to 1 pressure of the pen events:
// a hardness curve above a threshold, with each output weighted against the
// previous one.  Stateful: every call advances the smoothing by one step, so
// each physical sample must pass exactly once.  Main thread only.
class TpressureFilter
{
public:
    // The curve's shape, read once per process from "ZUZ_PRESSURE_HARDNESS",
    // "ZUZ_PRESSURE_THRESHOLD" and "ZUZ_PRESSURE_SMOOTHNESS"; a variable that
    // is unset, not a number or outside its range leaves the constant default.
    struct FilterParms
    {
        static constexpr float defaultHardness = 0.5f;
        static constexpr float defaultThreshold = 0.15f;
        static constexpr float defaultResponsive = 0.2f;

        FilterParms();

        float hardness;
        float threshold;
        float smoothness;
    };

    // The raw range; equal bounds work on 0 to 1024.
    TpressureFilter(unsigned short lowest, unsigned short highest);
    ~TpressureFilter();
    TpressureFilter(const TpressureFilter&) = delete;
    TpressureFilter& operator=(const TpressureFilter&) = delete;

    // Out of 0 to 1 takes the process-wide default.
    void setHardness(float hardness);
    void setThreshold(float threshold);
    // Fills what is not set yet with the defaults.
    void init();
    // One sample; raw values outside the range count as its bounds.
    float getFilteredValue(int raw);

    float threshold() const { return m_threshold; }
    float smoothness() const { return m_smoothness; }
    int range() const { return m_range; }

    // The process-wide defaults, made by the first filter.
    static const FilterParms& defaults();
    // Forgets them, so that the next filter reads the environment again.
    static void resetDefaultsForTesting();

private:
    void allocateCurve();

    float m_hardness = 0;
    float m_threshold = 0;
    float m_smoothness = 0;
    std::unique_ptr<float[]> m_curve;
    bool m_initialised = false;
    bool m_hardnessSet = false;
    bool m_thresholdSet = false;
    bool m_smoothnessSet = false;
    float m_lastOutput = 0;
    int m_lowest;
    int m_highest;
    int m_range = 0;
    float m_rangeMinusOne = 0;
    float m_rangeFloat = 0;
    float m_inverseRange = 0;
    float m_inverseAboveThreshold = 0;

    static std::unique_ptr<FilterParms> sm_defaults;
};
