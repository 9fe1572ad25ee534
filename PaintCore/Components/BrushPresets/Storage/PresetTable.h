#pragma once

#include <vector>

#include "qoData.h"
#include "qoIString.h"
#include "qoReference.h"

struct sqlite3_stmt;
class PresetDatabase;
class ilVQMemoryImg;

// Base of the table classes of a preset file: the table's name, its database
// and its column definitions, and the statements that create, drop, empty and
// edit rows.  A table is created in its file lazily, on the first write, and
// the database's registry of existing tables follows every CREATE and DROP.
// Only the table name and fixed column names are ever formatted into SQL;
// every value is a bound parameter.
class PresetTable
{
public:
    // Flags of the operations that change rows: the file, the in-memory list.
    enum Flags { kDatabase = 1, kMemory = 2 };

    // One column of a definition text: its name and declared type (empty when
    // the definition names none).
    struct Column {
        qoString::IString name;
        qoString::IString type;
    };
    // The columns of a definition text "[name] TYPE ..., [name] ...", in order.
    static std::vector<Column> parseColumns(const qoString::IString& definitions);

    explicit PresetTable(const wchar_t* columns);
    virtual ~PresetTable();
    PresetTable(const PresetTable&) = delete;
    PresetTable& operator=(const PresetTable&) = delete;

    // Drops the in-memory rows.
    virtual void clear();

    // A name must be made of letters and "_" only, as it is formatted into SQL
    // text; another is refused.
    void setName(const qoString::IString& name, PresetDatabase* db);
    const qoString::IString& getName() const { return m_name; }
    PresetDatabase* getDatabase() const { return m_db; }
    const qoString::IString& getColumns() const { return m_columns; }
    // The column names in declaration order.
    std::vector<qoString::IString> getColumnNames() const;

    bool existsTable() const;
    // Creates the table unless the registry already knows it.
    bool createTable();
    // Inserts a row holding only the value in the column.  With wantId and an
    // output, the "id" of the rows whose column holds the value is read back
    // (column idColumn of that query).
    bool insertStringIdRow(const qoString::IString& value, const qoString::IString& column, bool wantId,
                           long long* id, int idColumn);
    bool deleteUuidRow(const qoString::IString& value);
    bool deleteStringIdRow(const qoString::IString& value, const qoString::IString& column);
    // A table that does not exist has nothing to delete or drop: true.
    bool deleteAllRows();
    bool dropTable();
    // Binds an image parameter: the image encoded as PNG into data (rows reversed
    // with flip), or data as it is without an image, or NULL when there is
    // neither.  data must outlive the step.  SQLite's result code.
    static int bindImage(sqlite3_stmt* stmt, int index, ilVQMemoryImg* image, qo::Reference<qoData>& data,
                         bool flip);
    // kDatabase deletes the rows, then kMemory clears the memory; a failed
    // deletion leaves the memory as it was.
    bool clearAll(int flags);

private:
    PresetDatabase* m_db = nullptr; // not owned
    qoString::IString m_name;
    qoString::IString m_columns;
};
