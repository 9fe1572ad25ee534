#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "StackFingerprint.h"
#include "qoActionIO.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

// What the replay tests of the guides share: a recording ended and saved,
// played back from its file, and the layers compared across documents.
namespace GuideRig {

inline void saveRecording(const std::string& file)
{
    qoPlaybackManager::instance()->stopRecording();
    EXPECT_TRUE(qoActionIO::instance()->saveActionsToFile(qoString::IString(file.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
}

inline void replayRecording(const std::string& file, float speed)
{
    qoPlaybackManager& playback = *qoPlaybackManager::instance();
    EXPECT_TRUE(qoActionIO::instance()->loadActionsFromFile(qoString::IString(file.c_str(), qoString::UTF8)))
        << qoActionIO::instance()->lastError().asUTF8();
    playback.setPlaybackSpeed(speed);
    qoPlaybackStats stats;
    EXPECT_TRUE(playback.playback(stats));
    playback.setPlaybackSpeed(1);
}

// A fresh document's layers have other handles and names: the rest counts.
inline std::string layerBytes(const StackFingerprint& fingerprint)
{
    const std::regex handles(" 0x[0-9a-f]+ '[^']*'");
    return std::regex_replace(fingerprint.text, handles, "");
}

} // namespace GuideRig
