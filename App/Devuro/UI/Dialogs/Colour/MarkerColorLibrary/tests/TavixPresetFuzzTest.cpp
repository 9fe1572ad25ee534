// The custom marker colours' reader against seeded mutations of a valid file:
// cuts, hostile inserts, repeated attributes and changed digits.  Whatever the
// file, nothing crashes or hangs and every record holds a colour that can be
// shown.  TAVIX_PRESET_FUZZ_ROUNDS runs longer by hand.

#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "MarkerTestSupport.h"
#include "qoPersistentDataMap.h"
#include "qoTavixPreset.h"
#include "qoTavixPresetIO.h"

namespace {

int rounds()
{
    const char* text = std::getenv("TAVIX_PRESET_FUZZ_ROUNDS");
    return text ? std::max(1, std::atoi(text)) : 150;
}

std::string mutated(const std::string& text, std::mt19937& random)
{
    static const std::vector<const char*> inserts = {
        " r=\"99999999999\"", " cmdId=\"-1\"", " name=\"\"", " baseColorName=\"../../x\"", "\xff\xfe", "\xc3",
        "<tavix name=\"Custom_001\">", "</tavix>", "<color/>", "<object enable=\"true\"/>", " a=\"-300\"", "<!--"};
    return mutatedFile(text, random, inserts, "9-x.0");
}

class TavixPresetFuzz : public MarkerFolderTest
{
};

} // namespace

TEST_F(TavixPresetFuzz, DamagedFilesLeaveColoursThatCanBeShown)
{
    qoTavixPresetIO io;
    io.ourSetLocation(folder());
    for (int i = 1; i <= 3; ++i) {
        qoString::IString name;
        name.format(L"Custom_%03d", i);
        qoTavixPreset* record =
            qoTavixPreset::sCreate(name, qoString::IString(L"Custom"), qoString::IString(L"B01"));
        record->Set(static_cast<unsigned char>(80 * i), 7, 200, 255);
        record->SetCmdID(20000 + i);
    }
    qoPersistentDataMap& registry = *qoTavixPreset::sTavixPresetMap();
    ASSERT_TRUE(io.write(registry, false, 0));
    const std::string valid = readFile(file("tavixPresets.xml"));

    std::mt19937 random(20261231);
    for (int round = 0; round < rounds(); ++round) {
        const std::string damaged = mutated(valid, random);
        writeFile(file("tavixPresets.xml"), damaged);
        clearMarkerRegistry();
        io.read(registry);
        for (auto entry = registry.begin(); entry != registry.end(); ++entry) {
            const qoTavixPreset* record = dynamic_cast<const qoTavixPreset*>(entry.value());
            ASSERT_NE(record, nullptr);
            const PaintColor& c = record->GetColor();
            for (float v : {c.r, c.g, c.b, c.a})
                ASSERT_TRUE(v >= 0 && v <= 1) << damaged;
        }
    }
}
