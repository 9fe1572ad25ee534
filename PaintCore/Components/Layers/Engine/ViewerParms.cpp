/*
 * Compares two frame-buffer descriptions; an invalid one never equals anything, even itself.
 */
#include "ViewerParms.h"

bool TpVFBParms::operator==(const TpVFBParms& other) const
{
    return m_valid && other.m_valid && m_originX == other.m_originX && m_originY == other.m_originY &&
           m_tile == other.m_tile;
}
