// Start-up over broken content: every loader's error is logged, and the reader still gets the
// home screen or the saved place.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include "app/Controller.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "scene/SceneBuilder.h"

namespace fs = std::filesystem;

namespace {

bool Logged(const std::string& part) {
    for (auto& l : engine::Log::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Startup, BrokenLoadersAreLoggedAndTheSavedPlaceStillOpens) {
    struct Case {
        const char* file;     // relative to the resource root
        const char* content;  // nullptr: the file is removed
        const char* logged;
    } cases[] = {
        {"lessons/deals.xml",
         "<deals><deal id=\"d\"><h hand=\"A...\"/><h hand=\"K...\"/><h hand=\"Q...\"/><h hand=\"J...\"/>"
         "<t lead=\"W\" trick=\"SA.SK.SA.SJ\"/></deal></deals>",
         "Card string SA duplicated in deal d"},
        {"lessons/glossary.txt", "term without a comma\n", "Glossary line without a comma"},
        {"lessons/glossary.txt", nullptr, "lessons/glossary"},
        {"practiceDeals/dealsets.xml", "<not closed", "practiceDeals/dealsets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fs::path root = fs::temp_directory_path() / ("dovreth-startup-" + std::to_string(getpid()));
        fs::remove_all(root);
        fs::copy(DOVRETH_SOURCE_DIR "/tests/fixtures/reader", root, fs::copy_options::recursive);
        if (c.content)
            std::ofstream(root / c.file) << c.content;
        else
            fs::remove(root / c.file);

        fs::path prefsFile = root / "prefs.json";
        {
            engine::PreferenceStore p(prefsFile.string());
            p.SetInt("subapp", 1);
            p.SetString("lastLesson", "basics");
            p.SetInt("lastPageNum", 2);
            p.Save();
        }
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
        engine::PreferenceStore prefs(prefsFile.string());
        engine::Resources resources(root.string());
        engine::Scene scene;
        scene.prefs = &prefs;
        scene.resources = &resources;
        Controller* controller = BuildScene(scene);
        scene.Frame(engine::InputState{}, 1.0f / 60);

        EXPECT_TRUE(Logged(c.logged)) << "the loader's error is in the log";
        EXPECT_EQ(controller->subapp, Subapp::LESSONS);
        EXPECT_EQ(controller->curLesson.value_or(""), "basics");
        EXPECT_EQ(controller->curPage, 2) << "start-up went on to the saved page";
        fs::remove_all(root);
    }
}
