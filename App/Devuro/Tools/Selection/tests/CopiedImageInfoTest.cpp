// The record of where copied pixels came from: one record, replaced by each
// copy, found by the pixels' digest, which covers their shape too.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TpCopiedImageInfoManager.h"
#include "ilVQMemoryImg.h"

namespace {

// Each call builds a separate object of width * height * 4 bytes, four one-byte channels to a
// pixel, so two calls with the same arguments give equal pixels at different addresses.
qo::Reference<ilVQMemoryImg> image(int width, int height, unsigned char fill)
{
    qo::Reference<ilVQMemoryImg> made(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    std::memset(made->getData(), fill, size_t(width) * size_t(height) * 4);
    return made;
}

class CopiedImageInfo : public ::testing::Test
{
protected:
    // The manager is a shared instance that outlives a single test, so its record is dropped on
    // both sides of each one.
    void SetUp() override { m_manager->clear(); }
    void TearDown() override { m_manager->clear(); }
    qo::Reference<TpCopiedImageInfoManager> m_manager = TpCopiedImageInfoManager::instance();
};

TEST_F(CopiedImageInfo, TheDigestIsTheMd5OfTheBytesInHex)
{
    qoString::CString digest;
    TpCopiedImageInfoManager::generateMd5Digest(reinterpret_cast<const unsigned char*>("abc"), 3, digest);
    EXPECT_STREQ(digest.asChar(), "900150983cd24fb0d6963f7d28e17f72");
    // A null pointer is accepted together with length 0 and gives the digest of no bytes.
    TpCopiedImageInfoManager::generateMd5Digest(nullptr, 0, digest);
    EXPECT_STREQ(digest.asChar(), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST_F(CopiedImageInfo, ThePasteFindsTheLatestCopysOrigin)
{
    const qo::Reference<ilVQMemoryImg> first = image(20, 10, 7), second = image(20, 10, 9);
    int x = -1, y = -1;
    EXPECT_FALSE(m_manager->getOffset(first.get(), x, y));
    EXPECT_EQ(x, -1) << "untouched when not found";

    m_manager->addInfo(5, 6, first.get());
    // The lookup uses a newly built image, so a match here can come only from the content, not
    // from the pointer.
    ASSERT_TRUE(m_manager->getOffset(image(20, 10, 7).get(), x, y)) << "equal pixels match";
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);

    m_manager->addInfo(30, 40, second.get());
    EXPECT_FALSE(m_manager->getOffset(first.get(), x, y)) << "a new copy replaces the record";
    ASSERT_TRUE(m_manager->getOffset(second.get(), x, y));
    EXPECT_EQ(x, 30);

    // The object is the one just recorded. Flipping a bit in it must make the lookup fail, so the
    // digest is taken from the pixels at lookup time.
    second->getData()[13] ^= 1;
    EXPECT_FALSE(m_manager->getOffset(second.get(), x, y)) << "one changed byte is another image";

    m_manager->clear();
    EXPECT_FALSE(m_manager->getOffset(image(20, 10, 9).get(), x, y));
}

TEST_F(CopiedImageInfo, EqualBytesInAnotherShapeDoNotMatch)
{
    // Both images hold 100 * 200 * 4 = 80000 zero bytes, so only the width and height can tell
    // them apart.
    m_manager->addInfo(1, 2, image(100, 200, 0).get());
    int x = 0, y = 0;
    EXPECT_FALSE(m_manager->getOffset(image(200, 100, 0).get(), x, y));
    EXPECT_TRUE(m_manager->getOffset(image(100, 200, 0).get(), x, y));
}

TEST_F(CopiedImageInfo, NothingIsRecordedForNoImageOrNoDigest)
{
    // The cast picks the overload that takes an image; the next call goes to the one that takes a
    // digest.
    m_manager->addInfo(1, 2, static_cast<ilVQMemoryImg*>(nullptr));
    m_manager->addInfo(1, 2, qoString::CString());
    int x = 0, y = 0;
    EXPECT_FALSE(m_manager->getOffset(nullptr, x, y));
    EXPECT_FALSE(m_manager->getOffset(image(1, 1, 0).get(), x, y));
}

} // namespace
