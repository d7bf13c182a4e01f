#include "tools/check/ContentChecker.h"
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include "app/DealManager.h"
#include "app/GlossaryPane.h"
#include "app/Quiz.h"
#include "engine/Log.h"
#include "tools/check/DoubleDummy.h"
#include "tools/check/PbnWriter.h"
#include "tools/check/QuizOrder.h"

// Contents: loading helpers; glossary; deal files; hand diagrams; double-dummy; PBN; Run.

namespace {

std::vector<std::string> SplitDots(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == '.')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

bool IsDecimal(const std::string& text) {
    std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    if (start == text.size()) return false;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    }
    return text.size() < 10;
}

std::optional<std::string> Attribute(pugi::xml_node node, const char* name) {
    pugi::xml_attribute a = node.attribute(name);
    return a ? std::optional<std::string>(a.value()) : std::nullopt;
}

bool IsBlankText(pugi::xml_node node) {
    if (node.type() != pugi::node_pcdata) return false;
    for (const char* p = node.value(); *p; ++p) {
        if (!std::isspace(static_cast<unsigned char>(*p))) return false;
    }
    return true;
}

}  // namespace

int RunChecker(const CheckerOptions& options, std::ostream& out) {
    ContentChecker checker(options, out);
    return checker.Run();
}

ContentChecker::ContentChecker(CheckerOptions options, std::ostream& out)
    : options_(std::move(options)),
      out_(out),
      resources_(options_.resources),
      markup_(glossary_),
      pages_(resources_, findings_, markup_, PageRules::Tables{records_, deals_, diagrams_},
             [this](const std::string& path) { return Load(path); }) {}

// ---- Loading --------------------------------------------------------------------------------

std::string ContentChecker::RelativePath(const std::string& resourcePath) const {
    try {
        namespace fs = std::filesystem;
        return fs::path(resources_.FilePath(resourcePath)).lexically_relative(resources_.root()).generic_string();
    } catch (const engine::ResourceError&) {
        return resourcePath;
    }
}

std::unique_ptr<SourceDocument> ContentChecker::Load(const std::string& resourcePath) {
    std::string text;
    try {
        text = resources_.LoadText(resourcePath);
    } catch (const engine::ResourceError& e) {
        findings_.Error(resourcePath, 0, e.what());
        return nullptr;
    }
    auto doc = std::make_unique<SourceDocument>(RelativePath(resourcePath), std::move(text));
    if (!doc->Parse(findings_)) return nullptr;
    return doc;
}

// ---- Glossary -------------------------------------------------------------------------------

void ContentChecker::CheckGlossary() {
    const std::string path = "lessons/glossary";
    std::string text;
    try {
        text = resources_.LoadText(path);
    } catch (const engine::ResourceError& e) {
        findings_.Error(path, 0, std::string(e.what()) + " (the glossary pane cannot start)");
        return;
    }
    const std::string rel = RelativePath(path);
    const int errorsBefore = findings_.Count(Severity::ERROR);
    glossary_.Load(text, rel, findings_);
    // The pane's own reader must accept what these rules accept.
    std::vector<std::string> skipped;
    GlossaryPane::ParseGlossary(text, &skipped);
    if (!skipped.empty() && findings_.Count(Severity::ERROR) == errorsBefore)
        findings_.Error(rel, 0, "the glossary pane skips a line: " + skipped.front());
    glossary_.CheckCrossReferences(rel, findings_);
    for (const Glossary::Entry& entry : glossary_.Entries()) {
        const std::string& d = entry.definition;
        if (d.empty() || d == "null" || d[0] == '>') continue;
        markup_.Check(d, "glossary definition of \"" + entry.term + "\"", rel, entry.line, findings_);
    }
}

// ---- Deal files -----------------------------------------------------------------------------

