#include "qoString.h"

namespace qoString {

String::~String() = default;

} // namespace qoString
