#pragma once

#include <string>

#include <gtest/gtest.h>

#include "qoFilename.h"

// A fresh folder for each test and an empty registry of custom marker
// colours, both cleared afterwards.
class MarkerFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    qoOS::Filename folder() const;

    std::string m_folder;
};

// Deletes every registered custom marker colour.
void clearMarkerRegistry();
std::string readText(const std::string& path);
void writeText(const std::string& path, const std::string& text);
// The command's exit status; its output and errors in out.
int runCommand(const std::string& command, std::string* out = nullptr);
