/*
 * Hands callers the platform's encoder behind the abstract interface, a new one at each call.
 */
#include "qoURLEncoder.h"

#include "qoMacURLEncoder.h"

qoURLEncoder::~qoURLEncoder() = default;

std::unique_ptr<qoURLEncoder> qoURLEncoder::instance()
{
    return std::make_unique<qoMacURLEncoder>();
}
