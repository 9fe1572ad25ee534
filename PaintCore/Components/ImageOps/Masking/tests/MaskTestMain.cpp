/*
 * Registers the small-memory environment with GoogleTest before the tests run.
 */
#include "MaskTestSupport.h"

namespace {

const ::testing::Environment* const s_memory = ::testing::AddGlobalTestEnvironment(new SmallMemoryEnvironment);

} // namespace
