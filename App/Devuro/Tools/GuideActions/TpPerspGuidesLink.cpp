#include "TpPerspGuidesLink.h"

namespace {

TpPerspGuidesLink* sm_installed = nullptr;

} // namespace

TpPerspGuidesLink::~TpPerspGuidesLink() = default;

void TpPerspGuidesLink::onCommandMoveVP(unsigned int, const Point&) {}
void TpPerspGuidesLink::onCommandChangeRadius(float) {}
void TpPerspGuidesLink::onCommandChangeMode(int) {}

TpPerspGuidesLink& TpPerspGuidesLink::theOne()
{
    static TpPerspGuidesLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpPerspGuidesLink::install(TpPerspGuidesLink* tool)
{
    sm_installed = tool;
}
