// Parsing speed of the HTML tag parser: a large ordinary page, and the deep
// or hostile pages that must stay linear.
#include <benchmark/benchmark.h>

#include <string>

#include "formats/HtmlParserUnit.h"

namespace {

constexpr std::size_t kPageSize = 10u << 20;

// A page as a site builder writes it: head with meta tags and a script,
// body with tables, paragraphs, links, images, comments and entities.
std::string OrdinaryPage(std::size_t size) {
  std::string page =
      "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n<html>\r\n<head>\r\n"
      "<title>M\xFCller &amp; S\xF6hne - Schreinerei</title>\r\n"
      "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">\r\n"
      "<meta name=\"keywords\" content=\"Schreinerei, M\xF6" "bel, K\xFC" "chen\">\r\n"
      "<script type=\"text/javascript\">\r\n<!--\r\nif (a < b) document.write(\"<b>x</b>\");\r\n// -->\r\n"
      "</script>\r\n</head>\r\n<body bgcolor=\"#FFFFFF\" text=\"#000000\">\r\n";
  const std::string block =
      "<!-- Abschnitt -->\r\n<table width=\"100%\" border=0 cellpadding=\"2\"><tr>\r\n"
      "<td valign=top><img src=\"bilder/tisch.jpg\" width=120 height=80 alt=\"Tisch aus Eiche\"><br>\r\n"
      "<font face=\"Arial\" size=2><b>Eichentisch</b> &ndash; massiv</font></td>\r\n"
      "<td><p>Wir fertigen <i>Einzelst\xFC" "cke</i> nach Ma\xDF, seit 1950 in K\xF6ln.<br/>\r\n"
      "Mehr unter <a href=\"produkte/tische.html\" title='Tische'>Tische</a> und "
      "<a href=\"kontakt.html\">Kontakt</a>.</p>\r\n<p>Preis auf Anfrage &nbsp; <u>neu</u></td>\r\n"
      "</tr></table>\r\n<div class=\"teaser\"><h2>Angebot</h2><ul><li>Stuhl</li><li>Schrank</li></ul></div>\r\n";
  while (page.size() < size) page += block;
  page += "</body>\r\n</html>\r\n";
  return page;
}

void Parse(benchmark::State& state, const std::string& page) {
  for (auto _ : state) {
    auto tree = pelmora::ParseHtml(page);
    benchmark::DoNotOptimize(tree.get());
    pelmora::FreeTagTree(std::move(tree));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(page.size()));
}

void BM_ParseOrdinaryPage10MB(benchmark::State& state) { Parse(state, OrdinaryPage(kPageSize)); }
BENCHMARK(BM_ParseOrdinaryPage10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

std::string Repeat(const std::string& piece, int count) {
  std::string text;
  text.reserve(piece.size() * static_cast<std::size_t>(count));
  for (int k = 0; k < count; ++k) text += piece;
  return text;
}

// One million nested divs, never closed.
void BM_ParseMillionNestedDivs(benchmark::State& state) { Parse(state, Repeat("<div>", 1000000) + "x"); }
BENCHMARK(BM_ParseMillionNestedDivs)->Unit(benchmark::kMillisecond)->Iterations(3);

// One million nested divs, each closed again.
void BM_ParseMillionNestedDivsClosed(benchmark::State& state) {
  Parse(state, Repeat("<div>", 1000000) + "x" + Repeat("</div>", 1000000));
}
BENCHMARK(BM_ParseMillionNestedDivsClosed)->Unit(benchmark::kMillisecond)->Iterations(3);

// Deep nesting followed by end tags that close nothing (each one concerns the
// whole open chain) and one that closes the outermost element from the inside.
void BM_ParseDeepPageWithStrayEndTags(benchmark::State& state) {
  Parse(state, "<html>" + Repeat("<div>", 300000) + Repeat("</span>", 1000000) + "</html>");
}
BENCHMARK(BM_ParseDeepPageWithStrayEndTags)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_EncodeHtmlText(benchmark::State& state) {
  const std::string text = Repeat("Gr\xFC\xDF" "e aus M\xFCnchen & K\xF6ln #1 <neu> 'heute' ", 30000);
  for (auto _ : state) benchmark::DoNotOptimize(pelmora::EncodeHtmlText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_EncodeHtmlText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
