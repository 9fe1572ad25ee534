#pragma once

#include <gtest/gtest.h>

#include "TpLoopbackServer.h"
#include "TpNetworkSettings.h"

// The fixture of the network tests: a fresh loopback server, and the
// network settings pointed at it (its authority as the CA bundle, time-outs
// of 20 s so that a fault fails the test instead of hanging it), put back as
// they were afterwards.
class TpNetworkTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    static TpNetworkSettings& settings() { return TpNetworkSettings::theOne(); }
    // A port of 127.0.0.1 where nothing listens.
    static int closedPort();

    TpLoopbackServer m_server;

private:
    TpNetworkSettings m_saved;
};
