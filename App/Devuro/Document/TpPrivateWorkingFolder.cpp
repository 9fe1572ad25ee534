#include "TpPrivateWorkingFolder.h"

#include <cstdlib>
#include <filesystem>

#include "TpDevuroDocument.h"
#include "qoPathText.h"

TpPrivateWorkingFolder::TpPrivateWorkingFolder()
{
    const qoString::IString shared = TpDevuroDocument::GetWorkingPath();
    if (shared.isEmpty())
        return;
    std::string pattern = qoOS::toUTF8(shared) + "/job.XXXXXX";
    if (mkdtemp(pattern.data()))
        m_path = pattern;
}

TpPrivateWorkingFolder::~TpPrivateWorkingFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

qoString::IString TpPrivateWorkingFolder::path() const { return qoOS::fromUTF8(m_path.c_str()); }
