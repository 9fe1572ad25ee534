/*
 * Moves values between SQLite statements and program types. The getColumnValue() overloads read a
 * column of the current row without checking its kind; RowReader puts a bounds and type check in
 * front of them, so an unsuitable column leaves the caller's default in place. Text follows the
 * encoding the database reports, both when read and when bound, and therefore needs a database.
 * The UTF-16 converter at the end serves text binding here and the preparing of statements.
 */
#include "PresetUtils.h"

#include <cstring>
#include <sqlite3.h>

#include "PresetDatabase.h"

void PresetUtils::getColumnValue(int column, int& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    out = sqlite3_column_int(stmt, column);
}

void PresetUtils::getColumnValue(int column, unsigned int& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    // Goes through the signed 32-bit read, so a stored -1 comes out as 4294967295.
    out = static_cast<unsigned int>(sqlite3_column_int(stmt, column));
}

void PresetUtils::getColumnValue(int column, long long& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    out = sqlite3_column_int64(stmt, column);
}

void PresetUtils::getColumnValue(int column, bool& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    out = sqlite3_column_int(stmt, column) == 1;
}

void PresetUtils::getColumnValue(int column, float& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    out = static_cast<float>(sqlite3_column_double(stmt, column));
}

void PresetUtils::getColumnValue(int column, double& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    // The narrowing is visible in the result: a stored 0.1 reads as about 0.100000001.
    out = static_cast<float>(sqlite3_column_double(stmt, column));
}

void PresetUtils::getColumnValue(int column, qoString::IString& out, sqlite3_stmt* stmt, const PresetDatabase* db)
{
    // Emptied first, so a NULL column or a missing database cannot leave the text of an earlier
    // row behind.
    out.assign(static_cast<const wchar_t*>(nullptr));
    if (!db)
        return;
    switch (db->getEncoding()) {
    case PresetDatabase::kUTF8:
        if (const unsigned char* text = sqlite3_column_text(stmt, column))
            out.assign(reinterpret_cast<const char*>(text), qoString::UTF8);
        break;
    case PresetDatabase::kUTF16le:
    case PresetDatabase::kUTF16be:
        if (const void* text = sqlite3_column_text16(stmt, column)) {
            const unsigned short* units = static_cast<const unsigned short*>(text);
            // The length is counted up to the first zero unit, so text after an embedded zero is
            // not read.
            int count = 0;
            while (units[count] != 0)
                ++count;
            out.convertFromUTF16(units, count);
        }
        break;
    default:
        break;
    }
}

void PresetUtils::getColumnValue(int column, qo::Reference<qoData>& out, sqlite3_stmt* stmt, const PresetDatabase*)
{
    // The pointer before the count, the order in which SQLite never converts the
    // value between the two calls.
    const void* bytes = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    if (size <= 0 || !bytes || size > kMaxImageBlobBytes) {
        out.reset();
        return;
    }
    // SQLite's pointer is valid only until the statement is stepped, reset or finalised, so the
    // object gets its own copy.
    unsigned char* copy = new unsigned char[size];
    std::memcpy(copy, bytes, size_t(size));
    out = new qoData(copy, static_cast<unsigned long>(size), true);
}

int PresetUtils::bindTextColumn(sqlite3_stmt* stmt, int index, const qoString::IString& text, const PresetDatabase* db)
{
    if (!db)
        return SQLITE_ERROR;
    switch (db->getEncoding()) {
    case PresetDatabase::kUTF8: {
        const char* bytes = text.asUTF8();
        // Binding a null pointer would store NULL, hence the empty literal in its place.
        return sqlite3_bind_text(stmt, index, bytes ? bytes : "", -1, SQLITE_TRANSIENT);
    }
    case PresetDatabase::kUTF16le:
    case PresetDatabase::kUTF16be: {
        SQLiteIStringToUTF16Converter converter(&text);
        // SQLITE_TRANSIENT is needed here because the converter frees its buffer at the end of
        // this block, before the statement is stepped.
        return sqlite3_bind_text16(stmt, index, converter.getNativeUTF16(), -1, SQLITE_TRANSIENT);
    }
    default:
        return SQLITE_OK;
    }
}

