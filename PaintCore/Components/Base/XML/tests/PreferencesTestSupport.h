#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "XMLTestSupport.h"
#include "qoIString.h"
#include "qoPersistentDataMap.h"
#include "qoUserPreferenceIO.h"

std::string utf8(const qoString::IString& s);

// "type value/default" of the preference under `name`, or "absent".
std::string describe(const qoPersistentDataMap& map, const std::string& name);

// A preference folder "Devuro/Prefs" of its own under a temporary XDG data
// folder, so the real home is never touched.
class PreferenceFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override { m_data.reset(); }

    TempFolder m_home;
    qoUserPreferenceIO m_io;

private:
    std::unique_ptr<ScopedEnv> m_data;
};
