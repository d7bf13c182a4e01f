// Start-up over broken content: every loader's error is logged, and the reader still gets the
// home screen or the saved place.
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include "app/Controller.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/Resources.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/SceneBuilder.h"
#include "tests/TempFolder.h"

namespace fs = std::filesystem;

namespace {

std::string Nested(int depth, const std::string& inner) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) open += "<i>", close += "</i>";
    return open + inner + close;
}

bool Logged(const std::string& part) {
    for (auto& l : engine::Log::Lines())
        if (l.find(part) != std::string::npos) return true;
    return false;
}

}  // namespace

TEST(Startup, BrokenLoadersAreLoggedAndTheSavedPlaceStillOpens) {
    // Far deeper than any stack could recurse: the walk over it must not recurse at all.
    const std::string deepCatalog = "<Lessons><Lesson path=\"basics\" title=\"Bridge Basics\">" +
                                    Nested(200000, "deep") + "</Lesson></Lessons>";
    struct Case {
        const char* file;     // relative to the resource root
        const char* content;  // nullptr: the file is removed
        const char* logged;   // nullptr: the file loads
    } cases[] = {
        {"lessons/deals.xml",
         "<deals><deal id=\"d\"><h hand=\"A...\"/><h hand=\"K...\"/><h hand=\"Q...\"/><h hand=\"J...\"/>"
         "<t lead=\"W\" trick=\"SA.SK.SA.SJ\"/></deal></deals>",
         "Skipped deal d in lessons/deals: Card string SA duplicated in deal d"},
        {"lessons/glossary.txt", "term without a comma\n", "Glossary line 1 skipped: it has no comma"},
        {"lessons/glossary.txt", nullptr, "lessons/glossary"},
        {"practiceDeals/dealsets.xml", "<not closed", "practiceDeals/dealsets"},
        {"lessons/lessons.xml", deepCatalog.c_str(), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder("startup");
        const fs::path root = folder / "resources";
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

        if (c.logged) {
            EXPECT_TRUE(Logged(c.logged)) << "the loader's error is in the log";
        } else {
            // A loader's error names the resource without its extension.
            EXPECT_FALSE(Logged(fs::path(c.file).replace_extension().string())) << "the catalog loads";
            ASSERT_EQ(controller->lessons.size(), 1u);
            EXPECT_EQ(controller->lessons[0].description, "deep");
        }
        EXPECT_EQ(controller->subapp, Subapp::LESSONS);
        EXPECT_EQ(controller->curLesson.value_or(""), "basics");
        EXPECT_EQ(controller->curPage, 2) << "start-up went on to the saved page";
    }
}

// A catalog that cannot be read must not cost the reader their place: the list screen says the
// catalog could not be loaded, the saved lesson and page stay, and once the content is mended
// the next start opens them again.
TEST(Startup, AnUnreadableCatalogKeepsTheSavedPlaceAndSaysSo) {
    struct Case {
        const char* file;
        int subapp;
        const char* lesson;
        int page;
        const char* message;
    } cases[] = {
        {"lessons/lessons.xml", 1, "basics", 2, "The lessons could not be loaded."},
        {"practiceDeals/dealsets.xml", 2, "dovrethPlay1-01", 1, "The practice deals could not be loaded."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        TempFolder folder("startup");
        const fs::path root = folder / "resources";
        fs::copy(DOVRETH_SOURCE_DIR "/tests/fixtures/reader", root, fs::copy_options::recursive);
        const std::string catalog = [&] {
            std::ifstream in(root / c.file, std::ios::binary);
            return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }();
        std::ofstream(root / c.file, std::ios::trunc) << "<not closed";
        const std::string prefsFile = (folder / "prefs.json").string();
        {
            engine::PreferenceStore p(prefsFile);
            p.SetInt("subapp", c.subapp);
            p.SetString("lastLesson", c.lesson);
            p.SetInt("lastPageNum", c.page);
            p.Save();
        }
        engine::Log::SetQuiet(true);
        engine::Resources resources(root.string());
        auto launch = [&](const std::function<void(Controller*)>& check) {
            engine::Log::Clear();
            engine::PreferenceStore prefs(prefsFile);
            engine::Scene scene;
            scene.prefs = &prefs;
            scene.resources = &resources;
            Controller* controller = BuildScene(scene);
            scene.Frame(engine::InputState{}, 1.0f / 60);
            check(controller);
        };

        launch([&](Controller* controller) {
            EXPECT_EQ(static_cast<int>(controller->subapp), c.subapp);
            EXPECT_FALSE(controller->curLesson.has_value()) << "the list screen, with nothing to open";
            std::vector<std::string> shown;
            for (auto* label : controller->curPageLayout->gameObject()->GetComponentsInChildren<engine::RichText>())
                if (!label->plain().empty()) shown.push_back(label->plain());
            EXPECT_EQ(shown, std::vector<std::string>{c.message});
        });
        engine::PreferenceStore saved(prefsFile);
        EXPECT_EQ(saved.GetString("lastLesson"), c.lesson);
        EXPECT_EQ(saved.GetInt("lastPageNum"), c.page);

        std::ofstream(root / c.file, std::ios::trunc) << catalog;
        launch([&](Controller* controller) {
            EXPECT_EQ(controller->curLesson.value_or(""), c.lesson) << "the mended catalog opens the saved lesson";
            EXPECT_EQ(controller->curPage, c.page);
        });
    }
}
