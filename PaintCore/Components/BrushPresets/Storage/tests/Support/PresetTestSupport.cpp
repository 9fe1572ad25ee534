/*
 * Gives each test a throwaway folder and the means to build, inspect and damage SQLite files in
 * it. A test builds a database through SQLite, then may change its raw bytes by reading the whole
 * file, editing the copy and writing it back. The page edits ask the sqlite3 shell where a table
 * or index starts, so that program must be on the path. The free functions convert strings, watch
 * a connection's statements and make PNG input in memory.
 */
#include "PresetTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <png.h>
#include <sqlite3.h>
#include <sstream>

#include "qoReference.h"

std::string PresetTest::s_scriptFolder;

void PresetTest::SetUp()
{
    // mkdtemp needs the six trailing X and overwrites them in place, so the pattern is a mutable
    // string and m_root is taken from it afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brushpresets.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_root = pattern;
}

void PresetTest::TearDown()
{
    // With an error_code, remove_all reports failure without throwing, so a failed cleanup does
    // not fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(m_root, ignored);
}

qoString::IString PresetTest::wide(const std::string& relative) const
{
    return toIString(path(relative));
}

void PresetTest::buildFromScript(const std::string& file, const std::string& script, const std::string& extraSql)
{
    // A failed ASSERT returns from this helper only; the calling test carries on unless it checks
    // for fatal failures.
    ASSERT_FALSE(s_scriptFolder.empty()) << "the test program names its script folder";
    std::ifstream in(s_scriptFolder + "/" + script);
    ASSERT_TRUE(in) << script;
    std::stringstream text;
    text << in.rdbuf();
    runSql(file, text.str() + extraSql);
}

