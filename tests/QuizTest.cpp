#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <pugixml.hpp>

#include "app/GameOptions.h"
#include "app/Quiz.h"
#include "app/SpriteManager.h"
#include "engine/Button.h"
#include "engine/GameObject.h"
#include "engine/GridLayoutGroup.h"
#include "engine/Image.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RichText.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/VerticalLayoutGroup.h"
#include "scene/QuizTemplate.h"

namespace {

bool LoggedStarting(const std::string& prefix) {
    for (const auto& line : engine::Log::Lines())
        if (line.rfind(prefix, 0) == 0) return true;
    return false;
}

// ---- Reading the element -------------------------------------------------------------------

struct ReadCase {
    const char* name;
    const char* xml;
    unsigned parseFlags;
    std::string question;
    std::string answer;
    std::vector<std::pair<std::string, bool>> options;
    std::vector<std::string> logged;  // line prefixes
};

class QuizRead : public ::testing::TestWithParam<ReadCase> {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }
};

TEST_P(QuizRead, ReadsQuestionOptionsAndExplanation) {
    const ReadCase& c = GetParam();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(c.xml, c.parseFlags));
    const QuizContent content = Quiz::ReadQuizElement(doc.child("Quiz"));
    EXPECT_EQ(content.question, c.question);
    EXPECT_EQ(content.answer, c.answer);
    std::vector<std::pair<std::string, bool>> options;
    for (const auto& o : content.options) options.emplace_back(o.option, o.good);
    EXPECT_EQ(options, c.options);
    for (const auto& prefix : c.logged) EXPECT_TRUE(LoggedStarting(prefix)) << prefix;
    if (c.logged.empty()) {
        EXPECT_TRUE(engine::Log::Lines().empty());
    }
}

const unsigned kKeepNotes = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;

const ReadCase kReadCases[] = {
    {"LastTextIsTheExplanation",
     "<Quiz>\n  Q \n<GoodOption>g</GoodOption><BadOption> b </BadOption>\n E1 <br/> E2\n</Quiz>",
     pugi::parse_default, "Q", "E2", {{"g", true}, {" b ", false}}, {}},
    {"OptionsInFileOrder",
     "<Quiz>Q<BadOption>1</BadOption><GoodOption>2</GoodOption><BadOption>3</BadOption>E</Quiz>",
     pugi::parse_default, "Q", "E", {{"1", false}, {"2", true}, {"3", false}}, {}},
    {"OtherChildrenIgnored",
     "<Quiz>Q<Hint>not text</Hint><!-- note --><GoodOption>a</GoodOption><?pi x?>E</Quiz>",
     kKeepNotes, "Q", "E", {{"a", true}}, {}},
    {"CdataCountsAsText",
     "<Quiz><![CDATA[Q <b>x</b>]]><GoodOption><![CDATA[a & b]]></GoodOption><![CDATA[ E ]]></Quiz>",
     pugi::parse_default, "Q <b>x</b>", "E", {{"a & b", true}}, {}},
    {"OptionIsItsFirstChildOnly", "<Quiz>Q<GoodOption>first <b>bold</b> rest</GoodOption>E</Quiz>",
     pugi::parse_default, "Q", "E", {{"first ", true}}, {}},
    {"CommentBeforeOptionTextSkipped", "<Quiz>Q<BadOption><!-- why -->text</BadOption>E</Quiz>",
     kKeepNotes, "Q", "E", {{"text", false}}, {}},
    {"WhiteSpaceNodesAreNotText",
     "<Quiz>\n Q\n <GoodOption>a</GoodOption>\n \n</Quiz>", pugi::parse_default | pugi::parse_ws_pcdata,
     "Q", "", {{"a", true}}, {"Quiz without explanation"}},
    {"MissingEverything", "<Quiz><GoodOption/><BadOption></BadOption></Quiz>", pugi::parse_default,
     "", "", {{"", true}, {"", false}},
     {"Quiz without question", "Quiz without explanation", "Quiz option without text"}},
    {"NoOptions", "<Quiz>Q E</Quiz>", pugi::parse_default, "Q E", "", {},
     {"Quiz without explanation"}},
};

INSTANTIATE_TEST_SUITE_P(Element, QuizRead, ::testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuizReadLog, NamesTheByteOffset) {
    engine::Log::SetQuiet(true);
    engine::Log::Clear();
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<Page><Quiz><GoodOption>a</GoodOption></Quiz></Page>"));
    Quiz::ReadQuizElement(doc.child("Page").child("Quiz"));
    EXPECT_TRUE(LoggedStarting("Quiz without question (byte offset 7)"));
}

