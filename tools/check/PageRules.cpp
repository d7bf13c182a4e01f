/*
 * Walks lesson content from a catalog to its folders, their main page and chapters, and each
 * element on a page, and reports what the app could not show properly. Deals and diagrams are only
 * looked up here, so their tables must be filled before a page is checked. While pages are
 * checked, the folder gathers their quizzes and diagram positions in page order; the placement
 * check reads them once the main page and chapters are done. Most checks report and go on, and
 * leave early only where later steps need the missing value.
 */
#include "tools/check/PageRules.h"
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include "app/DealManager.h"
#include "app/Quiz.h"
#include "tools/check/AuctionRules.h"
#include "tools/check/DealRules.h"
#include "tools/check/Findings.h"
#include "tools/check/MarkupRules.h"
#include "tools/check/QuizOrder.h"

namespace {

// Keeps a missing attribute apart from an empty one: the first gives none, the second an empty
// string.
std::optional<std::string> Attribute(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? std::optional<std::string>(a.value()) : std::nullopt;
}

std::string Trim(const std::string& text) {
    // For text of white space alone b runs up to e, and the result is empty.
    std::size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}

// At most nine digits pass, so the value is 999999999 or less and a following stoi neither throws
// nor overflows. Signs, spaces and an empty string are refused.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() < 10 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// CDATA sections have a node type of their own in pugixml and do not count as text here.
bool IsText(pugi::xml_node node) { return node.type() == pugi::node_pcdata; }

}  // namespace

// Resources, findings and markup rules are passed by reference, so the caller should keep them
// alive as long as this object is in use.
PageRules::PageRules(const engine::Resources& resources, Findings& findings, const MarkupRules& markup,
                     Tables tables, Loader load)
    : resources_(resources), findings_(findings), markup_(markup), tables_(tables), load_(std::move(load)) {}

void PageRules::CheckMarkup(const SourceDocument& doc, pugi::xml_node at, const std::string& text,
                            const std::string& what) {
    markup_.Check(text, what, doc.Path(), doc.Line(at), findings_);
}

// ---- Catalogs and folders -------------------------------------------------------------------

void PageRules::CheckCatalog(const std::string& catalogPath, const std::string& folderRoot) {
    // A null document means there is nothing to check; no finding is added here for it.
    std::unique_ptr<SourceDocument> doc = load_(catalogPath);
    if (!doc) return;
    std::set<std::string> paths;
    // Only the presence of the attribute counts, so beta="false" also switches it on. The same
    // holds for comingSoon below.
    const bool beta = doc->Root().attribute("beta");
    for (pugi::xml_node entry = doc->Root().first_child(); entry; entry = entry.next_sibling()) {
        if (IsText(entry)) {
            findings_.Warning(doc->Path(), doc->Line(entry), "text in the catalog outside its entries is never shown");
            continue;
        }
        // Comments and other nodes that are neither text nor elements pass without a finding.
        if (entry.type() != pugi::node_element) continue;
        auto path = Attribute(entry, "path");
        auto title = Attribute(entry, "title");
        const std::string what = "catalog entry \"" + path.value_or("") + "\"";
        // Without a path there is no folder to look in, so the entry's remaining checks are
        // skipped.
        if (!path || path->empty()) {
            findings_.Error(doc->Path(), doc->Line(entry), "catalog entry without \"path\"");
            continue;
        }
        if (!title) findings_.Error(doc->Path(), doc->Line(entry), what + " has no \"title\"");
        // The set refuses a path it already holds. The repeated entry still goes through the
        // checks below.
        if (!paths.insert(*path).second)
            findings_.Warning(doc->Path(), doc->Line(entry), what + " is listed twice; the later entry wins");
        if (title) CheckMarkup(*doc, entry, *title, what + " title");
        if (auto subtitle = Attribute(entry, "subtitle")) CheckMarkup(*doc, entry, *subtitle, what + " subtitle");
        CheckMarkup(*doc, entry, SourceDocument::InnerText(entry), what + " description");
        // A coming-soon entry cannot be opened, so its folder may still be missing.
        const std::string folder = folderRoot + "/" + *path;
        // An entry that is not coming soon has its folder checked even when main is missing, which
        // then gives an error. A coming-soon entry is checked once its main document exists, or in
        // any case when the catalog is marked beta.
        if (beta || !entry.attribute("comingSoon") || resources_.Exists(folder + "/main")) CheckFolder(*doc, entry, folder);
    }
}