void PresetTest::runSql(const std::string& file, const std::string& sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    // EXPECT rather than ASSERT, so that a failing statement still reaches the free and the close
    // below.
    EXPECT_EQ(rc, SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    sqlite3_close(db);
}

std::string PresetTest::readBytes(const std::string& relative) const
{
    std::ifstream in(path(relative), std::ios::binary);
    if (!in)
        return "<missing>";
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void PresetTest::writeBytes(const std::string& relative, const std::string& bytes) const
{
    std::ofstream out(path(relative), std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool PresetTest::exists(const std::string& relative) const
{
    return std::filesystem::exists(path(relative));
}

namespace {

struct Page {
    size_t offset;
    size_t size;
};

// SQLite numbers pages from 1: root page 3 with 4096-byte pages starts at byte 8192. An empty name
// means page 1, since the schema table has no row for itself. std::stoi throws when the shell
// prints an error instead of a number.
Page rootPageOf(const std::string& file, const std::string& name)
{
    const int pageSize = std::stoi(shell(file, "pragma page_size"));
    const int page = name.empty()
                         ? 1
                         : std::stoi(shell(file, "SELECT rootpage FROM sqlite_master WHERE name = '" + name + "'"));
    return {size_t(page - 1) * size_t(pageSize), size_t(pageSize)};
}

std::string inEncodingOf(const std::string& file, const std::string& text)
{
    if (shell(file, "pragma encoding") != "UTF-16le")
        return text;
    // ASCII text only: each character gains a zero high byte, so "ab" becomes 61 00 62 00.
    std::string units;
    for (char c : text)
        units += std::string{c, '\0'};
    return units;
}

} // namespace

void PresetTest::overwriteRootPage(const std::string& file, const std::string& name)
{
    const Page page = rootPageOf(path(file), name);
    std::string bytes = readBytes(file);
    // The fill below writes through an iterator without a bounds check, so the page must lie
    // wholly within the file.
    ASSERT_GE(bytes.size(), page.offset + page.size);
    std::fill_n(bytes.begin() + std::ptrdiff_t(page.offset), page.size, '\xA5');
    writeBytes(file, bytes);
}

void PresetTest::replaceOnRootPage(const std::string& file, const std::string& name, const std::string& from,
                                   const std::string& to)
{
    // Equal lengths keep the record sizes and cell offsets on the page valid, so only the text
    // changes.
    ASSERT_EQ(from.size(), to.size());
    const Page page = rootPageOf(path(file), name);
    const std::string old = inEncodingOf(path(file), from);
    std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), page.offset + page.size);
    // The search sees a copy of this one page, so the position is relative to it and page.offset
    // is added back for the replacement. Only the first match changes.
    const size_t at = bytes.substr(page.offset, page.size).find(old);
    ASSERT_NE(at, std::string::npos) << from << " is not on the page of " << name;
    bytes.replace(page.offset + at, old.size(), inEncodingOf(path(file), to));
    writeBytes(file, bytes);
}

// Adds one with carry from the last byte upwards: a byte that wraps to 0 passes the carry on, so
// 00 00 01 FF becomes 00 00 02 00.
void PresetTest::raiseChangeCounter(const std::string& file)
{
    std::string bytes = readBytes(file);
    ASSERT_GE(bytes.size(), 28u);
    // Bytes 24 to 27 of the header, big-endian.
    for (int i = 27; i >= 24; --i)
        if (++bytes[size_t(i)] != '\0')
            break;
    writeBytes(file, bytes);
}

qoString::IString toIString(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

std::string toStd(const qoString::IString& text)
{
    const char* bytes = text.asUTF8();
    return bytes ? bytes : "";
}

std::string shell(const std::string& file, const std::string& sql)
{
    // Both texts come from the tests themselves; single quotes are escaped.
    auto quote = [](const std::string& s) {
        // A quote inside the text closes the string, adds an escaped quote and opens it again:
        // it's becomes 'it'\''s'.
        std::string q = "'";
        for (char c : s)
            q += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return q + "'";
    };
    // Error output joins the result, so failed SQL shows up as text in the returned string; the
    // exit status is not looked at.
    const std::string command = "sqlite3 -batch " + quote(file) + " " + quote(sql) + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return "<no shell>";
    std::string out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

// The connection holds a pointer to this object until the destructor clears the trace, so it must
// still be open then. SQLite keeps one trace callback per connection, so a second counter on it
// displaces the first.
StatementCounter::StatementCounter(sqlite3* db, const std::string& word) : m_db(db), m_word(word)
{
    sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::onTrace, this);
}

StatementCounter::~StatementCounter()
{
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
}

// Called as a statement starts running, so a prepared statement counts once per run. The match is
// a case-sensitive substring search, and the text is copied because SQLite owns it.
int StatementCounter::onTrace(unsigned, void* context, void*, void* text)
{
    StatementCounter* self = static_cast<StatementCounter*>(context);
    const std::string sql = static_cast<const char*>(text);
    if (sql.find(self->m_word) != std::string::npos) {
        ++self->m_count;
        self->m_texts.push_back(sql);
    }
    return 0;
}

namespace {

void appendBytes(png_structp png, png_bytep data, png_size_t count)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), count);
}

// Passed because libpng replaces a null flush callback with its stdio one, which would take the
// string for a FILE.
void flushNothing(png_structp) {}

int channelsOf(int colorType)
{
    switch (colorType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

} // namespace

std::string makePng(int width, int height, int colorType, int bitDepth, const std::vector<unsigned char>& samples,
                    bool interlaced)
{
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so a failed encoding comes back as an empty
    // string.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return std::string();
    }
    png_set_write_fn(png, &out, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bitDepth, colorType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        // Palette images have two colours, so the samples may hold only the indices 0 and 1.
        png_color palette[2] = {{0, 0, 0}, {255, 255, 255}};
        png_set_PLTE(png, info, palette, 2);
    }
    png_write_info(png, info);
    // Rows are padded to whole bytes: ten 1-bit grey pixels take (10 + 7) / 8 = 2 bytes. samples
    // must hold height times this many.
    const size_t rowBytes = (size_t(width) * size_t(channelsOf(colorType)) * size_t(bitDepth) + 7) / 8;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        rows[size_t(y)] = const_cast<png_bytep>(samples.data()) + size_t(y) * rowBytes;
    // Takes the whole image at once because Adam7 goes over the rows in several passes, which
    // libpng runs itself.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

qo::Reference<qoData> toData(const std::string& bytes)
{
    // Empty input still gets a one-byte array, while the length passed on stays 0.
    unsigned char* copy = new unsigned char[bytes.size() ? bytes.size() : 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    return new qoData(copy, static_cast<unsigned long>(bytes.size()), true);
}
