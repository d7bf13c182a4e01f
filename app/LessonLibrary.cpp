#include "app/LessonLibrary.h"
#include <stdexcept>
#include "app/ContentXml.h"
#include "app/GameOptions.h"
#include "app/SceneAccess.h"
#include "engine/Scene.h"

using engine::PreferenceStore;
using engine::Scene;

namespace {

// Pages marked for a bidding style are kept only for that style; unknown marks never.
bool PassesBiddingStyle(pugi::xml_node page, int biddingStyle) {
    pugi::xml_attribute a = page.attribute("biddingStyle");
    if (!a) return true;
    std::string style = a.value();
    if (style == "SAYC") return biddingStyle == static_cast<int>(BiddingStyle::SAYC);
    if (style == "TWO_OVER_ONE") return biddingStyle == static_cast<int>(BiddingStyle::TWO_OVER_ONE);
    return false;
}

std::shared_ptr<pugi::xml_document> ParseDocument(const std::string& path) {
    std::string text = Resources().LoadText(path);
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result result =
        doc->load_string(text.c_str(), pugi::parse_default | pugi::parse_comments | pugi::parse_declaration);
    if (!result)
        throw std::runtime_error("Could not parse " + path + ": " + result.description() + " at offset " +
                                 std::to_string(result.offset));
    return doc;
}

}  // namespace

// ---- catalogs ---------------------------------------------------------------------------

void LessonLibrary::LoadCatalogs() {
    lessonsFailed = dealSetsFailed = true;
    Scene::Guard("lessons/lessons", [this] {
        lessons = LoadLessons("lessons/lessons");
        lessonsFailed = false;
    });
    lessonLookup = MakeLessonLookup(lessons);
    Scene::Guard("practiceDeals/dealsets", [this] {
        dealSets = LoadLessons("practiceDeals/dealsets");
        dealSetsFailed = false;
    });
    dealSetLookup = MakeLessonLookup(dealSets);
}

std::vector<Lesson> LessonLibrary::LoadLessons(const std::string& path) {
    auto doc = ParseDocument(path);
    pugi::xml_node root = doc->first_child();
    const bool beta = static_cast<bool>(root.attribute("beta"));
    std::vector<Lesson> result;
    for (pugi::xml_node entry : root.children()) {
        if (entry.type() != pugi::node_element) continue;
        Lesson lesson;
        lesson.path = entry.attribute("path").value();
        lesson.title = entry.attribute("title").value();
        lesson.subtitle = OptionalAttribute(entry, "subtitle");
        lesson.description = InnerText(entry);
        lesson.comingSoon = !beta && static_cast<bool>(entry.attribute("comingSoon"));
        result.push_back(std::move(lesson));
    }
    return result;
}

std::map<std::string, Lesson> LessonLibrary::MakeLessonLookup(const std::vector<Lesson>& lessonArray) {
    std::map<std::string, Lesson> lookup;
    for (const Lesson& lesson : lessonArray) lookup[lesson.path] = lesson;
    return lookup;
}

// ---- lesson documents -------------------------------------------------------------------

pugi::xml_node LessonLibrary::LoadDocument(const std::string& path) {
    auto doc = ParseDocument(path);
    lessonDocuments.push_back(doc);
    return doc->first_child();
}

pugi::xml_node LessonLibrary::GetMainPageNode(const std::string& lessonPath) {
    return LoadDocument(lessonPath + "/main");
}

std::string LessonLibrary::GetChapterTitle(const std::string& lessonPath, const std::string& chapterName) {
    return ParseDocument(lessonPath + "/" + chapterName)->first_child().attribute("title").value();
}

std::optional<std::string> LessonLibrary::GetChapterSubtitle(const std::string& lessonPath,
                                                             const std::string& chapterName) {
    return OptionalAttribute(ParseDocument(lessonPath + "/" + chapterName)->first_child(), "subtitle");
}

std::vector<pugi::xml_node> LessonLibrary::GetPageNodes(const std::string& lessonPath,
                                                        const std::string& chapterName) {
    std::vector<pugi::xml_node> result;
    for (pugi::xml_node page : LoadDocument(lessonPath + "/" + chapterName).children())
        if (page.type() == pugi::node_element) result.push_back(page);
    return result;
}

// ---- opening a lesson -------------------------------------------------------------------

void LessonLibrary::Open(const std::string& lessonPath, const std::string& folder,
                         const std::map<std::string, Lesson>& lookup, int biddingStyle) {
    // The documents behind the pages still on screen stay alive until the next rebuild.
    std::vector<std::shared_ptr<pugi::xml_document>> previous = std::move(lessonDocuments);
    lessonDocuments.clear();
    try {
        auto it = lookup.find(lessonPath);
        if (it == lookup.end()) throw std::runtime_error("it is not in the catalog");
        BuildLesson(lessonPath, folder, it->second, biddingStyle);
    } catch (...) {
        lessonDocuments = std::move(previous);
        throw;
    }
    retiredDocuments = std::move(previous);
}

void LessonLibrary::BuildLesson(const std::string& lessonPath, const std::string& folder, const Lesson& entry,
                                int biddingStyle) {
    std::vector<std::string> names = Resources().ListFolder(folder);
    std::vector<pugi::xml_node> newPages;
    std::vector<Chapter> newChapters(names.size());
    std::map<std::string, Chapter> newLookup;
    if (newChapters.empty()) throw std::runtime_error("Lesson folder " + folder + " holds no documents");

    newChapters[0].startPage = 1;
    newChapters[0].endPage = 1;
    newChapters[0].shortName = entry.title;
    newChapters[0].internalName = "main";
    newPages.push_back(GetMainPageNode(folder));

    const PreferenceStore& prefs = Prefs();
    size_t i = 1;
    for (const std::string& name : names) {
        if (name == "main" || name == "deals") continue;
        // One parse serves the title, the subtitle and the pages.
        pugi::xml_node root = LoadDocument(folder + "/" + name);
        Chapter& chapter = newChapters[i];
        chapter.startPage = static_cast<int32_t>(newPages.size()) + 1;
        chapter.internalName = name;
        chapter.shortName = root.attribute("title").value();
        chapter.subtitle = OptionalAttribute(root, "subtitle");
        chapter.progress = 0;
        newLookup[name] = chapter;
        for (pugi::xml_node page : root.children())
            if (page.type() == pugi::node_element && PassesBiddingStyle(page, biddingStyle))
                newPages.push_back(page);
        chapter.endPage = static_cast<int32_t>(newPages.size());
        chapter.progress = prefs.GetFloat(ChapterProgressKey(lessonPath, i), 0.0f);
        ++i;
    }
    pages = std::move(newPages);
    chapters = std::move(newChapters);
    chapterLookup = std::move(newLookup);
}
