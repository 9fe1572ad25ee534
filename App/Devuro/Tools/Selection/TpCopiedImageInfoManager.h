#pragma once

#include "TpCopiedImageInfo.h"
#include "qoReference.h"
#include "qoVector.h"

class ilVQMemoryImg;

// Where the pixels last copied from the current layer came from, so that a
// paste of the same pixels returns there instead of being placed anew.  It
// keeps one record: a new copy replaces the old one.  The digest covers the
// image's width, height and channel count besides its bytes, so images of
// equal bytes and other shapes never match.  Main thread only.
class TpCopiedImageInfoManager : public qo::ReferenceCount
{
public:
    // The one manager, made on first use.
    static qo::Reference<TpCopiedImageInfoManager> instance();

    // Records the image's digest at (x, y); nothing for a null image.
    void addInfo(int x, int y, ilVQMemoryImg* image);
    // Records the digest at (x, y); nothing for an empty digest.
    void addInfo(int x, int y, const qoString::CString& digest);
    // The origin of an image with a recorded digest; false, x and y
    // untouched, for one not recorded or null.
    bool getOffset(ilVQMemoryImg* image, int& x, int& y);
    // The canvas the record referred to is gone or has changed.
    void clear();

    // MD5 of the bytes as 32 lower-case hexadecimal characters.
    static void generateMd5Digest(const unsigned char* bytes, unsigned int count, qoString::CString& digest);
    // The digest of the image's shape and pixels; empty for a null image.
    static qoString::CString imageDigest(ilVQMemoryImg* image);

private:
    qo::vector<qo::Reference<TpCopiedImageInfo>> m_infos;
};
