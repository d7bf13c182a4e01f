// Finding the course: the order of the places tried, what a wrong place says, and the real
// binary run from elsewhere, installed or not.
#include <gtest/gtest.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include "engine/ResourceRoot.h"
#include "tests/HeadlessRun.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

void MakeCourse(const fs::path& dir) { fs::create_directories(dir / "lessons"); }

struct Ran {
    int code;
    std::string out, err;
};

// Runs a shell command in `cwd`; standard output and error are kept apart.
Ran RunIn(const fs::path& cwd, const std::string& command) {
    const fs::path err = cwd / "stderr.txt";
    const std::string cmd = "cd '" + cwd.string() + "' && " + command + " 2>'" + err.string() + "'";
    const headless::RunResult ran = headless::Capture(cmd);
    Ran r{ran.code, ran.out, ""};
    std::ifstream f(err);
    r.err.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    fs::remove(err);
    return r;
}

long Lines(const std::string& s) { return std::count(s.begin(), s.end(), '\n'); }

}  // namespace

TEST(ResourceRoot, PlacesAreTriedInOrderAndANamedWrongPlaceIsAnError) {
    enum Place { OPTION, ENVIRONMENT, INSTALLED, BUILD_TREE, NONE };
    struct Case {
        const char* what;
        bool option, environment;                 // the place is named
        bool optionHolds, environmentHolds;       // and holds a course
        bool installedHolds, buildTreeHolds;
        Place found;
        const char* errorNames;  // for NONE: what the error line mentions
    } cases[] = {
        {"the option wins over all", true, true, true, true, true, true, OPTION, ""},
        {"then the environment", false, true, false, true, true, true, ENVIRONMENT, ""},
        {"then the installed course, through a link", false, false, false, false, true, true, INSTALLED, ""},
        {"then the build tree", false, false, false, false, false, true, BUILD_TREE, ""},
        {"a wrong option is not passed over", true, true, false, true, true, true, NONE, "--resources"},
        {"nor a wrong environment", false, true, false, false, true, true, NONE, "DOVRETH_RESOURCES"},
        {"nothing anywhere", false, false, false, false, false, false, NONE, "--resources DIR or DOVRETH_RESOURCES"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp("root");
        const fs::path option = tmp.path() / "option", environment = tmp.path() / "env",
                       prefix = tmp.path() / "prefix", buildTree = tmp.path() / "source/resources";
        fs::create_directories(option);
        fs::create_directories(environment);
        fs::create_directories(prefix / "bin");
        fs::create_directories(buildTree);
        if (c.optionHolds) MakeCourse(option);
        if (c.environmentHolds) MakeCourse(environment);
        if (c.installedHolds) MakeCourse(prefix / "share/dovreth");
        if (c.buildTreeHolds) MakeCourse(buildTree);
        // The program is reached through a link in another folder, as from /usr/local/bin.
        std::ofstream(prefix / "bin/dovreth") << "";
        fs::create_directories(tmp.path() / "links");
        fs::create_symlink(prefix / "bin/dovreth", tmp.path() / "links/dovreth");

        engine::ResourceSearch search{c.option ? option : fs::path(), c.environment ? environment : fs::path(),
                                      tmp.path() / "links/dovreth", "share/dovreth", buildTree};
        engine::ResourceRoot root = engine::FindResourceRoot(search, "--resources", "DOVRETH_RESOURCES");

        const fs::path expected[] = {option, environment, fs::canonical(prefix) / "share/dovreth", buildTree, {}};
        EXPECT_EQ(root.path, expected[c.found]);
        if (c.found == NONE) {
            EXPECT_NE(root.error.find(c.errorNames), std::string::npos) << root.error;
            EXPECT_EQ(root.error.find('\n'), std::string::npos) << "one line";
        } else {
            EXPECT_EQ(root.error, "");
        }
    }
}

TEST(ResourceRoot, ErrorNamesTheFolderThatLacksTheCourse) {
    TempFolder tmp("root");
    engine::ResourceRoot root =
        engine::FindResourceRoot({tmp.path() / "typo", {}, {}, {}, {}}, "--resources", "DOVRETH_RESOURCES");
    EXPECT_TRUE(root.path.empty());
    EXPECT_NE(root.error.find((tmp.path() / "typo").string()), std::string::npos) << root.error;

    root = engine::FindResourceRoot({{}, {}, tmp.path() / "no-such-program", "share/dovreth", tmp.path() / "gone"},
                                    "--resources", "DOVRETH_RESOURCES");
    EXPECT_TRUE(root.path.empty()) << "a program path that does not resolve is skipped";
    EXPECT_NE(root.error.find((tmp.path() / "gone").string()), std::string::npos) << root.error;
}

// The binary itself: a missing course is one line and exit 1 before any window; the version
// and the help; and an installed copy, started through a link from another folder, reads the
// course beside it rather than the build tree's.
TEST(ResourceRoot, TheProgramFindsItsCourseFromAnyFolder) {
    TempFolder tmp("root");
    const std::string app = DOVRETH_BINARY;
    const std::string noEnv = "env -u DOVRETH_RESOURCES -u DISPLAY -u WAYLAND_DISPLAY ";

    Ran r = RunIn(tmp.path(), noEnv + app + " --resources '" + (tmp.path() / "missing").string() + "'");
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("missing"), std::string::npos) << r.err;

    r = RunIn(tmp.path(), "env -u DISPLAY -u WAYLAND_DISPLAY DOVRETH_RESOURCES='" + tmp.path().string() + "' " + app);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(Lines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("DOVRETH_RESOURCES"), std::string::npos) << r.err;

    r = RunIn(tmp.path(), app + " --version");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "dovreth " DOVRETH_VERSION "\n");

    r = RunIn(tmp.path(), app + " --help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--resources", "--prefs", "--headless", "--script", "--version", "--help"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option << " is not in:\n" << r.out;

    r = RunIn(tmp.path(), app + " --frobnicate");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("--frobnicate"), std::string::npos) << r.err;

    const fs::path prefix = tmp.path() / "prefix", work = tmp.path() / "work";
    fs::create_directories(prefix / "bin");
    fs::create_directories(prefix / "share");
    fs::create_directories(tmp.path() / "links");
    fs::create_directories(work);
    fs::copy_file(app, prefix / "bin/dovreth");
    fs::permissions(prefix / "bin/dovreth", fs::perms::owner_all);
    fs::copy(DOVRETH_SOURCE_DIR "/tests/fixtures/e2e", prefix / "share/dovreth", fs::copy_options::recursive);
    fs::create_symlink(prefix / "bin/dovreth", tmp.path() / "links/dovreth");
    // Only the test course has this lesson: opening it shows which course was read.
    std::ofstream(work / "script.txt") << "frames 2\nclick Lessons Button\nframes 1\nclick-text First Steps\n"
                                          "frames 2\ndump scene.json\n";
    r = RunIn(work, noEnv + "'" + (tmp.path() / "links/dovreth").string() +
                        "' --headless --script script.txt --prefs prefs.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(fs::exists(work / "scene.json")) << "relative paths are the working folder's";
}