void ContentChecker::Keep(CheckedDeal deal, std::map<std::string, std::size_t>& table) {
    const char* kind = deal.handDiagram ? "hand diagram" : "deal";
    auto it = table.find(deal.id);
    if (it != table.end()) {
        const CheckedDeal& earlier = records_[it->second];
        findings_.Warning(deal.path, deal.line, std::string(kind) + " \"" + deal.id + "\" is defined again (also at " +
                                                    earlier.path + ":" + std::to_string(earlier.line) +
                                                    "); the one read last is used");
    }
    table[deal.id] = records_.size();
    records_.push_back(std::move(deal));
}

void ContentChecker::CheckPlayOf(CheckedDeal& deal, const std::vector<DealRules::PlayTrick>& tricks,
                                 DealRules::LeaderRule rule, const std::string& what) {
    for (const DealRules::PlayTrick& t : tricks) deal.cardsWritten += static_cast<int>(SplitDots(t.cards).size());
    if (!deal.layoutValid || tricks.empty()) return;
    if (rule == DealRules::LeaderRule::DECLARER_WINNER && deal.declarer < 0) return;
    // Without a contract there are no trumps to rank: winners are judged as at notrump.
    const int trump = deal.contractValid ? DealRules::ContractStrain(*deal.contract) : DealRules::NOTRUMP;
    std::vector<DealRules::Problem> problems;
    deal.play = DealRules::CheckPlay(deal.hands, tricks, trump, deal.declarer, rule, problems);
    for (const DealRules::Problem& p : problems) findings_.Add(p.severity, deal.path, p.line, what + ": " + p.message);
}

void ContentChecker::CheckDealFiles() {
    for (const std::string& file : DealManager::dealFiles) {
        if (!resources_.Exists(file)) {
            findings_.Error(file, 0, "deal file " + file + " is missing: the app has none of its deals");
            continue;
        }
        CheckDealFile(file);
    }
}

void ContentChecker::CheckDealFile(const std::string& resourcePath) {
    std::unique_ptr<SourceDocument> doc = Load(resourcePath);
    if (!doc) return;
    const std::string& path = doc->Path();
    const int errorsBefore = findings_.Count(Severity::ERROR);
    CheckDeals(*doc);
    // The app's own loader must accept what these rules accept.
    std::string fault;
    try {
        std::map<std::string, DealData> loaded;
        const std::vector<std::string> skipped = DealManager::ParseDealFile(doc->Text(), resourcePath, loaded);
        if (!skipped.empty()) fault = "the app skips part of this deal file: " + skipped.front();
    } catch (const std::exception& e) {
        fault = std::string("the app cannot load this deal file: ") + e.what();
    }
    if (!fault.empty() && findings_.Count(Severity::ERROR) == errorsBefore) findings_.Error(path, 0, fault);
}

