#include "TpNotificationInfoClientBase.h"

TpNotificationInfoClientBase::~TpNotificationInfoClientBase() = default;
