#pragma once

#include <string>

// A fresh folder under $TMPDIR (or /tmp), removed with its contents at the end.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    // Names of the entries of the folder or of one below it, sorted.
    std::string listing(const std::string& below = "") const;

private:
    std::string m_path;
};

// Sets an environment variable while it lives and puts back what was there.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string m_name;
    std::string m_previous;
    bool m_hadValue = false;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);

// Makes a locale with a decimal comma current for the whole process while it
// lives, as a desktop session in such a language does.
class CommaLocale
{
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return m_active; }

private:
    std::string m_previous;
    bool m_active = false;
};