bool PresetUtils::isNumericText(const qoString::IString& text)
{
    // The literal forms SQLite converts: [blanks][sign]digits[.digits][e[sign]digits][blanks],
    // with a digit on at least one side of the point.
    const size_t n = text.length();
    size_t i = 0;
    auto isDigit = [&](size_t at) { return at < n && text[at] >= L'0' && text[at] <= L'9'; };
    auto isBlank = [&](size_t at) { return at < n && (text[at] == L' ' || (text[at] >= L'\t' && text[at] <= L'\r')); };
    while (isBlank(i))
        ++i;
    if (i < n && (text[i] == L'+' || text[i] == L'-'))
        ++i;
    // Digits on both sides of the point are counted together: "5." and ".5" each count one and
    // pass, while "." and "-" count none and fail.
    size_t digits = 0;
    while (isDigit(i)) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == L'.') {
        ++i;
        while (isDigit(i)) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return false;
    if (i < n && (text[i] == L'e' || text[i] == L'E')) {
        size_t exponent = i + 1;
        if (exponent < n && (text[exponent] == L'+' || text[exponent] == L'-'))
            ++exponent;
        // An exponent mark needs a digit after it, so "1e5" and "1e-5" go on, while "1e" and "1e+"
        // are not numbers.
        if (!isDigit(exponent))
            return false;
        i = exponent;
        while (isDigit(i))
            ++i;
    }
    while (isBlank(i))
        ++i;
    // Anything left over makes it plain text: "12ab" stops at 2 of 4 characters, while " -1.5e3 "
    // is used up to its end.
    return i == n;
}

// A null statement counts as a row of no columns, so each read() on it gives false before SQLite
// is called.
PresetUtils::RowReader::RowReader(sqlite3_stmt* stmt, const PresetDatabase* db)
    : m_stmt(stmt), m_db(db), m_count(stmt ? sqlite3_column_count(stmt) : 0)
{
}

bool PresetUtils::RowReader::isNumber(int column) const
{
    if (column < 0 || column >= m_count)
        return false;
    const int type = sqlite3_column_type(m_stmt, column);
    // NULL passes as a number, so it overwrites the output with 0 instead of keeping the default.
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_NULL;
}

bool PresetUtils::RowReader::isText(int column) const
{
    // A STRING column stores a numeric-looking text as a number.
    return column >= 0 && column < m_count && sqlite3_column_type(m_stmt, column) != SQLITE_BLOB;
}

bool PresetUtils::RowReader::read(int column, int& out) const
{
    if (!isNumber(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, bool& out) const
{
    if (!isNumber(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, float& out) const
{
    if (!isNumber(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, double& out) const
{
    if (!isNumber(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, long long& out) const
{
    if (!isNumber(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, qoString::IString& out) const
{
    if (!isText(column))
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

bool PresetUtils::RowReader::read(int column, qo::Reference<qoData>& out) const
{
    if (column < 0 || column >= m_count)
        return false;
    const int type = sqlite3_column_type(m_stmt, column);
    // The type is tested before the getter runs because sqlite3_column_blob() would also hand out
    // the bytes of a text value.
    if (type != SQLITE_BLOB && type != SQLITE_NULL)
        return false;
    getColumnValue(column, out, m_stmt, m_db);
    return true;
}

PresetUtils::SQLiteIStringToUTF16Converter::SQLiteIStringToUTF16Converter(const qoString::IString* text)
    : m_text(text), m_units(nullptr), m_count(0)
{
}

PresetUtils::SQLiteIStringToUTF16Converter::~SQLiteIStringToUTF16Converter()
{
    freeBuffer();
}

void PresetUtils::SQLiteIStringToUTF16Converter::attachString(const qoString::IString* text)
{
    // The cached units belong to the previous string; if they were kept, getNativeUTF16() would
    // return them for the new one.
    freeBuffer();
    m_text = text;
}

// The buffer stays owned by the converter and lasts until attachString() or the destructor. The
// string is read at the first call, not at construction, so it must still exist then; later
// changes to it do not show in the cached form.
const unsigned short* PresetUtils::SQLiteIStringToUTF16Converter::getNativeUTF16()
{
    if (!m_text)
        return nullptr;
    if (m_units)
        return m_units;
    m_text->convertToUTF16(m_units, m_count);
    // Without a buffer from the conversion, a lone terminator is made, so that callers passing a
    // length of -1 to SQLite get an empty text instead of a null pointer.
    if (!m_units) {
        m_units = new unsigned short[1];
        m_units[0] = 0;
        m_count = 1;
    }
    return m_units;
}

void PresetUtils::SQLiteIStringToUTF16Converter::freeBuffer()
{
    delete[] m_units;
    m_units = nullptr;
    m_count = 0;
}
