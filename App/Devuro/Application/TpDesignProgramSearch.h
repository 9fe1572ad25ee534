#pragma once

#include <cstddef>
#include <string>

// Where the sibling design program is: beside this program's executable,
// then in the folders of the search path, then where the newest of its
// installer's information files in a configured folder says it was
// installed, from the current year down to 2014.  Only an executable file
// named kProgramName counts.
class TpDesignProgramSearch
{
public:
    static constexpr const char* kProgramName = "InkmoorWendrel";
    static constexpr int kFirstYear = 2014;
    static constexpr size_t kMaxToken = 1023;

    struct Places
    {
        std::string executableFolder;
        std::string searchPath; // ":"-separated; relative folders are skipped
        std::string infoFolder; // empty: no installer information is read
        int currentYear = 0;
    };
    // This process's places: its executable's folder, $PATH, the shell's
    // setting and the local calendar.
    static Places thisProcess();

    explicit TpDesignProgramSearch(Places places) : m_places(std::move(places)) {}

    // The design program's path (UTF-8); empty when it is found nowhere.
    std::string find() const;
    // The installer information file of a year.
    std::string infoFile(int year) const;

    // The installation folder named by an installer information text: the
    // value of its first token "installed_path=<folder>".  Tokens are
    // separated by white space and split at their first "="; a token
    // without "=", or longer than kMaxToken, is skipped.  False when there
    // is none.
    static bool installedPath(const std::string& text, std::string& folder);

private:
    Places m_places;
};
