/*
 * Feeds randomly damaged variants of one valid file to the reader and checks that a read is all or
 * nothing. mutate applies one to three edits to kValid; the test writes the result to the
 * temporary folder and reads it into a map that already holds MM5. After a failed read the map
 * must be as before; after a successful one every record must be a menu of eight commands under a
 * plausible key. One seeded generator drives all choices, so a run can be repeated.
 */
#include <cstdlib>
#include <random>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "MenuFileTestSupport.h"
#include "TpZaveduMMData.h"

namespace {

// A valid file of two menus; the mutations below start from it.
const std::string kValid =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<ZaveduMMDefinition version=\"1.1\">\n"
    "  <MM name=\"MM0\">\n"
    "    <MMTooltip value=\"Tools | Views\"/>\n"
    "    <MMZaveduOverlay normal=\"ToolsMM.png\" disabled=\"ToolsMM.png\" rolledOver=\"ToolsMM_over.png\""
    " pressed=\"ToolsMM_pressed.png\"/>\n"
    "    <MMCmd name=\"0\" value=\"500\"/>\n    <MMCmd name=\"1\" value=\"502\"/>\n"
    "    <MMCmd name=\"2\" value=\"501\"/>\n    <MMCmd name=\"3\" value=\"607\"/>\n"
    "    <MMCmd name=\"4\" value=\"604\"/>\n    <MMCmd name=\"5\" value=\"606\"/>\n"
    "    <MMCmd name=\"6\" value=\"504\"/>\n    <MMCmd name=\"7\" value=\"605\"/>\n"
    "  </MM>\n"
    "  <MM name=\"MM1\">\n"
    "    <MMTooltip value=\"Brushes\"/>\n"
    "    <MMCmd name=\"0\" value=\"517\"/>\n    <MMCmd name=\"1\" value=\"514\"/>\n"
    "  </MM>\n"
    "</ZaveduMMDefinition>\n";

// Edits that make a file damaged, strange or hostile, picked at random.
std::string mutate(std::string text, std::mt19937& random)
{
    // A random index from 0 to size - 1, or 0 for an empty text, where size - 1 would wrap round.
    // Callers that may also pick the end of the text pass size() + 1.
    const auto at = [&](size_t size) { return size ? std::uniform_int_distribution<size_t>(0, size - 1)(random) : 0; };
    const int edits = 1 + int(random() % 3);
    for (int e = 0; e < edits; ++e) {
        switch (random() % 7) {
        case 0: // cut
            // The new length lies between 0 and the present one, so the text can be emptied but
            // never grows.
            text.resize(at(text.size() + 1));
            break;
        case 1: { // swap the two attributes of a command
            // The search starts at a random place so that different elements are hit; when one of
            // the parts is not found, the edit does nothing. name="0" value="500" becomes
            // value="500" name="0". If the name found is that of an MM element, the value of its
            // tooltip moves up into the MM tag.
            const size_t cmd = text.find("name=\"", at(text.size()));
            const size_t value = cmd == std::string::npos ? cmd : text.find(" value=\"", cmd);
            const size_t end = value == std::string::npos ? value : text.find('"', value + 8);
            if (end != std::string::npos)
                text = text.substr(0, cmd) + text.substr(value + 1, end - value) + " " +
                       text.substr(cmd, value - cmd) + text.substr(end + 1);
            break;
        }
        case 2: { // repeat an attribute
            // Gives <MMCmd name="0" value="1" value="500"/>. XML allows an attribute name just
            // once in an element.
            const size_t name = text.find(" value=\"", at(text.size()));
            if (name != std::string::npos)
                text.insert(name, " value=\"1\"");
            break;
        }
        case 3: { // a huge number
            const size_t value = text.find("value=\"", at(text.size()));
            if (value != std::string::npos)
                text.insert(value + 7, random() % 2 ? "-" : std::string(40, '9'));
            break;
        }
        case 4: { // deep nesting
            const size_t depth = 1 + random() % 5000;
            std::string open, close;
            for (size_t i = 0; i < depth; ++i) {
                open += random() % 2 ? "<MM name=\"MM2\">" : "<x>";
                // Each closing tag goes in front of the earlier ones, so the tags close in reverse
                // order. An opening tag that ends in a quote and > is the MM one; otherwise it is
                // <x>.
                close = (open.back() == '>' && open[open.size() - 2] == '"' ? "</MM>" : "</x>") + close;
            }
            const size_t where = text.find("<MM ", at(text.size()));
            if (where != std::string::npos)
                text.insert(where, open + close);
            break;
        }
        case 5: { // bytes that are no UTF-8
            static const char* const bad[] = {"\xff", "\xc3", "\xed\xa0\x80", "\xf8\x88\x80\x80\x80", "\x00"};
            const char* chosen = bad[random() % 5];
            // The last entry begins with a zero byte, so its measured length would be 0; it is
            // given length 1 so that the byte really gets into the text.
            text.insert(at(text.size() + 1), std::string(chosen, *chosen ? std::char_traits<char>::length(chosen) : 1));
            break;
        }
        default: // a byte flipped
            // Flips a single bit of one byte.
            if (!text.empty())
                text[at(text.size())] ^= char(1 << (random() % 8));
            break;
        }
    }
    return text;
}

int iterations()
{
    const char* set = std::getenv("DEVURO_FUZZ_ITERATIONS");
    return set ? std::atoi(set) : 150;
}

} // namespace

using ZaveduMMFuzz = MenuFileFolder;

// Either the read succeeds and adds whole menus of eight commands under keys
// the file holds (run longer with DEVURO_FUZZ_ITERATIONS), or it fails and the map is as it was.
TEST_F(ZaveduMMFuzz, MutatedFilesAddWholeMenusOrNothing)
{
    // The fixed seed repeats the same mutations on each run with the same standard library, and a
    // higher count continues the same sequence.
    std::mt19937 random(20261228);
    const int count = iterations();
    for (int i = 0; i < count; ++i) {
        const std::string file = mutate(kValid, random);
        writeFile("ZaveduMMDefinition.xml", file);
        qoPersistentDataMap map;
        TpMMDefinition kept;
        kept.setName(L"kept");
        kept.setCmds(9, 9, 9, 9, 9, 9, 9, 9);
        // kValid has no MM5, so this menu stands for what the map held before.
        TpZaveduMMData::sCreateIn(map, L"MM5", kept);
        const std::string before = describeMenus(map);

        const bool read = m_io.read(map);
        // Adds the mutation's number and full text to a failure message, which is enough to replay
        // the case.
        SCOPED_TRACE("mutation " + std::to_string(i) + ":\n" + file);
        if (!read) {
            ASSERT_EQ(describeMenus(map), before);
            continue;
        }
        for (qoPersistentDataMap::iterator it = map.begin(); it != map.end(); ++it) {
            const TpZaveduMMData* data = dynamic_cast<const TpZaveduMMData*>(it.value());
            ASSERT_NE(data, nullptr);
            ASSERT_EQ(data->definition().getCmds().size(), 8);
            // The key must appear in quotes in the mutated text, so the reader cannot have made
            // one up or cut one short.
            const std::string key = toStd(it.key());
            // An MM element without a name is stored under the empty key.
            ASSERT_TRUE(key == "MM5" || key.empty() || file.find("\"" + key + "\"") != std::string::npos) << key;
        }
    }
}