// Checks the main page first and then the chapters in the order the folder lists them. That order
// must stay: folder.pages grows with it, and the quiz placement check takes its page indices from
// there. Errors about the folder itself are placed at the catalog entry that names it.
void PageRules::CheckFolder(const SourceDocument& catalog, pugi::xml_node entry, const std::string& folderPath) {
    std::vector<std::string> names;
    try {
        names = resources_.ListFolder(folderPath);
    } catch (const engine::ResourceError& e) {
        findings_.Error(catalog.Path(), catalog.Line(entry), e.what());
        return;
    }
    Folder folder{folderPath, {}, {}, {}};
    for (const std::string& name : names) {
        // What is neither main nor deals counts as a chapter, and the listed order is kept because
        // ChapterList entries are compared with it by position.
        if (name != "main" && name != "deals") folder.chapters.push_back(name);
    }
    if (std::find(names.begin(), names.end(), "main") == names.end()) {
        findings_.Error(catalog.Path(), catalog.Line(entry), "folder " + folderPath + " has no \"main\" document");
    } else if (std::unique_ptr<SourceDocument> main = load_(folderPath + "/main")) {
        folder.mainPath = main->Path();
        // The page record must exist before CheckPage, which adds quizzes to the last one. The
        // main page has no bidding style, so it counts for both.
        folder.pages.emplace_back();
        CheckPage(*main, main->Root(), folder);
        bool hasList = false;
        for (pugi::xml_node n = main->Root().first_child(); n; n = n.next_sibling())
            hasList = hasList || std::string(n.name()) == "ChapterList";
        // A folder without chapters needs no list, so it gets no warning.
        if (!hasList && !folder.chapters.empty())
            findings_.Warning(main->Path(), main->Line(main->Root()), "main page has no ChapterList");
    }
    for (const std::string& name : folder.chapters) CheckChapter(folder, name);
    // mainPath stays empty when main is missing or did not load. The warning would then have no
    // document to point to, and the page indices would lack the main page at 0.
    if (!folder.mainPath.empty()) CheckQuizPlacement(folder);
    if (std::find(names.begin(), names.end(), "deals") != names.end()) {
        const std::string dealFile = folderPath + "/deals";
        const std::vector<std::string>& read = DealManager::dealFiles;
        // A folder may hold a deals document that the app's own list leaves out, so the path is
        // compared with that list.
        if (std::find(read.begin(), read.end(), dealFile) == read.end())
            findings_.Warning(dealFile, 0, "deal file " + dealFile + " is not one the app reads; its deals are unknown");
    }
}

// Checks the chapter's titles, then adds one page record per page element and checks its content.
// Even a page with an unknown bidding style is checked, but neither style counts its quizzes.
void PageRules::CheckChapter(Folder& folder, const std::string& name) {
    std::unique_ptr<SourceDocument> doc = load_(folder.path + "/" + name);
    if (!doc) return;
    pugi::xml_node root = doc->Root();
    auto title = Attribute(root, "title");
    if (!title)
        findings_.Error(doc->Path(), doc->Line(root), "chapter root has no \"title\"");
    else
        CheckMarkup(*doc, root, *title, "chapter title");
    if (auto subtitle = Attribute(root, "subtitle")) CheckMarkup(*doc, root, *subtitle, "chapter subtitle");
    for (pugi::xml_node page = root.first_child(); page; page = page.next_sibling()) {
        // Comments count as well as loose text: anything but an element between pages is an error.
        if (page.type() != pugi::node_element) {
            findings_.Error(doc->Path(), doc->Line(page),
                            SourceDocument::NodeName(page) + " node between pages: a chapter holds only page elements");
            continue;
        }
        if (auto style = Attribute(page, "biddingStyle"); style && *style != "SAYC" && *style != "TWO_OVER_ONE")
            findings_.Warning(doc->Path(), doc->Line(page),
                              "page with biddingStyle \"" + *style + "\" is never shown (SAYC or TWO_OVER_ONE)");
        // Added before CheckPage for the same reason as the main page: quizzes and diagram
        // positions go to the last record.
        folder.pages.push_back({Attribute(page, "biddingStyle"), {}, {}});
        CheckPage(*doc, page, folder);
    }
}