void ContentChecker::CheckDeals(const SourceDocument& doc) {
    const std::string& path = doc.Path();
    for (pugi::xml_node node = doc.Root().first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            findings_.Error(path, doc.Line(node), SourceDocument::NodeName(node) +
                                                       " node in a deal file: every child of the root must be a deal "
                                                       "element; the app skips it");
            continue;
        }
        CheckedDeal deal;
        deal.path = path;
        deal.line = doc.Line(node);
        auto id = Attribute(node, "id");
        if (!id) {
            findings_.Error(path, deal.line, "deal without \"id\": the app skips it");
            continue;
        }
        deal.id = *id;
        const std::string what = "deal \"" + deal.id + "\"";
        const std::string declarer = Attribute(node, "declarer").value_or("S");
        deal.declarer = DealRules::SeatOf(declarer);
        if (deal.declarer < 0) findings_.Error(path, deal.line, what + ": invalid declarer \"" + declarer + "\"");
        deal.contract = Attribute(node, "contract");
        if (deal.contract) {
            auto e = DealRules::ContractError(*deal.contract);
            deal.contractValid = !e;
            if (e) findings_.Error(path, deal.line, what + ": " + *e);
        }
        deal.visibleHands = Attribute(node, "visibleHands");
        if (deal.visibleHands) {
            if (auto e = DealRules::VisibleHandsError(*deal.visibleHands)) findings_.Error(path, deal.line, what + ": " + *e);
        }

        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element)
                children.push_back(child);
            else
                findings_.Error(path, doc.Line(child), what + ": " + SourceDocument::NodeName(child) +
                                                            " node inside the deal: every child must be an element");
        }
        if (children.size() < 4) {
            findings_.Error(path, deal.line, what + " needs four hand elements (West, North, East, South)");
            continue;
        }
        static const int seatOfPosition[4] = {3, 0, 1, 2};  // the file writes W, N, E, S
        bool handsRead = true;
        for (int i = 0; i < 4; ++i) {
            auto hand = Attribute(children[i], "hand");
            if (!hand) {
                findings_.Error(path, doc.Line(children[i]), what + ": hand element without \"hand\"");
                handsRead = false;
            }
            deal.hands[seatOfPosition[i]] = hand.value_or("");
        }
        if (handsRead) {
            std::vector<std::string> errors = DealRules::LayoutErrors(deal.hands);
            for (const std::string& e : errors) findings_.Error(path, deal.line, what + ": " + e);
            deal.layoutValid = errors.empty();
        }

        std::vector<DealRules::PlayTrick> tricks;
        bool tricksRead = true;
        for (std::size_t i = 4; i < children.size(); ++i) {
            DealRules::PlayTrick t;
            t.line = doc.Line(children[i]);
            auto lead = Attribute(children[i], "lead");
            auto cards = Attribute(children[i], "trick");
            if (!lead || !cards) {
                findings_.Error(path, t.line, what + ": trick " + std::to_string(i - 3) + " needs \"lead\" and \"trick\"");
                tricksRead = false;
                break;
            }
            t.lead = *lead;
            t.cards = *cards;
            t.winner = Attribute(children[i], "winner");
            tricks.push_back(t);
        }
        if (tricksRead) {
            CheckPlayOf(deal, tricks, DealRules::LeaderRule::LEAD_ATTRIBUTE, what);
            if (deal.contractValid && deal.declarer >= 0 && !tricks.empty()) {
                const int opener = DealRules::SeatOf(tricks[0].lead);
                const int lho = (deal.declarer + 1) % 4;
                if (opener >= 0 && opener != lho)
                    findings_.Warning(path, tricks[0].line,
                                      what + ": the opening lead is " + DealRules::SeatLetter(opener) +
                                          "'s, but with declarer " + DealRules::SeatLetter(deal.declarer) + " it is " +
                                          DealRules::SeatLetter(lho) + "'s");
            }
        }
        Keep(std::move(deal), deals_);
    }
}

// ---- Hand diagrams --------------------------------------------------------------------------

