#include "TpCloudQueryHandlers.h"

ICloudQueryObserver::~ICloudQueryObserver() = default;
IQueryObserver::~IQueryObserver() = default;

TpCloudQueryHandler::TpCloudQueryHandler(ICloudQueryObserver*) {}
void TpCloudQueryHandler::startQuery() {}
void TpCloudQueryHandler::stopQuery() {}

TpCocoaQueryHandler::TpCocoaQueryHandler(IQueryObserver*) {}
void TpCocoaQueryHandler::startQuery() {}
void TpCocoaQueryHandler::stopQuery() {}