// ---- Pages ----------------------------------------------------------------------------------

void PageRules::CheckPage(const SourceDocument& doc, pugi::xml_node page, Folder& folder) {
    // Each child is handled by its node name, and a name without a branch is an error. Quizzes and
    // diagrams do double duty: they are checked, and they leave the data for the placement check
    // in the folder's last page.
    for (pugi::xml_node node = page.first_child(); node; node = node.next_sibling()) {
        const std::string name = SourceDocument::NodeName(node);
        if (name == "#text") {
            CheckMarkup(doc, node, node.value(), "text");
        } else if (name == "Header" || name == "Subheader") {
            // Headings are trimmed before the test, so one holding only white space counts as
            // empty.
            const std::string text = Trim(SourceDocument::InnerText(node));
            if (text.empty()) findings_.Warning(doc.Path(), doc.Line(node), name + " is empty");
            CheckMarkup(doc, node, text, name);
        } else if (name == "ChapterList") {
            CheckChapterList(doc, node, folder);
        } else if (name == "br") {
        } else if (name == "Hand") {
            CheckHand(doc, node);
        } else if (name == "Auction") {
            CheckAuction(doc, node);
        } else if (name == "Deal") {
            CheckDeal(doc, node);
        } else if (name == "HandDiagram") {
            CheckHandDiagram(doc, node);
            // An absent id reads as an empty string. An id not in the table adds no positions
            // here; CheckHandDiagram has already reported it.
            auto found = tables_.diagrams.find(node.attribute("id").value());
            if (found != tables_.diagrams.end() && !folder.pages.empty()) {
                const std::vector<int>& shown = tables_.records[found->second].quizGoodPositions;
                std::vector<int>& kept = folder.pages.back().diagramPositions;
                kept.insert(kept.end(), shown.begin(), shown.end());
            }
        } else if (name == "PlayDeal") {
            CheckPlayDeal(doc, node);
        } else if (name == "Quiz") {
            CheckQuiz(doc, node, "Quiz");
            // The options are read with the app's own quiz reader and kept in page order; where
            // the good one shows depends on the page index, which is known only when all pages are
            // in.
            if (!folder.pages.empty()) folder.pages.back().quizzes.push_back(Quiz::ReadQuizElement(node).options);
        } else {
            findings_.Error(doc.Path(), doc.Line(node), "invalid node type " + name);
        }
    }
}

