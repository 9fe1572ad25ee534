// A second start's hand-over against a running program's channel: what the
// sender reports matches what the receiver took, for the longest paths, and
// an argument that decodes to a shorter path is refused.

#include <climits>

#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpApplicationHandOver.h"
#include "TpChannelMessages.h"
#include "TpCommandLine.h"
#include "TpUserChannel.h"

namespace {

const char* const kChannel = "HandOverChannel";

using HandOver = RuntimeFolder;

// "/" and then the name's characters until the path is that long.
std::string longPath(size_t length)
{
    std::string path = "/";
    while (path.size() < length)
        path += path.size() % 200 == 0 ? '/' : 'a';
    return path;
}

TEST_F(HandOver, WhatIsReportedHandedOverArrives)
{
    TpUserChannel channel(kChannel);
    ASSERT_TRUE(channel.listen());
    std::vector<std::string> opened;
    channel.setOperation("openFile", [&](const std::string& argument) {
        std::string file;
        if (TpChannelMessage::decodeArgument(argument, file))
            opened.push_back(file);
    });

    // Past the old line limit, up to the longest path Linux takes, and one
    // whose every byte is encoded.
    const std::vector<std::string> files = {longPath(1016), longPath(PATH_MAX - 1),
                                            "/" + std::string(PATH_MAX - 2, '\x01')};
    for (const std::string& file : files) {
        TpCommandLine line;
        line.m_files = {file};
        opened.clear();
        ASSERT_EQ(TpApplicationHandOver::toRunningProgram(line, kChannel), TpApplicationHandOver::kHandedOver)
            << file.size();
        EXPECT_TRUE(runEventLoopUntil([&] { return !opened.empty(); }, 60000)) << file.size();
        EXPECT_EQ(opened, std::vector<std::string>{file});
    }

    // A line the channel cannot take is not reported as handed over: this
    // start runs on its own.
    TpCommandLine tooLong;
    tooLong.m_files = {"/" + std::string(TpChannelLineReader::kMaxLine, 'a')};
    EXPECT_EQ(TpApplicationHandOver::toRunningProgram(tooLong, kChannel), TpApplicationHandOver::kNoneRunning);
}

TEST(ChannelArgument, DecodesOnlyWholeBytesAndNoZero)
{
    const struct {
        const char* argument;
        bool read;
        std::string bytes;
    } cases[] = {
        {"/pictures/a b.tif", true, "/pictures/a b.tif"},
        {"/a%25b%0Ac%7f", true, "/a%b\nc\x7f"},
        {"/etc/passwd%00.tif", false, ""},
        {"%00", false, ""},
        {"/a%2", false, ""},
        {"/a%g0", false, ""},
    };
    for (const auto& c : cases) {
        std::string bytes = "untouched";
        EXPECT_EQ(TpChannelMessage::decodeArgument(c.argument, bytes), c.read) << c.argument;
        EXPECT_EQ(bytes, c.read ? c.bytes : "untouched") << c.argument;
    }
    // Everything the encoder writes, but a zero byte, comes back.
    std::string every;
    for (int c = 1; c < 256; ++c)
        every += char(c);
    std::string back;
    ASSERT_TRUE(TpChannelMessage::decodeArgument(TpChannelMessage::encodeArgument(every), back));
    EXPECT_EQ(back, every);
}

} // namespace
