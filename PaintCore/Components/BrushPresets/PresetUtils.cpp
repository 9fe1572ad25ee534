/*
 * Moves values between SQLite statements and the program's types. The type of the out argument
 * selects the overload that reads a column of the current row, and bindTextColumn goes the other
 * way for text. Text follows the encoding of the database, so the text functions need a
 * BrushPresetDb, while the other overloads ignore theirs. UTF-16 text to be bound passes through a
 * converter that owns its buffer.
 */
#include "PresetUtils.h"

#include <cstring>
#include <sqlite3.h>

#include "BrushPresetDb.h"

void PresetUtils::getColumnValue(int column, int& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    out = sqlite3_column_int(stmt, column);
}

void PresetUtils::getColumnValue(int column, unsigned int& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    // The cast restores values above the int range: 4294967295 is read as -1 and becomes
    // 4294967295 again.
    out = static_cast<unsigned int>(sqlite3_column_int(stmt, column));
}

void PresetUtils::getColumnValue(int column, long long& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    out = sqlite3_column_int64(stmt, column);
}

void PresetUtils::getColumnValue(int column, bool& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    // Only 1 counts as true; NULL reads as 0 and gives false, and so does 2.
    out = sqlite3_column_int(stmt, column) == 1;
}

void PresetUtils::getColumnValue(int column, float& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    out = static_cast<float>(sqlite3_column_double(stmt, column));
}

void PresetUtils::getColumnValue(int column, double& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    out = static_cast<float>(sqlite3_column_double(stmt, column));
}

void PresetUtils::getColumnValue(int column, qoString::IString& out, sqlite3_stmt* stmt, BrushPresetDb* db)
{
    // Cleared first, so that a NULL column or a missing database leaves no text of an earlier row.
    out.assign(static_cast<const wchar_t*>(nullptr));
    if (!db)
        return;
    switch (db->getEncoding()) {
    case BrushPresetDb::kUTF8:
        if (const unsigned char* text = sqlite3_column_text(stmt, column))
            out.assign(reinterpret_cast<const char*>(text), qoString::UTF8);
        break;
    case BrushPresetDb::kUTF16le:
    case BrushPresetDb::kUTF16be:
        // SQLite returns UTF-16 in the machine's byte order whichever way the file stores it, so
        // both encodings share this branch. The loop counts 16-bit units, not characters: a
        // surrogate pair counts as two.
        if (const void* text = sqlite3_column_text16(stmt, column)) {
            const unsigned short* units = static_cast<const unsigned short*>(text);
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

void PresetUtils::getColumnValue(int column, qo::Reference<qoData>& out, sqlite3_stmt* stmt, BrushPresetDb*)
{
    // The pointer before the count, the order in which SQLite never converts the
    // value between the two calls.
    const void* bytes = sqlite3_column_blob(stmt, column);
    const int size = sqlite3_column_bytes(stmt, column);
    // NULL and an empty blob end up alike, as an empty reference.
    if (size <= 0 || !bytes) {
        out.reset();
        return;
    }
    // SQLite's pointer is good only until the statement steps on, is reset or finalized, so the
    // bytes are copied.
    unsigned char* copy = new unsigned char[size];
    std::memcpy(copy, bytes, size_t(size));
    out = new qoData(copy, static_cast<unsigned long>(size), true);
}

// The index counts from 1, as SQLite's parameters do, while the columns read above count from 0.
int PresetUtils::bindTextColumn(sqlite3_stmt* stmt, int index, const qoString::IString& text, BrushPresetDb* db)
{
    if (!db)
        return SQLITE_ERROR;
    switch (db->getEncoding()) {
    case BrushPresetDb::kUTF8: {
        const char* bytes = text.asUTF8();
        // A null pointer would bind SQL NULL, so "" is bound instead.
        return sqlite3_bind_text(stmt, index, bytes ? bytes : "", -1, SQLITE_TRANSIENT);
    }
    case BrushPresetDb::kUTF16le:
    case BrushPresetDb::kUTF16be: {
        SQLiteIStringToUTF16Converter converter(&text);
        // SQLITE_TRANSIENT makes SQLite copy the text during the call; the converter frees its
        // buffer at the end of this block.
        return sqlite3_bind_text16(stmt, index, converter.getNativeUTF16(), -1, SQLITE_TRANSIENT);
    }
    default:
        return SQLITE_OK;
    }
}

// Keeps the pointer, not a copy: the string must outlive its use here.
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
    // Without this, getNativeUTF16 would go on returning the previous string's units.
    freeBuffer();
    m_text = text;
}

const unsigned short* PresetUtils::SQLiteIStringToUTF16Converter::getNativeUTF16()
{
    if (!m_text)
        return nullptr;
    // Converted once and then reused; a change made to the string afterwards is not noticed until
    // attachString is called.
    if (m_units)
        return m_units;
    m_text->convertToUTF16(m_units, m_count);
    if (!m_units) {
        // Gives callers an empty, terminated text when the conversion yields no buffer.
        m_units = new unsigned short[1];
        m_units[0] = 0;
        m_count = 1;
    }
    return m_units;
}

void PresetUtils::SQLiteIStringToUTF16Converter::freeBuffer()
{
    delete[] m_units;
    // Reset so that a second call, such as the destructor's after attachString, deletes nothing
    // twice.
    m_units = nullptr;
    m_count = 0;
}
