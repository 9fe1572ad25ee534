/*
 * Keeps one threshold object per density, keyed by 100 times the density cut to an integer:
 * density 2 gives key 200 and a slop of 32.
 */
#include "TpViewConfiguration.h"

#include <map>
#include <memory>

namespace {

constexpr float kTouchSlop = 16.0f;

} // namespace

TpViewConfiguration* TpViewConfiguration::get(float density)
{
    static std::map<int, std::unique_ptr<TpViewConfiguration>> sConfigurations;
    std::unique_ptr<TpViewConfiguration>& entry = sConfigurations[int(100 * density)];
    if (!entry)
        entry.reset(new TpViewConfiguration(int(kTouchSlop * density + 0.5f)));
    return entry.get();
}
