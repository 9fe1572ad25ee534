#include "TpMMDefinitionMgr.h"

TpMMDefinitionMgr::~TpMMDefinitionMgr() = default;
