#pragma once

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PaintColor.h"
#include "TpColorPresets.h"
#include "qoFilename.h"

// A fresh folder for each test, named as the test's XDG_CONFIG_HOME, removed
// afterwards.
class PresetFolderTest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string file(const std::string& name) const { return m_folder + "/" + name; }
    qoOS::Filename folder() const;

    std::string m_folder;
    std::string m_previousConfigHome;
    bool m_hadConfigHome = false;
};

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
// The exit status of the command; its standard output (and error) in out.
int run(const std::string& command, std::string* out = nullptr);

// A preference file damaged by one to four seeded steps: a cut, one of the
// hostile inserts put before a space, a repeated attribute, two quoted values
// swapped, a digit turned into one of replacements.
std::string mutatedFile(std::string text, std::mt19937& random, const std::vector<const char*>& inserts,
                        const char* replacements);

// Both within 1e-6, component by component.
testing::AssertionResult sameColour(const PaintColor& got, const PaintColor& want);
// A store's flat colours and gradients, for comparing two stores.
std::string describe(const TpColorPresets& presets);
// Every value of both stores within 1e-6, as the files' six decimals keep them.
testing::AssertionResult sameValues(const TpColorPresets& got, const TpColorPresets& want);
