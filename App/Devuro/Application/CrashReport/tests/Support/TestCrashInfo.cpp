/*
 * Stores the product name and a UTF-8 folder path, converting the folder to an IString at each
 * request.
 */
#include "TestCrashInfo.h"

#include <utility>

#include "qoPathText.h"

TestCrashInfo::TestCrashInfo(const wchar_t* productName, std::string folder)
    : m_productName(productName), m_folder(std::move(folder))
{
}

qoString::IString TestCrashInfo::getConfigurePath() const
{
    return qoOS::fromUTF8(m_folder.c_str());
}
