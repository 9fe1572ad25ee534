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

std::string mutated(std::string text, std::mt19937& random)
{
    auto at = [&](size_t n) { return n ? size_t(random() % n) : 0; };
    const char* inserts[] = {" r=\"99999999999\"", " cmdId=\"-1\"", " name=\"\"", " baseColorName=\"../../x\"",
                             "\xff\xfe", "\xc3", "<tavix name=\"Custom_001\">", "</tavix>", "<color/>",
                             "<object enable=\"true\"/>", " a=\"-300\"", "<!--"};
    const int steps = 1 + int(random() % 4);
    for (int s = 0; s < steps && !text.empty(); ++s) {
        switch (random() % 4) {
        case 0: // cut
            text.resize(at(text.size()));
            break;
        case 1: { // insert something hostile
            const size_t place = text.find(' ', at(text.size()));
            text.insert(place == std::string::npos ? text.size() : place, inserts[at(std::size(inserts))]);
            break;
        }
        case 2: { // repeat an attribute
            const size_t start = text.find(' ', at(text.size()));
            const size_t end = start == std::string::npos ? start : text.find('"', text.find('"', start) + 1);
            if (end != std::string::npos)
                text.insert(end + 1, text.substr(start, end + 1 - start));
            break;
        }
        default: // a digit becomes something else
            for (size_t i = at(text.size()); i < text.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(text[i]))) {
                    text[i] = "9-x.0"[random() % 5];
                    break;
                }
        }
    }
    return text;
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
    const std::string valid = readText(file("tavixPresets.xml"));

    std::mt19937 random(20261231);
    for (int round = 0; round < rounds(); ++round) {
        const std::string damaged = mutated(valid, random);
        writeText(file("tavixPresets.xml"), damaged);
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
