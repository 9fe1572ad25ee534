#pragma once

#include "qoCString.h"
#include "qoReferenceCount.h"

// One copied image: the canvas position its pixels came from (the minimum
// x and y of the copied tile, layer-stack coordinates) and the digest that
// recognises the same pixels when they come back from the clipboard.
class TpCopiedImageInfo : public qo::ReferenceCount
{
public:
    TpCopiedImageInfo(int x, int y, const qoString::CString& digest) : m_x(x), m_y(y), m_digest(digest) {}

    int x() const { return m_x; }
    int y() const { return m_y; }
    const qoString::CString& digest() const { return m_digest; }

private:
    int m_x;
    int m_y;
    qoString::CString m_digest;
};