// ---- Shuffle -------------------------------------------------------------------------------

std::vector<QuizOption> Letters(int n) {
    std::vector<QuizOption> list;
    for (int i = 0; i < n; ++i) list.emplace_back(std::string(1, static_cast<char>('A' + i)), i == 0);
    return list;
}

std::string Order(const std::vector<QuizOption>& list) {
    std::string s;
    for (const auto& o : list) s += o.option;
    return s;
}

TEST(QuizShuffle, SeedFixesTheOrder) {
    struct Pin {
        int seed;
        int count;
        const char* order;
    };
    // Pinned so that a change of generator or of the shuffle's draws shows up here.
    const Pin pins[] = {{0, 4, "DBAC"}, {1, 4, "CDAB"}, {7, 5, "CDAEB"}, {3, 2, "AB"}};
    for (const Pin& p : pins) {
        auto list = Letters(p.count);
        engine::Random rnd(p.seed);
        Quiz::Shuffle(list, rnd);
        EXPECT_EQ(Order(list), p.order) << "seed " << p.seed;
        auto again = Letters(p.count);
        engine::Random same(p.seed);
        Quiz::Shuffle(again, same);
        EXPECT_EQ(Order(again), Order(list));
    }
}

TEST(QuizShuffle, DrawsNothingBelowTwoOptions) {
    for (int n : {0, 1}) {
        auto list = Letters(n);
        engine::Random rnd(42);
        Quiz::Shuffle(list, rnd);
        EXPECT_EQ(Order(list), Order(Letters(n)));
        EXPECT_EQ(rnd.NextU32(), engine::Random(42).NextU32()) << n << " options";
    }
    auto two = Letters(2);
    engine::Random rnd(42);
    Quiz::Shuffle(two, rnd);
    EXPECT_NE(rnd.NextU32(), engine::Random(42).NextU32());
}

// ---- A built quiz --------------------------------------------------------------------------

class QuizScene : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
        options = scene.root()->AddChild("Game Options")->AddComponent<GameOptions>();
        sprites = scene.root()->AddChild("Sprite Manager")->AddComponent<SpriteManager>();
        engine::GameObject* templates = scene.root()->AddChild("Templates");
        quizTemplate = BuildQuizTemplate(templates, options)->GetComponent<Quiz>();
        buttonTemplate = BuildOptionButtonTemplate(templates, options);
        sprites->inactiveButton = engine::SpriteRegistry::Find("quiz/inactive");
        sprites->activeButton = engine::SpriteRegistry::Find("quiz/active");
        ASSERT_NE(sprites->inactiveButton, nullptr);
        ASSERT_NE(sprites->activeButton, nullptr);
        column = scene.root()->AddChild("Column");
        column->rect.sizeDelta = {852, 3000};
        column->AddComponent<engine::VerticalLayoutGroup>();
    }

    Quiz* Build(const char* xml, int seed = 0) {
        EXPECT_TRUE(doc.load_string(xml));
        return Quiz::Build(doc.first_child(), column, seed, quizTemplate, buttonTemplate, rnd);
    }

    static std::vector<engine::Button*> Buttons(Quiz* quiz) {
        std::vector<engine::Button*> out;
        for (auto& child : quiz->quizOptions->gameObject()->children())
            out.push_back(child->GetComponent<engine::Button>());
        return out;
    }
    static engine::RichText* Label(engine::Button* b) {
        return b->gameObject()->GetComponentInChildren<engine::RichText>();
    }
    static engine::Image* Background(engine::Button* b) {
        return b->gameObject()->GetComponent<engine::Image>();
    }
    // The button whose label holds needle.
    static engine::Button* ButtonWith(Quiz* quiz, const std::string& needle) {
        for (auto* b : Buttons(quiz))
            if (Label(b)->text().find(needle) != std::string::npos) return b;
        return nullptr;
    }

    void ExpectMarked(engine::Button* b, const engine::Color& colour) {
        EXPECT_EQ(Background(b)->sprite, sprites->activeButton);
        EXPECT_EQ(Background(b)->color, colour);
        EXPECT_EQ(Label(b)->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_NE(Label(b)->text().find("tint=0"), std::string::npos);
        EXPECT_EQ(Label(b)->text().find("tint=1"), std::string::npos);
    }
    void ExpectReset(engine::Button* b, const engine::Color& textColour) {
        EXPECT_EQ(Background(b)->sprite, sprites->inactiveButton);
        EXPECT_EQ(Background(b)->color, (engine::Color{1, 1, 1, 1}));
        EXPECT_EQ(Label(b)->color, textColour);
        EXPECT_NE(Label(b)->text().find("tint=1"), std::string::npos);
        EXPECT_EQ(Label(b)->text().find("tint=0"), std::string::npos);
    }
    std::string DumpOf(const Quiz* quiz) {
        engine::JsonWriter w;
        w.BeginObject();
        quiz->Dump(w);
        w.EndObject();
        return w.str();
    }

    engine::Scene scene;
    GameOptions* options = nullptr;
    SpriteManager* sprites = nullptr;
    Quiz* quizTemplate = nullptr;
    engine::GameObject* buttonTemplate = nullptr;
    engine::GameObject* column = nullptr;
    engine::Random rnd;
    pugi::xml_document doc;
};