void ContentChecker::CheckHandDiagrams() {
    const std::string file = "lessons/handdiagrams";
    if (!resources_.Exists(file)) {
        findings_.Warning(file, 0, "no hand-diagram file " + file);
        return;
    }
    std::unique_ptr<SourceDocument> doc = Load(file);
    if (!doc) return;
    const std::string& path = doc->Path();
    for (pugi::xml_node node = doc->Root().first_child(); node; node = node.next_sibling()) {
        if (node.type() != pugi::node_element) {
            findings_.Error(path, doc->Line(node), SourceDocument::NodeName(node) +
                                                       " node in the hand-diagram file: every child of the root is "
                                                       "read as a diagram");
            continue;
        }
        CheckedDeal diagram;
        diagram.handDiagram = true;
        diagram.path = path;
        diagram.line = doc->Line(node);
        auto id = Attribute(node, "id");
        if (!id) {
            findings_.Error(path, diagram.line, "hand diagram without \"id\"");
            continue;
        }
        diagram.id = *id;
        const std::string what = "hand diagram \"" + diagram.id + "\"";
        auto declarer = Attribute(node, "declarer");
        diagram.declarer = declarer ? DealRules::SeatOf(*declarer) : -1;
        if (!declarer)
            findings_.Error(path, diagram.line, what + " has no \"declarer\"");
        else if (diagram.declarer < 0)
            findings_.Error(path, diagram.line, what + ": invalid declarer \"" + *declarer + "\" (N, E, S or W)");
        diagram.contract = Attribute(node, "contract");
        if (diagram.contract) {
            auto e = DealRules::ContractError(*diagram.contract);
            diagram.contractValid = !e;
            if (e) findings_.Error(path, diagram.line, what + ": " + *e);
        }
        diagram.visibleHands = Attribute(node, "visibleHands");
        if (diagram.visibleHands) {
            if (auto e = DealRules::VisibleHandsError(*diagram.visibleHands))
                findings_.Error(path, diagram.line, what + ": " + *e);
        }

        std::vector<pugi::xml_node> children;
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element && !IsBlankText(child))
                findings_.Error(path, doc->Line(child), what + ": " + SourceDocument::NodeName(child) +
                                                            " node inside the diagram is read as one of its children");
            children.push_back(child);
        }
        if (children.size() < 4) {
            findings_.Error(path, diagram.line, what + " needs four hand elements (West, North, East, South)");
            continue;
        }
        static const int seatOfPosition[4] = {3, 0, 1, 2};
        bool handsRead = true;
        for (int i = 0; i < 4; ++i) {
            auto hand = Attribute(children[i], "hand");
            if (!hand) {
                findings_.Error(path, doc->Line(children[i]), what + ": hand element without \"hand\"");
                handsRead = false;
            }
            diagram.hands[seatOfPosition[i]] = hand.value_or("");
        }
        if (handsRead) {
            std::vector<std::string> errors = DealRules::LayoutErrors(diagram.hands);
            for (const std::string& e : errors) findings_.Error(path, diagram.line, what + ": " + e);
            diagram.layoutValid = errors.empty();
        }

        std::vector<DealRules::PlayTrick> tricks;
        std::size_t i = 4;
        bool tricksRead = true;
        for (; i < children.size() && std::string(children[i].name()) == "Trick"; ++i) {
            DealRules::PlayTrick t;
            t.line = doc->Line(children[i]);
            auto cards = Attribute(children[i], "trick");
            if (!cards) {
                findings_.Error(path, t.line, what + ": Trick without \"trick\"");
                tricksRead = false;
                continue;
            }
            t.lead = Attribute(children[i], "lead").value_or("");
            t.cards = *cards;
            t.winner = Attribute(children[i], "winner");
            tricks.push_back(t);
        }
        if (tricksRead) CheckPlayOf(diagram, tricks, DealRules::LeaderRule::DECLARER_WINNER, what);
        CheckDiagramComments(*doc, std::vector<pugi::xml_node>(children.begin() + i, children.end()), diagram,
                             static_cast<int>(tricks.size()));
        Keep(std::move(diagram), diagrams_);
    }
}

