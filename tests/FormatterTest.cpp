/*
 * Checks that the formatter turns light markup into rich text tags: stars, underscores and
 * backticks become bold, italic and links, then bullets, soft hyphens, suit glyphs and white space
 * are dealt with. The bulk is a table of cases run through one parameterised test, with small
 * helpers that spell out the expected glyph and link tags. A fixture that empties the shared log
 * covers links with no bar, where formatting stops after the italic pass and a line is logged. The
 * last tests call the glyph functions directly, without options.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/Formatter.h"
#include "app/GameOptions.h"
#include "engine/Log.h"
#include "engine/RichText.h"

namespace {

// Readable stand-ins for the colour strings: the formatter copies them without checking.
GameOptions MakeOptions(bool fourColors, bool darkMode) {
    GameOptions o;
    o.fourColors = fourColors;
    o.darkMode = darkMode;
    o.spadeHex = "#spade";
    o.darkModeSpadeHex = "#darkSpade";
    o.heartHex = "#heart";
    o.diamondHex = "#diamond";
    o.clubHex = "#club";
    o.darkModeHeartHex = "#darkHeart";
    o.darkModeDiamondHex = "#darkDiamond";
    o.darkModeClubHex = "#darkClub";
    return o;
}

// Sprite numbers follow the suits in the order spade 0, heart 1, diamond 2, club 3, whatever the
// colour.
std::string Glyph(const std::string& colour, int sprite) {
    return "<color=" + colour + "><sprite=" + std::to_string(sprite) + " tint=1></color>";
}

// Closes what LinkStart opens, in reverse order. It must stay above kCases, since objects in one
// file are set up in the order they are defined and the table copies from it.
const std::string LINK_END = "</u></b></color></link>";
std::string LinkStart(const std::string& id) {
    return "<link=\"" + id + "\"><color=\"blue\"><b><u>";
}

// The defaults mean two colours, light mode and collapsing on, so a row lists flags only up to the
// last one it changes. Four times false, for example, switches off just the collapsing.
struct FormatCase {
    const char* name;
    std::string input;
    std::string expected;
    bool fourColors = false;
    bool darkMode = false;
    bool ignoreDarkMode = false;
    bool collapse = true;
};

class FormatterCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatterCases, FormatsLikeTheMarkupSays) {
    const FormatCase& c = GetParam();
    GameOptions options = MakeOptions(c.fourColors, c.darkMode);
    EXPECT_EQ(Formatter::FormatString(c.input, &options, c.ignoreDarkMode, c.collapse),
              c.expected);
}

// Markers pair from left to right and an odd one stays open: in ***x*** the first two stars open,
// the first two after x close, and the star left over on each side is text. Some literals are
// split before a letter such as b, because a hex escape takes in all the hex digits that follow
// it.
const FormatCase kCases[] = {
    // Pairing passes.
    {"BoldPairs", "**a** b **c**", "<link><b>a</b></link> b <link><b>c</b></link>"},
    {"BoldUnclosed", "**a", "<link><b>a"},
    {"BoldOddCountLastOpens", "**a** b **", "<link><b>a</b></link> b <link><b>"},
    {"TripleStars", "***x***", "<link><b>*x</b></link>*"},
    {"FourStarsAreTwoMarkers", "****", "<link><b></b></link>"},
    {"Italic", "__a__", "<i>a</i>"},
    {"BoldAcrossLineBreak", "**a\nb**", "<link><b>a\nb</b></link>", false, false, false, false},
    {"MultiByteAroundMarkers", "\xC3\xA9**\xC3\xBC** __\xE2\x99\xA0__",
     "\xC3\xA9<link><b>\xC3\xBC</b></link> <i>\xE2\x99\xA0</i>"},
    {"Link", "`furtherLearning|read more`", LinkStart("furtherLearning") + "read more" + LINK_END},
    {"LinkEmptyId", "`|x`", LinkStart("") + "x" + LINK_END},
    {"TwoLinks", "`a|b` and `c|d`",
     LinkStart("a") + "b" + LINK_END + " and " + LinkStart("c") + "d" + LINK_END},
    {"LinkAfterBoldKeepsPositions", "**x** `id|t`",
     "<link><b>x</b></link> " + LinkStart("id") + "t" + LINK_END},
    // Later steps act inside the tags the earlier passes wrote.
    {"MarkersInsideBold", "**$ !h a--b**",
     "<link><b>\xE2\x80\xA2 " + Glyph("#heart", 1) + " a\xC2\xAD" "b</b></link>"},
    {"MarkersInsideLink", "`id|!S $`", LinkStart("id") + Glyph("#spade", 0) + " \xE2\x80\xA2" + LINK_END},
    // Bullets and soft hyphens.
    {"Bullet", "$ Stayman", "\xE2\x80\xA2 Stayman"},
    {"SoftHyphen", "a--b", "a\xC2\xAD" "b"},
    {"ThreeDashes", "---", "\xC2\xAD-"},
    // Suit colours: 2-colour cards.
    {"TwoColourClubLight", "!c", Glyph("#spade", 3)},
    {"TwoColourClubDark", "!c", Glyph("#darkSpade", 3), false, true},
    {"TwoColourClubDarkIgnored", "!c", Glyph("#spade", 3), false, true, true},
    {"TwoColourDiamondIsHeartColour", "!D", Glyph("#heart", 2)},
    {"TwoColourDiamondDark", "!d", Glyph("#darkHeart", 2), false, true},
    {"TwoColourSpadeDark", "!S", Glyph("#darkSpade", 0), false, true},
    {"TwoColourHeartDark", "!H", Glyph("#darkHeart", 1), false, true},
    // Suit colours: 4-colour cards.
    {"FourColourClubLight", "!C", Glyph("#club", 3), true},
    {"FourColourClubDark", "!c", Glyph("#darkClub", 3), true, true},
    {"FourColourDiamondDark", "!d", Glyph("#darkDiamond", 2), true, true},
    {"FourColourSpadeDark", "!s", Glyph("#darkSpade", 0), true, true},
    {"FourColourSpadeDarkIgnored", "!S", Glyph("#spade", 0), true, true, true},
    {"FourColourHeartLight", "!h", Glyph("#heart", 1), true},
    {"BothCasesSame", "!S!s", Glyph("#spade", 0) + Glyph("#spade", 0)},
    {"AllFourInOrder", "!S!H!D!C",
     Glyph("#spade", 0) + Glyph("#heart", 1) + Glyph("#diamond", 2) + Glyph("#club", 3), true},
    // White space.
    {"CollapseRuns", "a\n\n   b", "a b"},
    {"KeepRunsWithoutCollapse", "a\n\n   b", "a\n\n   b", false, false, false, false},
    {"TrimBothEndsWithoutCollapse", " \t\n a \n", "a", false, false, false, false},
    {"CollapseUnicodeSpaces", "a\xC2\xA0" "b\xE2\x80\x83\xE2\x80\x8A" "c\xE3\x80\x80" "d\te",
     "a b c d e"},
    {"UnicodeSpacesKeptWithoutCollapse", "a\xC2\xA0" "b", "a\xC2\xA0" "b", false, false, false,
     false},
    {"TrimUnicodeSpaces", "\xE3\x80\x80\xC2\xA0x\xE2\x80\x80", "x", false, false, false, false},
    {"TrimUnicodeSpacesInsideAsciiOnes", " \xC2\xA0x\xE3\x80\x80\t", "x", false, false, false, false},
    {"TrimKeepsNonSpaceUnicodeEnds", " \xE2\x99\xA0x\xE2\x80\x8B ", "\xE2\x99\xA0x\xE2\x80\x8B", false, false, false,
     false},
    {"TrimKeepsBrokenEnds", "\t\xFFx\xFF\n", "\xFFx\xFF", false, false, false, false},
    {"ZeroWidthSpaceIsNoWhiteSpace", "a\xE2\x80\x8B" "b", "a\xE2\x80\x8B" "b"},
    {"BrokenUtf8PassesThrough", "a \xFF  b", "a \xFF b"},
    // Pass-through.
    {"Empty", "", ""},
    {"OnlyWhiteSpace", " \n\xC2\xA0 ", ""},
    {"PlainTrimmed", "  plain text  ", "plain text"},
    {"LabelTagsPassThrough", "<size=40>x</size> & <b>y</b>", "<size=40>x</size> & <b>y</b>"},
};

// The name becomes part of the test's name, so it has to be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Markup, FormatterCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The log is shared by the whole program, so it is emptied before each test; the checks here would
// otherwise see lines left by earlier ones.
class FormatterLog : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Log::Clear();
    }
    // With a start of 0, rfind can match only at the beginning of a line, so this tests for a
    // prefix.
    bool Logged(const std::string& prefix) const {
        for (const auto& line : engine::Log::Lines())
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
    GameOptions options = MakeOptions(true, false);
};

TEST_F(FormatterLog, LinkWithoutBarThrowsOutOfRange) {
    EXPECT_THROW(Formatter::Linkify("a `no bar here"), std::out_of_range);
    // A bar before the backtick does not count.
    EXPECT_THROW(Formatter::Linkify("x|y `z"), std::out_of_range);
}

// Bold and italic have run when the link fails, and what they wrote is kept; the bullet, suit and
// hyphen marks stay raw, as those steps come later and are not reached.
TEST_F(FormatterLog, LinkWithoutBarLeavesItalicPassText) {
    const std::string out = Formatter::FormatString("**b** __i__ `broken $ !S a--b", &options,
                                                    false, true);
    EXPECT_EQ(out, "<link><b>b</b></link> <i>i</i> `broken $ !S a--b");
    EXPECT_TRUE(Logged("Link without '|' in text: <link><b>b</b></link> <i>i</i> `broken"));
}

TEST_F(FormatterLog, FormatTextRewritesTheLabel) {
    engine::RichText label;
    // The spaces at both ends are trimmed, and the line break before the bullet shrinks to one
    // space.
    label.SetText("  **Stayman** asks for a major:\n$ !H or !S  ");
    Formatter::FormatText(&label, &options, false, true);
    EXPECT_EQ(label.text(), "<link><b>Stayman</b></link> asks for a major: \xE2\x80\xA2 " +
                                Glyph("#heart", 1) + " or " + Glyph("#spade", 0));
    EXPECT_TRUE(engine::Log::Lines().empty());
}

// The same failure seen through the label: it gets the partly formatted text and not its old one.
TEST_F(FormatterLog, FormatTextKeepsItalicPassTextOnBadLink) {
    engine::RichText label;
    label.SetText("__see__ `glossary and more");
    Formatter::FormatText(&label, &options, false, true);
    EXPECT_EQ(label.text(), "<i>see</i> `glossary and more");
    EXPECT_TRUE(Logged("Link without '|' in text: <i>see</i> `glossary and more"));
}

TEST(FormatterFormatString, GetFormatStringWritesDecimalIndex) {
    EXPECT_EQ(Formatter::GetFormatString("#E00000", 12), "<color=#E00000><sprite=12 tint=1></color>");
    // The colour is not checked, so an empty one still gives a whole tag.
    EXPECT_EQ(Formatter::GetFormatString("", 0), "<color=><sprite=0 tint=1></color>");
}

// A title on a bar takes the bar's white: glyphs without a colour of their own.
TEST(FormatterFormatString, SuitGlyphsTakeTheLabelsColour) {
    // No options are needed, as the result has no colour tag; capital and small suit letters give
    // the same sprite.
    EXPECT_EQ(Formatter::SuitGlyphs("After the Strong 2!C"), "After the Strong 2<sprite=3 tint=1>");
    EXPECT_EQ(Formatter::SuitGlyphs("!s!H!d!c, 1NT"),
              "<sprite=0 tint=1><sprite=1 tint=1><sprite=2 tint=1><sprite=3 tint=1>, 1NT");
}

}  // namespace
