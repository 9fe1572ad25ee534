/*
 * Supplies the flipbooks, archives and folder listings that the animation package tests work with.
 * A package reaches m_package in one of two ways: makeFlipbook paints frames and save() writes
 * them, or a test assembles entries with storedZip and writes the bytes itself. open() and
 * metadata() then read whatever lies there, and layersOf turns a stack into text so that two
 * stacks can be compared. SetUp must have set the paths before any of this, and save() needs a
 * flipbook from makeFlipbook.
 */
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <dirent.h>
#include <string>
#include <utility>
#include <vector>
#include <zlib.h>

#include "AnimFrames.h"
#include "HeadlessEngine.h"
#include "Layer.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "RunProgram.h"
#include "StackFingerprint.h"
#include "qoFileIOContext.h"
#include "qoIKAnimFileIO.h"
#include "qoLayeredTiffIO.h"
#include "qoPathText.h"

namespace animpkg {

using Bytes = std::vector<unsigned char>;
using Entry = std::pair<std::string, Bytes>;

inline Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// A zip archive of stored entries, made here so that a test controls every
// name and byte of it (zip itself adds only files it can name on disk).
inline Bytes storedZip(const std::vector<Entry>& entries)
{
    // The directory grows beside the entries because each of its records needs the offset of its
    // entry, and it is appended once all entries are out. Names are neither checked nor compared,
    // so duplicates and odd bytes go in as given.
    Bytes out, directory;
    // Writes the low bytes of a value, lowest first, as zip demands: 0x04034b50 in 4 bytes becomes
    // 50 4b 03 04, which starts with "PK". Bits beyond the width are dropped.
    const auto put = [](Bytes& to, uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            to.push_back(static_cast<unsigned char>(value >> (8 * i)));
    };
    for (const Entry& entry : entries) {
        // An empty entry gives 0, which is the correct CRC of no data.
        const uint32_t crc = uint32_t(crc32(0, entry.second.data(), uInt(entry.second.size())));
        const uint32_t size = uint32_t(entry.second.size());
        // Must be taken before the header is written, since the directory points at the header's
        // first byte. With a first entry "a" of 3 bytes, the second starts at 30 + 1 + 3 = 34.
        const uint32_t offset = uint32_t(out.size());
        put(out, 0x04034b50, 4);
        put(out, 20, 2);
        put(out, 0, 2);
        // Flags, method and time are zero. Method 0 means stored, which is why the same size is
        // written twice below, as compressed and as uncompressed.
        put(out, 0, 2);
        put(out, 0, 2);
        // A DOS date with month 1 and day 1 (1 * 32 + 1); an all-zero date would have no valid
        // month or day.
        put(out, 0x21, 2);
        put(out, crc, 4);
        put(out, size, 4);
        put(out, size, 4);
        put(out, uint32_t(entry.first.size()), 2);
        put(out, 0, 2);
        out.insert(out.end(), entry.first.begin(), entry.first.end());
        out.insert(out.end(), entry.second.begin(), entry.second.end());

        put(directory, 0x02014b50, 4);
        // The high byte of this version field names the host system, and 0 there is MS-DOS.
        put(directory, 20, 2);
        put(directory, 20, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0x21, 2);
        put(directory, crc, 4);
        put(directory, size, 4);
        put(directory, size, 4);
        put(directory, uint32_t(entry.first.size()), 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 2);
        put(directory, 0, 4);
        put(directory, offset, 4);
        directory.insert(directory.end(), entry.first.begin(), entry.first.end());
    }
    // The end record needs the place and length of the directory, so both are known before it is
    // written. One entry "a" of 3 bytes puts the directory at 34 with 46 + 1 = 47 bytes, and the
    // 22 bytes of the end record make 103 in all.
    const uint32_t directoryAt = uint32_t(out.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, uint32_t(entries.size()), 2);
    put(out, uint32_t(entries.size()), 2);
    put(out, uint32_t(directory.size()), 4);
    put(out, directoryAt, 4);
    put(out, 0, 2);
    return out;
}

// The names in a folder and its sub-folders ("work/", "work/a"), sorted.
inline std::vector<std::string> folderTree(const std::string& folder, const std::string& prefix = "")
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives an empty list, so an absent folder and an empty one
    // look the same to the caller.
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* entry = readdir(dir)) {
            const std::string name = entry->d_name;
            // Following these two would make the recursion go round without end.
            if (name == "." || name == "..")
                continue;
            if (entry->d_type == DT_DIR) {
                names.push_back(prefix + name + "/");
                for (const std::string& inner : folderTree(folder + "/" + name, prefix + name + "/"))
                    names.push_back(inner);
            } else {
                names.push_back(prefix + name);
            }
        }
        closedir(dir);
    }
    // readdir promises no order, and the expected listings need one.
    std::sort(names.begin(), names.end());
    return names;
}

