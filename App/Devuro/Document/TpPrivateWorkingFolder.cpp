#include "TpPrivateWorkingFolder.h"

#include <cstdlib>

#include "TpDevuroDocument.h"
#include "qoPathText.h"
#include "qoRemoveTree.h"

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
    if (!m_path.empty())
        qoOS::removeTree(m_path);
}

qoString::IString TpPrivateWorkingFolder::path() const { return qoOS::fromUTF8(m_path.c_str()); }
