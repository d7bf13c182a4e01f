// Hostile content: the passes that must stay linear in the size of what they are given. Each
// runs at two sizes ten times apart; linear work takes about ten times as long at the larger,
// quadratic work a hundred times (the Complexity line fits the curve).
#include <benchmark/benchmark.h>
#include <string>
#include <pugixml.hpp>
#include "app/ContentXml.h"
#include "app/Formatter.h"
#include "engine/Log.h"
#include "engine/RichTextLayout.h"

namespace {

// A paragraph of short words: one white-space run every few bytes.
std::string Paragraph(size_t bytes) {
    std::string text;
    text.reserve(bytes + 8);
    while (text.size() < bytes) text += "word \n ";
    return text;
}

// A page of bold terms, as the glossary links them.
std::string BoldTerms(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "**term** and ";
    return text;
}

void BM_Trim(benchmark::State& state) {
    const std::string text = " " + Paragraph(static_cast<size_t>(state.range(0))) + " ";
    for (auto _ : state) benchmark::DoNotOptimize(Formatter::Trim(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Trim)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

void BM_CollapseWhitespace(benchmark::State& state) {
    const std::string text = Paragraph(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Formatter::CollapseWhitespace(text));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CollapseWhitespace)->Arg(100 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond)->Complexity();

// Every formatter step on a page of bold terms, suit symbols and bullets.
void BM_FormatStringStyledRuns(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text = BoldTerms(count);
    for (int i = 0; i < count; ++i) text += "$ __it__ !S `bbo|x` -- ";
    for (auto _ : state) benchmark::DoNotOptimize(Formatter::FormatString(text, nullptr, false, true));
    state.SetComplexityN(count);
}
BENCHMARK(BM_FormatStringStyledRuns)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->Complexity();

// Times laying out `markup` at a page's width, for a complexity fit over `count`.
void LayOut(benchmark::State& state, const std::string& markup, int count) {
    for (auto _ : state) {
        engine::RichTextLayout layout;
        layout.SetMarkup(markup);
        layout.SetWidth(860);
        benchmark::DoNotOptimize(layout.Size());
    }
    state.SetComplexityN(count);
}

// The formatted page laid out by Pango: attribute building and the layout itself.
void BM_LayoutBoldRuns(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string markup = Formatter::FormatString(BoldTerms(count), nullptr, false, true);
    LayOut(state, markup, count);
}
BENCHMARK(BM_LayoutBoldRuns)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Written links: each has a colour and an underline of its own, whose cost in Pango grows with
// the square of their number. Both sizes are past the layout's span limit, so this times that
// the links beyond it, shown plain, keep the layout linear.
void BM_LayoutWrittenLinks(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string text;
    for (int i = 0; i < count; ++i) text += "`bbo|site` and ";
    const std::string markup = Formatter::FormatString(text, nullptr, false, true);
    engine::Log::SetQuiet(true);  // past the span limit the layout says so, once per text
    LayOut(state, markup, count);
}
BENCHMARK(BM_LayoutWrittenLinks)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

// Text gathered from content nested ever deeper.
void BM_InnerTextNested(benchmark::State& state) {
    const int depth = static_cast<int>(state.range(0));
    std::string xml;
    for (int i = 0; i < depth; ++i) xml += "<i>x";
    for (int i = 0; i < depth; ++i) xml += "</i>";
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    for (auto _ : state) benchmark::DoNotOptimize(InnerText(doc.first_child()));
    state.SetComplexityN(depth);
}
BENCHMARK(BM_InnerTextNested)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