inline qo::Reference<ilVQMemoryImg> pattern(int width, int height, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < width * height; ++i) {
        // Alpha lies between 128 and 255, and each colour is taken modulo a + 1, so it never
        // exceeds alpha, as premultiplied pixels require. For i = 0 and seed 1 alpha is 141 and
        // the colours are 31, 1 and 57.
        const unsigned char a = static_cast<unsigned char>(128 + (i * 7 + seed * 13) % 128);
        p[4 * i] = static_cast<unsigned char>((i + seed * 31) % (a + 1));
        p[4 * i + 1] = static_cast<unsigned char>((i * 3 + seed) % (a + 1));
        p[4 * i + 2] = static_cast<unsigned char>((seed * 57) % (a + 1));
        p[4 * i + 3] = a;
    }
    return image;
}

// A stack's layers bottom up: name and pixel hash, one per line, then the
// current layer.
inline std::string layersOf(int stack)
{
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    if (!layers)
        return "no stack";
    std::string text;
    // Layer indices start at 1, so the count itself is a valid index.
    for (int i = 1; i <= layers->GetLayerCount(true); ++i) {
        Layer* layer = layers->GetLayerFromIndex(i, true);
        text += std::string(layer->GetLayerName().asUTF8()) + " " + imageHash(layer->GetImage()) + "\n";
    }
    return text + "current " + std::to_string(layers->GetCurrentLayer());
}

// A flipbook on the headless engine's canvas (its background stack) and a
// working folder, with the helpers the package tests share.  The engine
// outlives every flipbook of the test.
class AnimPackageTest : public ::testing::Test
{
protected:
    static constexpr int kWidth = 16, kHeight = 12;

    void SetUp() override
    {
        // The limit is static and shared by all flipbooks, so each test sets it anew.
        AnimFrames::setFrameMaxCount(1000);
        m_work = m_folder.file("work");
        m_package = m_folder.file("walk.ikva");
    }

    // Key frames at the numbers given (1 always among them), each with one
    // painted layer over the frame's own two, and a painted background.
    void makeFlipbook(std::initializer_list<unsigned int> keys, unsigned int frameCount = 12, int fps = 8)
    {
        m_frames.reset(new AnimFrames());
        m_frames->setSettings(ilSize(kWidth, kHeight, 1, 4), frameCount, fps);
        ASSERT_TRUE(m_frames->initialize(FakeHost::viewerParms(kWidth, kHeight), m_engine.stack(),
                                         qoString::IString(L"Paper"), qoString::IString(L"Ink"), nullptr, true));
        m_engine.addLayer("Sky", pattern(kWidth, kHeight, 1).get(), nullptr, m_engine.stack());
        for (unsigned int key : keys) {
            // initialize has already made key frame 1, so only the others are added.
            if (key != 1) {
                ASSERT_TRUE(m_frames->addKeyFrame(key, -1, nullptr, false, false)) << key;
            }
        }
        // Size and seed change with k: 16 x 12, then 15 x 10, then 14 x 8. Swapped frames
        // therefore show up in layersOf. The height reaches 0 at k = 6, so six key frames are the
        // most this can paint.
        for (int k = 0; k < m_frames->getKeyFrameCount(); ++k) {
            const std::string name = "Key" + std::to_string(k + 1);
            m_engine.addLayer(name.c_str(), pattern(kWidth - k, kHeight - 2 * k, 10 + k).get(), nullptr,
                              m_frames->getKeyFrameAt(k)->getLayerStackHandle());
        }
        m_frames->generateFrameImages();
        PaintCore.SetCurrentLayerStack(m_engine.stack());
    }

