#pragma once

#include <map>
#include <set>
#include <vector>

#include "PresetRecovery.h"
#include "qoIString.h"

struct sqlite3;
struct sqlite3_stmt;
class PresetTable;

// One SQLite file of the preset store: its connection, the text encoding its
// text is bound and read in, its layout version and the registry of the
// tables it holds, its transactions, and opening with versions and
// damaged-file recovery.  What the tables hold is for the classes that stand
// on it.  All use is on one thread; the error text is process-wide and
// unguarded.
class PresetDatabase
{
public:
    // Text encodings of a file, in SQLite's numbering.
    enum Encoding { kUTF8 = 1, kUTF16le = 2, kUTF16be = 3 };

    // Before any other SQLite call of the process: installs SQLite's log and
    // initialises SQLite; with a folder (UTF-8, may be null) SQLite keeps its
    // temporary files there.
    static void initialize(const char* temporaryFolder);
    // SQLite's log callback: every message goes to the program's log, and
    // error-level ones become the error text.
    static void xlog(void* context, int code, const char* message);
    // The category of SQLite's messages in the program's log.
    static constexpr const char* kLogCategory = "sqlite";
    static void setError(const qoString::IString& text);
    static qoString::IString getError();

    // currentVersion is the layout new files are given; a file of it or of
    // one of the older versions opens, one of any other version is refused.
    PresetDatabase(int currentVersion, std::vector<int> olderVersions);
    virtual ~PresetDatabase();
    PresetDatabase(const PresetDatabase&) = delete;
    PresetDatabase& operator=(const PresetDatabase&) = delete;

    sqlite3* getSqliteDb() const { return m_db; }
    // The file last opened; empty when closed.
    const qoString::IString& getPath() const { return m_path; }
    int getUserVersion() const { return m_userVersion; }
    int getSchemaVersion() const { return m_schemaVersion; }
    // The encoding text is bound and read in (not always the file's own: a new
    // file is written through UTF-8 binds).
    int getEncoding() const { return m_encoding; }

    // SQLite result codes (0 = success) of "begin transaction", "commit
    // transaction" and "rollback transaction" on the transaction target.  A
    // failure stores SQLite's message as the error text.  Nesting is refused by
    // SQLite; callers that nest use savepoints.
    int beginTransaction();
    int commitTransaction();
    int abortTransaction();
    // Whether a transaction is open on the transaction target.
    bool isInTransaction() const;

    // The registry of the tables that exist in the file, compared exactly.
    bool existsTable(const qoString::IString& name) const;
    void addTableName(const qoString::IString& name);
    void removeTableName(const qoString::IString& name);
    // Reads the registry again from the file: a rollback may have undone
    // CREATE and DROP statements that the registry recorded.
    void refreshTableRegistry();

    // Prepared statements kept by their text for reuse on this connection, so
    // that a statement run once a row is prepared once (PresetStatement's
    // borrowing constructor).  takeStatement gives null when none is kept;
    // giveBackStatement resets and keeps a statement of the current
    // generation, and finalises any other.  A new connection and every
    // change of the table registry start a new generation: nothing prepared
    // against a schema that was rolled back is handed out again.
    sqlite3_stmt* takeStatement(const qoString::IString& sql) const;
    void giveBackStatement(const qoString::IString& sql, sqlite3_stmt* stmt, unsigned generation) const;
    unsigned getStatementGeneration() const { return m_statementGeneration; }

    // Runs SQLite's full integrity check, which also compares every index
    // with its table: true, with SQLite's first complaint as the reason, when
    // the file is damaged.
    bool isDamaged(qoString::IString& reason) const;

protected:
    // How far an open got.  Damaged: SQLite cannot read the file whole;
    // unreachable: it could not be opened at all (missing, locked, no access).
    enum class OpenResult { kOpened, kUnreachable, kFailed, kDamaged, kUnsupportedVersion };
    // How a file is opened: read-write (created when missing), read-only, or
    // read-write as a file the program keeps for itself, where an empty file or
    // one whose set-up was cut short is set up afresh.
    enum class Access { kReadWrite, kReadOnly, kOwnFile };
    // What became of a damaged file that was to be recovered.
    enum class RecoveryResult { kRecovered, kNotMoved, kNotRemade };

    // Whether the file exists and this process may read it.
    static bool fileCanBeRead(const qoString::IString& path);
    // Opens the file, reads its encoding, registry and version, and checks an
    // existing file whole (isDamaged).  A new file gets UTF-16le and the
    // current version.  SQLite's message, or what else went wrong, goes to
    // reason.  A failure after the connection was made leaves it open;
    // closeFile releases it.
    OpenResult openFile(const qoString::IString& path, Access access, qoString::IString& reason);
    // Closes the connection and forgets the registry, encoding and versions.
    void closeFile();
    // After the file was converted to another layout.
    void setUserVersion(int version) { m_userVersion = version; }
    // Moves the damaged file at path aside, opens a fresh one in its place and
    // copies into it, through the tables given, every row the old one still
    // gives; report says where the old file went, why, and how much was kept.
    RecoveryResult recoverFile(const qoString::IString& path, const qoString::IString& reason,
                               const std::vector<PresetTable*>& tables, PresetRecoveryReport& report);

    // The database whose connection the transactions run on: this one, unless
    // a database layered over others names another.
    virtual PresetDatabase& transactionTarget();
    virtual const PresetDatabase& transactionTarget() const;

private:
    OpenResult readHeader(bool isNew, bool ownFile, qoString::IString& reason);
    OpenResult failure(qoString::IString& reason) const;
    OpenResult checkWhole(qoString::IString& reason) const;
    void configureConnection();
    bool isSupportedVersion(int version) const;
    int runOnTarget(const char* sql);
    void dropStatements();

    static qoString::IString m_error;

    const int m_currentVersion;
    const std::vector<int> m_olderVersions;
    sqlite3* m_db = nullptr;
    qoString::IString m_path;
    std::set<qoString::IString> m_tableNames;
    int m_userVersion = -1;
    int m_schemaVersion = 0;
    int m_encoding = kUTF8;
    mutable std::map<qoString::IString, sqlite3_stmt*> m_statements;
    unsigned m_statementGeneration = 0;
};
