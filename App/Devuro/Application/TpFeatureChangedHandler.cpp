/*
 * Gives the three notices empty defaults, so a handler overrides just those it needs.
 */
#include "TpFeatureChangedHandler.h"

TpFeatureChangedHandler::~TpFeatureChangedHandler() = default;
void TpFeatureChangedHandler::OnFeatureWillChange() {}
void TpFeatureChangedHandler::OnFeatureChangedUpdateData() {}
void TpFeatureChangedHandler::OnFeatureChangedUpdateUI() {}
