// The headless driver end to end: the real binary, a script, and the files it writes.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include "engine/Json.h"
#include "tests/HeadlessRun.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

using headless::Member;
using headless::RunResult;
using headless::Slurp;

// Runs the app headless on a script, with the shipped course; its exit code and what it printed.
RunResult RunScript(const std::string& script, const fs::path& dir) {
    return headless::Run(script, dir, DOVRETH_SOURCE_DIR "/resources", dir / "prefs.json");
}

// Runs a shell command; returns its exit code and what it printed on both streams.
RunResult RunCommand(const std::string& command) { return headless::Capture(command + " 2>&1"); }

}  // namespace

TEST(Headless, ScriptWritesShotDumpPrefsAndLog) {
    TempFolder folder("headless");
    const fs::path dir = folder.path();
    std::string script =
        "# a comment, then a blank line\n\n"
        "size 300 650\n"
        "frames 2\n"
        "shot " + (dir / "shot.png").string() + "\n"
        "dump " + (dir / "dump.json").string() + "\n"
        "prefs " + (dir / "prefs-out.json").string() + "\n"
        "log " + (dir / "log.txt").string() + "\n";
    RunResult r = RunScript(script, dir);
    ASSERT_EQ(r.code, 0) << r.out;

    std::string png = Slurp(dir / "shot.png");
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    auto be32 = [&](size_t at) {
        return (uint32_t(uint8_t(png[at])) << 24) | (uint32_t(uint8_t(png[at + 1])) << 16) |
               (uint32_t(uint8_t(png[at + 2])) << 8) | uint8_t(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 300u) << "the shot has the window's pixel size";
    EXPECT_EQ(be32(20), 650u);

    engine::JsonValue dump = engine::ParseJson(Slurp(dir / "dump.json"));
    ASSERT_EQ(dump.type, engine::JsonValue::Type::Object);
    EXPECT_EQ(Member(dump, "name")->s, "Canvas");
    const auto* rect = Member(dump, "rect");
    ASSERT_NE(rect, nullptr);
    EXPECT_DOUBLE_EQ(rect->array[2].f, 900.0) << "the canvas is 900 units wide";
    EXPECT_DOUBLE_EQ(rect->array[3].f, 1950.0) << "and as tall as the window's aspect";
    for (const char* key : {"active", "visible", "localPosition", "siblingIndex", "components", "children"})
        EXPECT_NE(Member(dump, key), nullptr) << key;

    engine::JsonValue prefs = engine::ParseJson(Slurp(dir / "prefs-out.json"));
    EXPECT_EQ(prefs.type, engine::JsonValue::Type::Object);
    EXPECT_TRUE(fs::exists(dir / "log.txt"));
}

// Without a window system the app must not fall back to an invisible window that runs
// forever: it says so in one line, names the headless mode and exits.
TEST(Headless, WithoutADisplayTheAppSaysSoInOneLine) {
    TempFolder folder("headless");
    const fs::path dir = folder.path();
    const std::string app = std::string(DOVRETH_BINARY) + " --prefs " + (dir / "prefs.json").string();
    for (const char* display : {"", "DISPLAY=:97 "}) {
        SCOPED_TRACE(display);
        RunResult r = RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER ") + display +
                                 "timeout 20 " + app);
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
        EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
    }
}

TEST(Headless, BadCommandStopsWithItsLineAndExitCode2) {
    struct Case {
        const char* script;
        const char* mentions;
    } cases[] = {
        {"frames 1\nfly away\n", "line 2"},
        {"frames 1\nsize 100 100\n", "line 2"},
        {"frames x\n", "line 1"},
        {"\n# c\nclick Nothing Named Like This\n", "line 3"},
        {"drag 1 2 3\n", "line 1"},
    };
    for (const auto& c : cases) {
        TempFolder folder("headless");
        RunResult r = RunScript(c.script, folder.path());
        EXPECT_EQ(r.code, 2) << c.script;
        EXPECT_NE(r.out.find(c.mentions), std::string::npos) << c.script << " printed: " << r.out;
    }
}

TEST(Headless, EscapeQuitsBeforeTheRestOfTheScript) {
    TempFolder folder("headless");
    const fs::path dir = folder.path();
    RunResult r = RunScript("frames 1\nkey escape\nshot " + (dir / "never.png").string() + "\n", dir);
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_FALSE(fs::exists(dir / "never.png"));
}

// One line a frame: update and draw milliseconds and whether it drew. A page at rest draws
// nothing after it settles, yet a shot taken then still shows it.
TEST(Headless, TimingsFileHasALineAFrameAndARestingPageIsNotDrawn) {
    TempFolder folder("timings");
    const fs::path dir = folder.path();
    std::ofstream(dir / "script.txt") << "frames 90\nshot " << (dir / "shot.png").string() << "\n";
    RunResult r = RunCommand(std::string(DOVRETH_BINARY) + " --headless --script " + (dir / "script.txt").string() +
                             " --prefs " + (dir / "prefs.json").string() + " --resources " DOVRETH_SOURCE_DIR
                             "/resources --timings " + (dir / "t.txt").string());
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream in(Slurp(dir / "t.txt"));
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "frame update_ms draw_ms drawn");
    int frames = 0, drawnLate = 0, drawnFirst = 0;
    long frame;
    double update, draw;
    int drawn;
    while (in >> frame >> update >> draw >> drawn) {
        ++frames;
        EXPECT_EQ(frame, frames);
        EXPECT_GE(update, 0);
        EXPECT_GE(draw, 0);
        if (frames == 1) drawnFirst = drawn;
        if (frames > 60) drawnLate += drawn;
    }
    EXPECT_EQ(frames, 90);
    EXPECT_EQ(drawnFirst, 1);
    EXPECT_EQ(drawnLate, 0) << "the home screen at rest";
    EXPECT_GT(fs::file_size(dir / "shot.png"), 1000u);

    // Refused before any window is opened: without a display, too, it is the usage error.
    RunResult bad = RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 " + std::string(DOVRETH_BINARY) +
                               " --timings " + (dir / "windowed.txt").string());
    EXPECT_EQ(bad.code, 2) << "timings are for headless runs: " << bad.out;
    EXPECT_NE(bad.out.find("--timings is for --headless runs"), std::string::npos) << bad.out;
    EXPECT_FALSE(fs::exists(dir / "windowed.txt"));
}