void ContentChecker::CheckDiagramComments(const SourceDocument& doc, const std::vector<pugi::xml_node>& comments,
                                          CheckedDeal& diagram, int trickCount) {
    const std::string what = "hand diagram \"" + diagram.id + "\"";
    const std::string& path = doc.Path();
    int previous = 0;
    for (pugi::xml_node comment : comments) {
        if (comment.type() != pugi::node_element) continue;
        const int line = doc.Line(comment);
        if (std::string(comment.name()) == "Trick")
            findings_.Error(path, line, what + ": a Trick after a comment is read as a comment");
        auto cardsPlayed = Attribute(comment, "cardsPlayed");
        std::string where = what + " comment";
        if (!cardsPlayed || !IsDecimal(*cardsPlayed)) {
            findings_.Error(path, line, where + " needs \"cardsPlayed\", a decimal number");
        } else {
            const int at = std::stoi(*cardsPlayed);
            where += " at " + *cardsPlayed + " cards";
            if (at < 0 || at > 4 * trickCount)
                findings_.Error(path, line, where + ": cardsPlayed lies outside 0.." + std::to_string(4 * trickCount));
            else if (at < previous)
                findings_.Error(path, line, where + ": comments must not go back (the one before is at " +
                                                std::to_string(previous) + ")");
            previous = std::max(previous, at);
        }
        pugi::xml_node quiz;
        int quizzes = 0;
        bool otherText = false;
        for (pugi::xml_node child = comment.first_child(); child; child = child.next_sibling()) {
            if (child.type() == pugi::node_element && std::string(child.name()) == "Quiz") {
                quiz = child;
                ++quizzes;
            } else if (child.type() != pugi::node_element ? !IsBlankText(child) : true) {
                otherText = true;
            }
        }
        if (quiz) {
            if (quizzes > 1) findings_.Warning(path, line, where + ": only the last of its " + std::to_string(quizzes) +
                                                               " Quiz elements is shown");
            if (otherText) findings_.Warning(path, line, where + ": text beside a Quiz is never shown");
            pages_.CheckQuiz(doc, quiz, where);
            // Every comment quiz is built with seed 0.
            if (auto shown = QuizOrder::GoodPosition(Quiz::ReadQuizElement(quiz).options, 0))
                diagram.quizGoodPositions.push_back(*shown);
            continue;
        }
        const std::string text = SourceDocument::InnerText(comment);
        bool blank = true;
        for (char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c));
        if (blank)
            findings_.Warning(path, line, where + " is empty");
        else
            markup_.Check(text, where, path, line, findings_);
    }
}

// ---- Double-dummy ---------------------------------------------------------------------------