// Warns when more than half of a lesson's quizzes show the good option at the same position. It
// counts once per bidding style, because each style has its own page list and so its own seeds,
// then compares the two tallies so that equal results are reported once.
void PageRules::CheckQuizPlacement(const Folder& folder) {
    // Below this many quizzes a run at one position says nothing about the file order.
    const int FEWEST = 4;
    struct Tally {
        int total = 0;
        int most = 0;
        int position = 0;
        bool operator==(const Tally& o) const { return total == o.total && most == o.most && position == o.position; }
    };
    std::vector<Tally> tallies;
    for (const char* style : {"SAYC", "TWO_OVER_ONE"}) {
        std::map<int, int> counts;
        int total = 0;
        int pageIndex = 0;  // a page quiz's seed is its page's index in the style's page list
        for (const PageQuizzes& page : folder.pages) {
            // A page without a style belongs to both lists. With pages main, SAYC, TWO_OVER_ONE
            // and one without a style, SAYC gives them indices 0, 1, none and 2, and TWO_OVER_ONE
            // gives 0, none, 1 and 2.
            if (page.biddingStyle && *page.biddingStyle != style) continue;
            for (const std::vector<QuizOption>& options : page.quizzes) {
                // A quiz for which no position comes back is left out of both the count and the
                // total.
                if (auto shown = QuizOrder::GoodPosition(options, pageIndex)) {
                    ++counts[*shown];
                    ++total;
                }
            }
            // These positions come ready from the diagram's record, so the page index plays no
            // part in them.
            for (int shown : page.diagramPositions) {
                ++counts[shown];
                ++total;
            }
            // Pages without quizzes advance the index too; skipping them would give later quizzes
            // the wrong seed.
            ++pageIndex;
        }
        Tally t;
        t.total = total;
        for (auto [position, count] : counts) {
            // The map runs in ascending order and only a greater count replaces the current one,
            // so on a tie the lowest position is kept.
            if (count > t.most) t = {total, count, position};
        }
        tallies.push_back(t);
    }
    const char* names[] = {"SAYC", "2-over-1"};
    for (std::size_t i = 0; i < tallies.size(); ++i) {
        const Tally& t = tallies[i];
        // The share must be over half: 3 of 6 gives 6 <= 6 and no warning, 4 of 6 gives 8 > 6 and
        // a warning.
        if (t.total < FEWEST || 2 * t.most <= t.total) continue;
        const bool same = tallies[0] == tallies[1];
        // Equal tallies were reported in the first round without a style name, so the second round
        // would only repeat it.
        if (same && i > 0) break;
        findings_.Warning(folder.mainPath, 1,
                          std::to_string(t.most) + " of the lesson's " + std::to_string(t.total) +
                              " quizzes show the good option " + QuizOrder::PositionName(t.position) +
                              (same ? std::string() : std::string(" on the ") + names[i] + " pages") +
                              "; vary where it sits in the file");
    }
}

void PageRules::CheckChapterList(const SourceDocument& doc, pugi::xml_node list, const Folder& folder) {
    std::set<std::string> listed;
    // Counts each element, faulty ones too, so one bad entry does not shift the comparison of
    // those after it.
    std::size_t position = 0;
    for (pugi::xml_node entry = list.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        const int line = doc.Line(entry);
        auto label = Attribute(entry, "label");
        auto chapter = Attribute(entry, "chapter");
        const std::string what = "ChapterList entry " + std::to_string(position + 1);
        if (!label) findings_.Error(doc.Path(), line, what + " has no \"label\"");
        if (label) CheckMarkup(doc, entry, *label, what + " label");
        if (auto subtitle = Attribute(entry, "subtitle")) CheckMarkup(doc, entry, *subtitle, what + " subtitle");
        // The tests form a chain, so an entry gets at most one error about its chapter. The insert
        // in the third test also records the chapter as listed, even if the next test finds it out
        // of order. For chapters a, b and entries b, a, both entries are reported as out of order
        // and neither as missing.
        if (!chapter) {
            findings_.Error(doc.Path(), line, what + " has no \"chapter\"");
        } else if (std::find(folder.chapters.begin(), folder.chapters.end(), *chapter) == folder.chapters.end()) {
            findings_.Error(doc.Path(), line, what + " names \"" + *chapter + "\", which is no chapter document of " +
                                                  folder.path);
        } else if (!listed.insert(*chapter).second) {
            findings_.Error(doc.Path(), line, what + " lists chapter \"" + *chapter + "\" a second time");
        } else if (position >= folder.chapters.size() || folder.chapters[position] != *chapter) {
            findings_.Error(doc.Path(), line, what + " names \"" + *chapter + "\", but chapter " +
                                                  std::to_string(position + 1) + " in folder order is \"" +
                                                  (position < folder.chapters.size() ? folder.chapters[position] : "") +
                                                  "\" (its progress bar shows that chapter)");
        }
        ++position;
    }
    // Entries with a missing or unknown chapter never reached the set, so the chapter they should
    // have named is reported here.
    for (const std::string& chapter : folder.chapters) {
        if (!listed.count(chapter))
            findings_.Error(doc.Path(), doc.Line(list), "ChapterList has no entry for chapter \"" + chapter + "\"");
    }
}