const char* const kSuitQuiz =
    "<Quiz>Which **suit**?<GoodOption>!H hearts</GoodOption><BadOption>!S spades</BadOption>"
    "<BadOption>!C clubs</BadOption>Because __hearts__ are longer.</Quiz>";

TEST_F(QuizScene, BuildsAFormattedUnansweredQuiz) {
    Quiz* quiz = Build(kSuitQuiz);
    ASSERT_NE(quiz, nullptr);
    EXPECT_EQ(quiz->gameObject()->parent(), column);
    EXPECT_TRUE(quiz->gameObject()->activeSelf());
    EXPECT_EQ(quiz->options, options);
    EXPECT_EQ(quiz->spriteManager, sprites);
    EXPECT_EQ(quiz->questionComponent->text(), "Which <link><b>suit</b></link>?");
    EXPECT_EQ(quiz->answer, "Because __hearts__ are longer.");
    EXPECT_EQ(quiz->answerComponent->text(), "");
    EXPECT_FALSE(quiz->resultBarComponent->gameObject()->activeSelf());
    ASSERT_EQ(Buttons(quiz).size(), 3u);
    for (auto* b : Buttons(quiz)) {
        EXPECT_TRUE(b->gameObject()->activeSelf());
        ExpectReset(b, options->lightModeTextColor);
    }
    EXPECT_NE(ButtonWith(quiz, "<sprite=1 tint=1></color> hearts"), nullptr);
    EXPECT_NE(DumpOf(quiz).find("\"answered\":false"), std::string::npos);
    // The template itself is untouched.
    EXPECT_EQ(quizTemplate->quizOptions->gameObject()->childCount(), 0);
    EXPECT_EQ(quizTemplate->questionComponent->text(), "");
}