void ContentChecker::CheckDoubleDummy() {
    std::vector<std::size_t> solvable;
    std::vector<DoubleDummy::Contract> contracts;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const CheckedDeal& d = records_[i];
        bool full = d.layoutValid;
        for (const std::string& h : d.hands) full = full && DealRules::CardCount(h) == 13;
        if (full && d.contractValid && d.declarer >= 0) {
            solvable.push_back(i);
            contracts.push_back({d.hands, DealRules::ContractStrain(*d.contract), d.declarer});
        }
    }
    // The report shows whole tables; otherwise one solve per contract is enough.
    std::vector<DoubleDummy::Table> tables;
    std::vector<int> contractTricks;
    try {
        if (options_.report) {
            std::vector<DoubleDummy::Hands> hands;
            for (const DoubleDummy::Contract& c : contracts) hands.push_back(c.hands);
            tables = DoubleDummy::Solve(hands);
            for (std::size_t n = 0; n < contracts.size(); ++n)
                contractTricks.push_back(tables[n][contracts[n].strain][contracts[n].declarer]);
        } else {
            contractTricks = DoubleDummy::SolveContracts(contracts);
        }
    } catch (const std::exception& e) {
        findings_.Error(".", 0, e.what());
        return;
    }
    std::map<std::size_t, std::size_t> solvedAt;  // records_ index -> contracts index
    for (std::size_t n = 0; n < solvable.size(); ++n) solvedAt[solvable[n]] = n;

    for (std::size_t i = 0; i < records_.size(); ++i) {
        const CheckedDeal& d = records_[i];
        const std::string what = std::string(d.handDiagram ? "hand diagram" : "deal") + " \"" + d.id + "\"";
        const std::string head = d.path + ":" + std::to_string(d.line) + ": " + what;
        auto found = solvedAt.find(i);
        if (found == solvedAt.end()) {
            if (options_.report)
                reportLines_.push_back(head + ": no double-dummy analysis (" +
                                       (!d.contractValid ? "no contract" : !d.layoutValid ? "the hands are invalid"
                                                                         : d.declarer < 0 ? "no declarer"
                                                                                          : "not a full deal") +
                                       ")");
            continue;
        }
        const int dd = contractTricks[found->second];
        const int need = DealRules::ContractLevel(*d.contract) + 6;
        const bool complete = d.play.followed && d.play.completeTricks == 13;
        const std::string contract = *d.contract + " by " + DealRules::SeatLetter(d.declarer);
        const std::string made = std::to_string(d.play.declarerTricks);
        if (complete && d.play.declarerTricks > dd)
            findings_.Note(d.path, d.line, what + ": defense slipped: " + contract + " takes " + made +
                                               " tricks in the play, " + std::to_string(dd) + " double-dummy");
        else if (complete && d.play.declarerTricks < need && dd >= need)
            findings_.Note(d.path, d.line, what + ": " + contract + " goes down in the play (" + made +
                                               " tricks) but makes double-dummy (" + std::to_string(dd) + ")");
        if (!options_.report) continue;
        std::string play;
        if (!d.play.followed && d.cardsWritten > 0)
            play = "the play could not be followed";
        else if (d.play.leaders.empty())
            play = "no play written";
        else if (complete)
            play = "the play gives declarer's side " + made + " (complete)";
        else
            play = "the play gives declarer's side " + made + " of " + std::to_string(d.play.completeTricks) +
                   " tricks (incomplete: " + std::to_string(d.play.cardCount) + " cards written)";
        reportLines_.push_back(head + ": " + contract + ": double-dummy " + std::to_string(dd) + " tricks; " + play);
        const DoubleDummy::Table& table = tables[found->second];
        reportLines_.push_back("    tricks by declarer   NT   S   H   D   C");
        for (int seat = 0; seat < 4; ++seat) {
            std::ostringstream row;
            row << "    " << DealRules::SeatName(seat) << std::string(17 - std::string(DealRules::SeatName(seat)).size(), ' ');
            for (int s : {4, 0, 1, 2, 3}) {
                std::string n = std::to_string(table[s][seat]);
                row << std::string(4 - n.size(), ' ') << n;
            }
            reportLines_.push_back(row.str());
        }
    }
}

// ---- PBN ------------------------------------------------------------------------------------

void ContentChecker::WritePbn() {
    std::vector<PbnWriter::Board> boards;
    for (const CheckedDeal& d : records_) {
        if (!d.layoutValid) continue;
        PbnWriter::Board b;
        b.event = d.path + " " + (d.handDiagram ? "hand diagram " : "deal ") + d.id;
        b.hands = d.hands;
        b.declarer = d.declarer;
        if (d.contractValid) b.contract = d.contract;
        b.leaders = d.play.leaders;
        b.cards = d.play.cards;
        b.complete = d.play.followed && d.play.completeTricks == 13;
        b.declarerTricks = d.play.declarerTricks;
        boards.push_back(std::move(b));
    }
    std::ofstream out(options_.pbnFile);
    if (out) PbnWriter::Write(out, boards);
    if (!out) findings_.Error(options_.pbnFile, 0, "could not write the PBN file");
}

// ---- Run ------------------------------------------------------------------------------------

int ContentChecker::Run() {
    engine::Log::SetQuiet(true);  // the app's loaders log what the findings already say
    CheckGlossary();
    CheckDealFiles();
    CheckHandDiagrams();
    pages_.CheckCatalog("lessons/lessons", "lessons");
    pages_.CheckCatalog("practiceDeals/dealsets", "practiceDeals");
    CheckDoubleDummy();
    if (!options_.pbnFile.empty()) WritePbn();
    for (const std::string& line : reportLines_) out_ << line << "\n";
    findings_.Print(out_);
    const bool fail = findings_.Count(Severity::ERROR) > 0 ||
                      (options_.strict && findings_.Count(Severity::WARNING) > 0);
    return fail ? 1 : 0;
}
