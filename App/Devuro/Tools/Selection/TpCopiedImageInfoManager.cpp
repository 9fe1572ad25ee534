/*
 * Remembers where copied pixels came from by the MD5 of their shape and bytes, and finds that
 * place again when an image with the same digest is looked up. Recording an image goes through its
 * digest into the one kept record, and a lookup computes the digest anew, so the two sides agree
 * only while both use imageDigest(). An empty digest stands for an unusable image and is neither
 * stored nor matched.
 */
#include "TpCopiedImageInfoManager.h"

#include <cstdint>
#include <cstdio>

#include "ilVQMemoryImg.h"
#include "qoMD5.h"

namespace {

qoString::CString hexOf(const unsigned char (&digest)[16])
{
    // 32 digits and a terminator. Each snprintf writes two digits and a zero that the next pair
    // overwrites; the last zero lands in text[32].
    char text[33] = {};
    for (int i = 0; i < 16; ++i)
        std::snprintf(text + 2 * i, 3, "%02x", digest[i]);
    return qoString::CString(text);
}

// Puts the low byte first whatever the machine's byte order: 0x0102 becomes 02 01 00 00.
void appendWord(unsigned char* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = (unsigned char)(value >> (8 * i));
}

} // namespace

qo::Reference<TpCopiedImageInfoManager> TpCopiedImageInfoManager::instance()
{
    static qo::Reference<TpCopiedImageInfoManager> sManager(new TpCopiedImageInfoManager);
    return sManager;
}

void TpCopiedImageInfoManager::addInfo(int x, int y, ilVQMemoryImg* image)
{
    if (image)
        addInfo(x, y, imageDigest(image));
}

void TpCopiedImageInfoManager::addInfo(int x, int y, const qoString::CString& digest)
{
    // Checked before the list is cleared, so an unusable image leaves the earlier record standing.
    if (digest.isEmpty())
        return;
    m_infos.clear();
    m_infos.push_back(qo::Reference<TpCopiedImageInfo>(new TpCopiedImageInfo(x, y, digest)));
}

bool TpCopiedImageInfoManager::getOffset(ilVQMemoryImg* image, int& x, int& y)
{
    if (!image)
        return false;
    const qoString::CString digest = imageDigest(image);
    for (const qo::Reference<TpCopiedImageInfo>& info : m_infos) {
        if (!info->digest().isEmpty() && info->digest() == digest) {
            x = info->x();
            y = info->y();
            return true;
        }
    }
    return false;
}

void TpCopiedImageInfoManager::clear()
{
    m_infos.clear();
}

void TpCopiedImageInfoManager::generateMd5Digest(const unsigned char* bytes, unsigned int count,
                                                 qoString::CString& digest)
{
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, const_cast<unsigned char*>(bytes), count);
    unsigned char result[16];
    MD5Final(&context, result);
    digest = hexOf(result);
}

qoString::CString TpCopiedImageInfoManager::imageDigest(ilVQMemoryImg* image)
{
    if (!image || !image->getData())
        return qoString::CString();
    const ilSize size = image->getSize();
    if (size.x < 1 || size.y < 1 || size.z < 1 || size.c < 1)
        return qoString::CString();
    // The shape first: equal bytes in another shape are other pixels.
    unsigned char shape[16];
    appendWord(shape, std::uint32_t(size.x));
    appendWord(shape + 4, std::uint32_t(size.y));
    appendWord(shape + 8, std::uint32_t(size.z));
    appendWord(shape + 12, std::uint32_t(size.c));
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, shape, sizeof shape);
    // Fed in pieces that fit the digest's unsigned length.
    std::size_t remaining = std::size_t(size.x) * std::size_t(size.y) * std::size_t(size.z) * std::size_t(size.c);
    unsigned char* at = image->getData();
    // A piece of 2^30 bytes fits an unsigned int; 2.5 GiB goes in as two full pieces and a half
    // one, with the same digest as a single feed.
    constexpr std::size_t kPiece = 1u << 30;
    while (remaining > 0) {
        const std::size_t piece = remaining < kPiece ? remaining : kPiece;
        MD5Update(&context, at, (unsigned int)piece);
        at += piece;
        remaining -= piece;
    }
    unsigned char result[16];
    MD5Final(&context, result);
    return hexOf(result);
}
