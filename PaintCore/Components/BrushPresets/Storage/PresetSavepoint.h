#pragma once

class PresetDatabase;

// A savepoint on a database's connection: the statements between its start and
// release land together or not at all.  It nests inside a caller's transaction
// and starts one of its own outside any.  Rolled back unless released.
class PresetSavepoint
{
public:
    explicit PresetSavepoint(PresetDatabase* db);
    ~PresetSavepoint();
    PresetSavepoint(const PresetSavepoint&) = delete;
    PresetSavepoint& operator=(const PresetSavepoint&) = delete;

    bool isActive() const { return m_active; }
    // Keeps the changes; a release that fails rolls them back and gives false.
    bool release();

private:
    void rollBack();

    PresetDatabase* m_db; // not owned
    bool m_active = false;
};