TEST_F(QuizScene, BadThenGoodPick) {
    Quiz* quiz = Build(kSuitQuiz);
    engine::Button* bad = ButtonWith(quiz, "spades");
    engine::Button* good = ButtonWith(quiz, "hearts");
    engine::Button* other = ButtonWith(quiz, "clubs");

    bad->Click();
    EXPECT_EQ(quiz->resultComponent->text(), "Incorrect...");
    EXPECT_EQ(quiz->resultComponent->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(quiz->resultBarComponent->color, quiz->incorrectColor);
    EXPECT_TRUE(quiz->resultBarComponent->gameObject()->activeSelf());
    EXPECT_EQ(quiz->answerComponent->text(), "Because <i>hearts</i> are longer.");
    ExpectMarked(bad, quiz->incorrectColor);
    ExpectReset(good, options->lightModeTextColor);
    ExpectReset(other, options->lightModeTextColor);

    good->Click();
    EXPECT_EQ(quiz->resultComponent->text(), "Correct!");
    EXPECT_EQ(quiz->resultBarComponent->color, quiz->correctColor);
    EXPECT_EQ(quiz->answerComponent->text(), "Because <i>hearts</i> are longer.");
    ExpectMarked(good, quiz->correctColor);
    ExpectReset(bad, options->lightModeTextColor);
    ExpectReset(other, options->lightModeTextColor);
    const std::string dump = DumpOf(quiz);
    EXPECT_NE(dump.find("\"answered\":true"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"verdict\":\"Correct!\""), std::string::npos) << dump;
}

TEST_F(QuizScene, SamePickTwiceChangesNothing) {
    Quiz* quiz = Build(kSuitQuiz);
    engine::Button* bad = ButtonWith(quiz, "clubs");
    bad->Click();
    std::vector<std::string> texts;
    for (auto* b : Buttons(quiz)) texts.push_back(Label(b)->text());
    const std::string dump = DumpOf(quiz);
    bad->Click();
    std::vector<std::string> again;
    for (auto* b : Buttons(quiz)) again.push_back(Label(b)->text());
    EXPECT_EQ(again, texts);
    EXPECT_EQ(DumpOf(quiz), dump);
    ExpectMarked(bad, quiz->incorrectColor);
}

TEST_F(QuizScene, ResetTakesTheThemeAtPickTime) {
    Quiz* quiz = Build(kSuitQuiz);
    options->darkMode = true;
    ButtonWith(quiz, "hearts")->Click();
    ExpectReset(ButtonWith(quiz, "spades"), options->darkModeTextColor);
    options->darkMode = false;
    ButtonWith(quiz, "clubs")->Click();
    ExpectReset(ButtonWith(quiz, "hearts"), options->lightModeTextColor);
}

TEST_F(QuizScene, SeedFixesTheShownOrderAndReseedsTheGenerator) {
    const char* xml =
        "<Quiz>Q<GoodOption>A</GoodOption><BadOption>B</BadOption><BadOption>C</BadOption>"
        "<BadOption>D</BadOption>E</Quiz>";
    auto shown = [&](Quiz* quiz) {
        std::string s;
        for (auto* b : Buttons(quiz)) s += Label(b)->text();
        return s;
    };
    rnd = engine::Random(99);
    const std::string first = shown(Build(xml, 1));
    rnd = engine::Random(12345);
    EXPECT_EQ(shown(Build(xml, 1)), first);
    EXPECT_EQ(first, "CDAB");  // the same as Shuffle pins for seed 1
    // The caller's generator now continues from the seed, not from its old state.
    engine::Random expected(1);
    auto list = Letters(4);
    Quiz::Shuffle(list, expected);
    EXPECT_EQ(rnd.NextU32(), expected.NextU32());
}

TEST_F(QuizScene, OneOptionAndNoOptions) {
    Quiz* one = Build("<Quiz>Q<BadOption>only</BadOption>E</Quiz>");
    ASSERT_EQ(Buttons(one).size(), 1u);
    EXPECT_EQ(Label(Buttons(one)[0])->text(), "only");
    Quiz* none = Build("<Quiz>Q</Quiz>");
    EXPECT_TRUE(Buttons(none).empty());
    EXPECT_EQ(none->questionComponent->text(), "Q");
    EXPECT_FALSE(none->resultBarComponent->gameObject()->activeSelf());
    EXPECT_TRUE(LoggedStarting("Quiz without explanation"));
}

TEST_F(QuizScene, CopyOfABuiltQuizAnswersOnItsOwn) {
    Quiz* original = Build(kSuitQuiz);
    Quiz* copy = engine::Instantiate(original, column);
    ASSERT_NE(copy, original);
    ButtonWith(copy, "hearts")->Click();
    EXPECT_EQ(copy->resultComponent->text(), "Correct!");
    ExpectMarked(ButtonWith(copy, "hearts"), copy->correctColor);
    EXPECT_FALSE(original->resultBarComponent->gameObject()->activeSelf());
    ExpectReset(ButtonWith(original, "hearts"), options->lightModeTextColor);
}

TEST_F(QuizScene, LongOptionGrowsItsButton) {
    Quiz* quiz = Build(
        "<Quiz>Q<GoodOption>Yes</GoodOption><BadOption>No, because a long explanation of the "
        "reason takes more than one line on a phone held upright, and then some more words so "
        "it wraps at least twice</BadOption>E</Quiz>");
    scene.Layout();
    engine::Button* shortButton = ButtonWith(quiz, "Yes");
    engine::Button* longButton = ButtonWith(quiz, "because");
    EXPECT_GE(shortButton->gameObject()->Size().y, 84);
    EXPECT_GT(longButton->gameObject()->Size().y, shortButton->gameObject()->Size().y + 30);
    EXPECT_GT(shortButton->gameObject()->Size().x, 700);
}

TEST_F(QuizScene, MissingTemplateIsLoggedNotACrash) {
    EXPECT_TRUE(doc.load_string(kSuitQuiz));
    EXPECT_EQ(Quiz::Build(doc.first_child(), column, 0, nullptr, buttonTemplate, rnd), nullptr);
    EXPECT_TRUE(LoggedStarting("Quiz not built"));
    EXPECT_EQ(column->childCount(), 0);
}

}  // namespace
