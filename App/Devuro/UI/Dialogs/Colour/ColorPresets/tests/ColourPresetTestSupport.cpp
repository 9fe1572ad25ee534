/*
 * Gives each test a new folder under /tmp, which also stands in for the user's configuration
 * folder while the test runs, and removes it afterwards. The helpers read and write whole files,
 * run shell commands and damage a text at random from the caller's generator. The comparisons
 * allow for the rounding of a file with six decimals, while describe turns a store into text for
 * exact comparison and for failure messages.
 */
#include "ColourPresetTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/wait.h>

void PresetFolderTest::SetUp()
{
    // mkdtemp writes the chosen name over the six X characters, so this has to be a writable array
    // and not a pointer to a literal.
    char pattern[] = "/tmp/colour-presets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_folder = pattern;
    // Whether the variable existed is kept apart from its value, because an empty variable is not
    // the same as none. The value is copied before setenv below replaces it.
    if (const char* previous = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_previousConfigHome = previous;
    }
    setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
}

void PresetFolderTest::TearDown()
{
    if (m_hadConfigHome)
        setenv("XDG_CONFIG_HOME", m_previousConfigHome.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
    // With an error code passed in, remove_all reports a failure there instead of throwing out of
    // the tear-down.
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
}

qoOS::Filename PresetFolderTest::folder() const
{
    return qoOS::Filename(qoString::IString(m_folder.c_str(), qoString::UTF8));
}

// A file that is missing or empty gives an empty string. Binary mode keeps the bytes as they are.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes)
{
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when a reader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Returns the command's exit status, or -1 when it could not be started or was ended by a signal.
// The shell itself gives 127 for a program it cannot find, so a missing tool also shows as a
// failure.
int run(const std::string& command, std::string* out)
{
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buffer[4096];
    size_t n;
    // Reads until the command closes its output. Closing the pipe earlier could end a command that
    // is still writing.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        text.append(buffer, n);
    const int status = pclose(pipe);
    if (out)
        *out = text;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Makes one to four random changes, stopping early if a cut empties the text. Plain remainders are
// used instead of the standard distributions, whose results differ between libraries, so a seed
// gives the same choices everywhere. Neither inserts nor replacements may be empty.
std::string mutatedFile(std::string text, std::mt19937& random, const std::vector<const char*>& inserts,
                        const char* replacements)
{
    // An index below n, or 0 when n is 0, which avoids a division by zero.
    auto at = [&](size_t n) { return n ? size_t(random() % n) : 0; };
    const int steps = 1 + int(random() % 4);
    for (int s = 0; s < steps && !text.empty(); ++s) {
        switch (random() % 5) {
        case 0: // cut
            // The new length is below the old one, so a cut takes away at least one byte.
            text.resize(at(text.size()));
            break;
        case 1: { // insert something hostile
            // The next space is usually the gap in front of an attribute, so an inserted attribute
            // tends to land inside a tag. Without a space the piece goes to the end.
            const size_t place = text.find(' ', at(text.size()));
            text.insert(place == std::string::npos ? text.size() : place, inserts[at(inserts.size())]);
            break;
        }
        case 2: { // repeat an attribute
            const size_t start = text.find(' ', at(text.size()));
            // From a space up to the second quote after it is one attribute: in a tag with id="5"
            // the piece ' id="5"' is then inserted again right behind itself.
            const size_t end = start == std::string::npos ? start : text.find('"', text.find('"', start) + 1);
            if (end != std::string::npos)
                text.insert(end + 1, text.substr(start, end + 1 - start));
            break;
        }
        case 3: { // swap two quoted values
            const size_t a = text.find('"', at(text.size())), b = text.find('"', at(text.size()));
            if (a != std::string::npos && b != std::string::npos && a != b)
                std::swap(text[a + 1], text[b + 1]);
            break;
        }
        default: // a digit becomes something else
            // Takes the first digit at or after a random place; if none follows, this step changes
            // nothing.
            for (size_t i = at(text.size()); i < text.size(); ++i)
                if (std::isdigit(static_cast<unsigned char>(text[i]))) {
                    text[i] = replacements[random() % std::strlen(replacements)];
                    break;
                }
        }
    }
    return text;
}

// Six decimals round a value by up to 0.0000005, so 1e-6 leaves room for that and for float error.
// The negated comparison makes a NaN count as different.
testing::AssertionResult sameColour(const PaintColor& got, const PaintColor& want)
{
    const float g[] = {got.r, got.g, got.b, got.a}, w[] = {want.r, want.g, want.b, want.a};
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(g[i] - w[i]) <= 1e-6f))
            return testing::AssertionFailure() << "(" << got.r << ", " << got.g << ", " << got.b << ", " << got.a
                                               << ") for (" << want.r << ", " << want.g << ", " << want.b << ", "
                                               << want.a << ")";
    return testing::AssertionSuccess();
}

// The chips come first on one line, each ended by a semicolon, and each gradient starts a new
// line; a test cuts the text at the first line break. The stream prints six significant digits, so
// smaller differences do not show.
std::string describe(const TpColorPresets& presets)
{
    std::ostringstream text;
    auto colour = [&](const PaintColor& c) { text << c.r << "," << c.g << "," << c.b << "," << c.a; };
    for (int i = 0; i < presets.getFlatColorCount(); ++i) {
        colour(presets.getFlatColor(i));
        text << ";";
    }
    for (int i = 0; i < presets.getGradientColorCount(); ++i) {
        text << "\n";
        for (const ColorSequenceIndex& stop : presets.getGradientColor(i)) {
            colour(stop.color);
            text << "@" << stop.position << " ";
        }
    }
    return text.str();
}

// The counts are compared first, so the loops below use only indexes that are valid in both
// stores. The first difference found is the one reported.
testing::AssertionResult sameValues(const TpColorPresets& got, const TpColorPresets& want)
{
    if (got.getFlatColorCount() != want.getFlatColorCount() ||
        got.getGradientColorCount() != want.getGradientColorCount())
        return testing::AssertionFailure() << "counts differ:\n" << describe(got) << "\nfor\n" << describe(want);
    for (int i = 0; i < got.getFlatColorCount(); ++i)
        if (const auto same = sameColour(got.getFlatColor(i), want.getFlatColor(i)); !same)
            return testing::AssertionFailure() << "chip " << i << ": " << same.message();
    for (int i = 0; i < got.getGradientColorCount(); ++i) {
        const TpColorPresets::Stops& a = got.getGradientColor(i);
        const TpColorPresets::Stops& b = want.getGradientColor(i);
        if (a.size() != b.size())
            return testing::AssertionFailure() << "gradient " << i << " has " << a.size() << " stops";
        for (int k = 0; k < a.size(); ++k) {
            const auto same = sameColour(a[k].color, b[k].color);
            if (!same || !(std::fabs(a[k].position - b[k].position) <= 1e-6f))
                return testing::AssertionFailure() << "gradient " << i << " stop " << k << ": " << same.message();
        }
    }
    return testing::AssertionSuccess();
}
