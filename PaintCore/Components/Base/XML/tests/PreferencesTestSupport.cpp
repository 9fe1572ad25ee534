/*
 * Turns strings and stored preferences into plain UTF-8 text that tests can compare with literals,
 * and points m_io at a folder of the test's own before each test body runs.
 */
#include <gtest/gtest.h>

#include "PreferencesTestSupport.h"

#include "qoUserPreference.h"

using qoString::IString;

std::string utf8(const IString& s)
{
    const char* bytes = s.asUTF8();
    // std::string can't be built from a null pointer, so null becomes empty text.
    return bytes ? bytes : "";
}

std::string describe(const qoPersistentDataMap& map, const std::string& name)
{
    qoPersistentDataMap::const_iterator it = map.find(IString(name.c_str(), qoString::UTF8));
    if (it == map.end())
        return "absent";
    const qoUserPreference* p = dynamic_cast<const qoUserPreference*>(it.value());
    if (!p)
        return "not a preference";
    return utf8(p->typeName()) + " " + utf8(p->asString()) + "/" + utf8(p->defaultAsString());
}

void PreferenceFolderTest::SetUp()
{
    m_data = std::make_unique<ScopedEnv>("XDG_DATA_HOME", m_home.path());
    ASSERT_TRUE(m_io.setLocation(qoOS::Filename(IString(L"Devuro/Prefs"))));
}