void PageRules::CheckHand(const SourceDocument& doc, pugi::xml_node hand) {
    const int line = doc.Line(hand);
    auto cards = Attribute(hand, "hand");
    if (!cards) {
        findings_.Error(doc.Path(), line, "Hand has no \"hand\"");
        return;
    }
    // The count and the highlight check below rely on a well-formed hand, so a bad one ends here.
    if (auto e = DealRules::HandError(*cards)) {
        findings_.Error(doc.Path(), line, "Hand: " + *e);
        return;
    }
    // A single hand on a page is a whole hand: a reader counts it, and a short one teaches a
    // wrong count (a 12-card quiz hand once went out this way).
    if (const int count = DealRules::CardCount(*cards); count != 13)
        findings_.Warning(doc.Path(), line, "Hand \"" + *cards + "\" has " + std::to_string(count) +
                                                " cards, not 13");
    // The length test is needed because find also accepts an empty string and runs such as "SH".
    if (auto trump = Attribute(hand, "trump"); trump && (trump->size() != 1 || std::string("NSHDC").find(*trump) == std::string::npos))
        findings_.Error(doc.Path(), line, "Hand: invalid trump \"" + *trump + "\" (N, S, H, D or C)");
    if (auto highlight = Attribute(hand, "highlight")) {
        const int count = DealRules::CardCount(*cards);
        // Starting with one item and adding one per comma keeps empty items, so "3,,5" gives three
        // and the middle one fails the number test.
        std::vector<std::string> items(1);
        for (char c : *highlight) {
            if (c == ',')
                items.emplace_back();
            else
                items.back() += c;
        }
        for (const std::string& i : items) {
            // IsNumber comes first so that stoi gets digits only. In a hand of 13 cards, "1,14"
            // fails at 14.
            if (!IsNumber(i) || std::stoi(i) < 1 || std::stoi(i) > count) {
                findings_.Error(doc.Path(), line, "Hand: highlight \"" + i + "\" is not a position 1.." +
                                                      std::to_string(count));
                // One error per highlight list is enough.
                break;
            }
        }
    }
}

void PageRules::CheckAuction(const SourceDocument& doc, pugi::xml_node auction) {
    const int line = doc.Line(auction);
    auto calls = Attribute(auction, "auction");
    if (!calls)
        findings_.Error(doc.Path(), line, "Auction has no \"auction\"");
    else if (auto e = AuctionRules::AuctionError(*calls))
        findings_.Error(doc.Path(), line, "Auction \"" + *calls + "\": " + *e);
    // Checked whether or not the calls were valid, so one Auction can give two errors.
    if (auto vuln = Attribute(auction, "vuln"); vuln && !AuctionRules::IsKnownVulnerability(*vuln))
        findings_.Error(doc.Path(), line, "Auction: unknown vuln \"" + *vuln +
                                              "\" (None, NS, N, S, EW, E, W, Both or All)");
}

// Looks up the deal an element names. A null result has already been reported, so callers just
// return. The text for messages is set as soon as there is an id, and the pointer leads into the
// shared records, so it must not outlive them.
const CheckedDeal* PageRules::NamedDeal(const SourceDocument& doc, pugi::xml_node node, std::string& what) {
    const std::string element = node.name();
    auto id = Attribute(node, "id");
    if (!id) {
        findings_.Error(doc.Path(), doc.Line(node), element + " has no \"id\"");
        return nullptr;
    }
    what = element + " \"" + *id + "\"";
    auto found = tables_.deals.find(*id);
    if (found == tables_.deals.end()) {
        findings_.Error(doc.Path(), doc.Line(node), what + ": no deal file defines this id");
        return nullptr;
    }
    return &tables_.records[found->second];
}

