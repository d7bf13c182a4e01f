/*
 * Checks that Log keeps written lines in order, whether or not they are echoed to stderr, and that
 * SetQuiet affects the echo alone.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

using engine::Log;

TEST(LogTest, BuffersLinesAndEchoesUnlessQuiet) {
    const char* env = std::getenv("DOVRETH_QUIET_LOG");
    // Log's state outlives this test, so the flag is set back at the end from the environment.
    const bool quietBefore = env != nullptr && std::strcmp(env, "1") == 0;
    Log::Clear();

    Log::SetQuiet(false);
    testing::internal::CaptureStderr();
    Log::Write("first line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[log] first line\n");

    Log::SetQuiet(true);
    testing::internal::CaptureStderr();
    Log::Write("second line");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(Log::Lines(), (std::vector<std::string>{"first line", "second line"}));
    Log::Clear();
    EXPECT_TRUE(Log::Lines().empty());
    Log::SetQuiet(quietBefore);
}
