/*
 * Destruction puts the defaults back, not whichever neighbours were installed before.
 */
#include "StandInViewNeighbours.h"

StandInViewNeighbours::StandInViewNeighbours()
{
    install(this);
}

StandInViewNeighbours::~StandInViewNeighbours()
{
    install(nullptr);
}