    bool save()
    {
        qoFileIOContext context;
        context.m_animFrames = m_frames.get();
        context.m_image = new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved);
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
        context.m_workingPath = qoOS::fromUTF8(m_work.c_str());
        return qoIKAnimFileIO().save(context);
    }

    // Opens the package into a new flipbook on a new stack.
    bool open(AnimFrames& into, int& stack, qoUtil::AsyncTaskProgress* progress = nullptr)
    {
        // The new stack exists even when the open fails. The caller gets its handle and is the one
        // to delete it.
        stack = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
        qoFileIOContext context;
        context.m_animFrames = &into;
        context.m_layerStack = stack;
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
        context.m_workingPath = qoOS::fromUTF8(m_work.c_str());
        context.m_progress = progress;
        const bool opened = qoIKAnimFileIO().open(context);
        // The context ends with this call, so the results a test may want are copied to the
        // fixture.
        m_openedSize = context.m_size;
        m_layersLoaded = context.m_layersLoaded;
        return opened;
    }

    bool metadata(qoFileMetadata& out)
    {
        qoFileIOContext context;
        context.m_filename = qoOS::Filename(qoOS::fromUTF8(m_package.c_str()));
        context.m_workingPath = qoOS::fromUTF8(m_work.c_str());
        return qoIKAnimFileIO().getFileMetadata(context, out);
    }

    // A layered TIFF of layers painted layers (named "L1", ...) as a frame file.
    Bytes tiffOf(int layers, int seed)
    {
        const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
        // Layer i is painted with seed + i, so tiffOf(2, 4) holds patterns 4 and 5 under the names
        // "L1" and "L2".
        for (int i = 0; i < layers; ++i) {
            const std::string name = "L" + std::to_string(i + 1);
            m_engine.addLayer(name.c_str(), pattern(kWidth, kHeight, seed + i).get(), nullptr, stack);
        }
        qoFileIOContext context;
        context.m_layerStack = stack;
        context.m_image = new ilVQMemoryImg(ilSize(kWidth, kHeight, 1, 4), ilUChar, ilInterleaved);
        const std::string path = m_own.file("frame.tmp.tiff");
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The
        // stack and the temporary file are cleared away after a failed save too.
        EXPECT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(context, path.c_str()));
        PaintCore.DeleteLayerStack(stack);
        Bytes bytes = readFileBytes(path);
        std::remove(path.c_str());
        return bytes;
    }

    // Nothing of a job is left, in the working folder or beside the package.
    void expectNoLeftovers(const std::string& name)
    {
        // The working folder itself may stay, but a file in it is listed as "work/name" and so
        // reported. The package need not exist.
        for (const std::string& entry : folderTree(m_folder.path()))
            EXPECT_TRUE(entry == "walk.ikva" || entry == "work/") << name << ": " << entry;
    }

    // The package and the working folder; the test's own files go to m_own.
    TestFolder m_folder;
    TestFolder m_own;
    // Declared before m_frames, so it is destroyed after it.
    HeadlessEngine m_engine{kWidth, kHeight};
    std::unique_ptr<AnimFrames> m_frames;
    std::string m_work;
    std::string m_package;
    ilSize m_openedSize{0, 0, 1, 4};
    bool m_layersLoaded = false;
};

} // namespace animpkg