void PageRules::CheckDeal(const SourceDocument& doc, pugi::xml_node node) {
    const int line = doc.Line(node);
    std::string what;
    const CheckedDeal* named = NamedDeal(doc, node, what);
    if (!named) return;
    const CheckedDeal& deal = *named;
    if (!deal.visibleHands)
        findings_.Error(doc.Path(), line, what + ": the deal has no visibleHands (" + deal.path + ":" +
                                              std::to_string(deal.line) + "), so its table cannot be built");
    // A missing start counts as 0. A missing end also leaves 0, so the order test below runs only
    // when end was written.
    int start = 0, end = 0;
    auto startText = Attribute(node, "start");
    auto endText = Attribute(node, "end");
    // The tuples carry pointers to start and end, so the loop body can parse and store both in the
    // same way.
    for (auto [text, value, label] : {std::tuple{startText, &start, "start"}, std::tuple{endText, &end, "end"}}) {
        if (!text) continue;
        if (!IsNumber(*text)) {
            findings_.Error(doc.Path(), line, what + ": " + label + " \"" + *text + "\" is not a decimal number");
            // Going on would compare a 0 that nobody wrote.
            return;
        }
        *value = std::stoi(*text);
        // The number of cards itself is allowed: with 8 cards written, 8 passes and 9 is an error.
        if (*value > deal.cardsWritten)
            findings_.Error(doc.Path(), line, what + ": " + label + " " + *text + " lies beyond the " +
                                                  std::to_string(deal.cardsWritten) + " cards its tricks hold");
    }
    if (endText && start > end)
        findings_.Error(doc.Path(), line, what + ": start " + std::to_string(start) + " lies after end " +
                                              std::to_string(end));
    if (auto visible = Attribute(node, "visibleHands")) {
        // The case test comes second, so it speaks only about values that are otherwise valid.
        if (auto e = DealRules::VisibleHandsError(*visible))
            findings_.Error(doc.Path(), line, what + ": " + *e);
        else if (std::any_of(visible->begin(), visible->end(), [](unsigned char c) { return std::islower(c); }))
            findings_.Warning(doc.Path(), line, what + ": visibleHands \"" + *visible +
                                                    "\" is read as written here: lower-case letters show no hand");
    }
}

void PageRules::CheckHandDiagram(const SourceDocument& doc, pugi::xml_node node) {
    auto id = Attribute(node, "id");
    if (!id)
        findings_.Error(doc.Path(), doc.Line(node), "HandDiagram has no \"id\"");
    else if (!tables_.diagrams.count(*id))
        findings_.Error(doc.Path(), doc.Line(node), "HandDiagram \"" + *id + "\": no hand diagram has this id");
}

// Checks that the named deal can be played at the table, then each Note inside the element. A Note
// at trick n needs the 4 * (n - 1) cards before it on record: for trick 3 that is 8, so a play of
// 7 cards gets a warning.
void PageRules::CheckPlayDeal(const SourceDocument& doc, pugi::xml_node node) {
    const int line = doc.Line(node);
    std::string what;
    const CheckedDeal* named = NamedDeal(doc, node, what);
    if (!named) return;
    const CheckedDeal& deal = *named;
    const std::string where = " (" + deal.path + ":" + std::to_string(deal.line) + ")";
    // The table plays the whole deal, so it needs every card and a contract to play.
    if (!deal.layoutValid) findings_.Error(doc.Path(), line, what + ": the deal's hands are not a full deal" + where);
    if (!deal.contract || !deal.contractValid)
        findings_.Error(doc.Path(), line, what + ": the deal has no contract that can be played" + where);
    if (deal.declarer < 0) findings_.Error(doc.Path(), line, what + ": the deal has no valid declarer" + where);
    if (!deal.visibleHands)
        findings_.Warning(doc.Path(), line, what + ": the deal has no visibleHands" + where +
                                                ", so its recorded play cannot be watched");
    if (auto seat = Attribute(node, "seat"); seat && DealRules::SeatOf(*seat) < 0)
        findings_.Error(doc.Path(), line, what + ": seat \"" + *seat + "\" is not N, E, S or W");
    if (auto hints = Attribute(node, "hints"); hints && *hints != "true" && *hints != "false")
        findings_.Error(doc.Path(), line, what + ": hints \"" + *hints + "\" is not true or false");
    // When the layout is not valid the hand's count means little, so 13 stands in and the Notes
    // can still be checked.
    const int cardsPerHand = deal.layoutValid ? DealRules::CardCount(deal.hands[0]) : 13;
    std::set<int> noted;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        const std::string name = SourceDocument::NodeName(child);
        const int at = doc.Line(child);
        if (name == "#text") {
            // Indentation between Notes is text too, so only text with something visible is
            // reported.
            if (!Trim(child.value()).empty())
                findings_.Warning(doc.Path(), at, what + ": text inside a PlayDeal is never shown; put it in a Note");
            continue;
        }
        if (name != "Note") {
            findings_.Error(doc.Path(), at, what + ": <" + name + "> inside a PlayDeal (only Note)");
            continue;
        }
        const std::string trick = Attribute(child, "trick").value_or("");
        // A missing or non-numeric trick becomes 0, which the range test below refuses with the
        // same error.
        const int n = IsNumber(trick) ? std::stoi(trick) : 0;
        if (n < 1 || n > cardsPerHand) {
            findings_.Error(doc.Path(), at, what + ": Note trick \"" + trick + "\" is not a trick from 1 to " +
                                                std::to_string(cardsPerHand));
            continue;
        }
        // The second Note is reported but still gets the checks below, so its text is read as
        // well.
        if (!noted.insert(n).second)
            findings_.Error(doc.Path(), at, what + ": a second Note at trick " + trick + "; only one shows");
        const std::string text = Trim(SourceDocument::InnerText(child));
        if (text.empty())
            findings_.Error(doc.Path(), at, what + ": the Note at trick " + trick + " is empty");
        else
            CheckMarkup(doc, child, text, what + " Note");
        // A note shows only while the play follows the recorded line into its trick.
        if (deal.cardsWritten < 4 * (n - 1))
            findings_.Warning(doc.Path(), at, what + ": the recorded play ends before trick " + trick +
                                                  ", so this Note never shows" + where);
    }
}

// Goes through the children once and sorts them by kind: the first text is the question, later
// texts are collected, and options are checked on the spot. The question and explanation are
// judged after the loop, since which text comes last is known only then.
void PageRules::CheckQuiz(const SourceDocument& doc, pugi::xml_node quiz, const std::string& what) {
    const std::string& path = doc.Path();
    pugi::xml_node question;
    std::vector<pugi::xml_node> later;  // text nodes after the question; the last explains
    int good = 0;
    for (pugi::xml_node child = quiz.first_child(); child; child = child.next_sibling()) {
        const std::string name = SourceDocument::NodeName(child);
        if (name == "#text") {
            if (!question)
                question = child;
            else
                later.push_back(child);
        } else if (name == "GoodOption" || name == "BadOption") {
            // Only good options are counted; a quiz needs at least one, and more than one gives no
            // error here.
            good += name == "GoodOption" ? 1 : 0;
            pugi::xml_node first = child.first_child();
            // An option's text is taken from its first child alone: the value if that is text,
            // otherwise the text inside that element. An option without children counts as empty.
            std::string text = !first ? "" : IsText(first) ? first.value() : SourceDocument::InnerText(first);
            if (Trim(text).empty())
                findings_.Error(path, doc.Line(child), what + ": empty " + name);
            else
                CheckMarkup(doc, child, text, what + " " + name);
        } else {
            findings_.Warning(path, doc.Line(child), what + ": " + name + " inside a quiz is ignored");
        }
    }
    // A null node is tested first; a question of white space alone counts as missing.
    if (!question || Trim(question.value()).empty())
        findings_.Error(path, doc.Line(quiz), what + " has no question");
    else
        CheckMarkup(doc, question, question.value(), what + " question");
    // A quiz with a single text has it taken as the question, so later is empty and the
    // explanation is reported as missing.
    if (later.empty() || Trim(later.back().value()).empty())
        findings_.Error(path, doc.Line(quiz), what + " has no explanation (text after the options)");
    else
        CheckMarkup(doc, later.back(), later.back().value(), what + " explanation");
    // Written as i + 1 < size because size - 1 would wrap round to a huge number when there is no
    // later text.
    for (std::size_t i = 0; i + 1 < later.size(); ++i)
        findings_.Warning(path, doc.Line(later[i]), what + ": only the last text after the question is shown as "
                                                           "the explanation; this text is dropped");
    if (good == 0) findings_.Error(path, doc.Line(quiz), what + " has no GoodOption");
}
