/*
 * Renders an AuditReport as one UTF-8 HTML page and leaves the report unchanged. AuditHtmlReport
 * holds a fixed list of sections, each pairing a finding kind with its heading and detail columns.
 * That list orders both the summary rows and the tables, which Table fills from the findings of
 * each kind. Histogram turns the closest-twin similarities of the doorway pages into inline SVG,
 * with the near-duplicate threshold drawn across it. All text from the report and from Tr passes
 * through Html, which converts Windows-1252 to UTF-8 and escapes the markup characters.
 */
#include <algorithm>
#include <array>
#include <cstdio>

#include "audit/Audit.h"
#include "formats/Cp1252.h"
#include "platform/Translation.h"

namespace pelmora {

namespace {

// Twenty bins over 0..1 give the 5 % steps that the bar tooltips assume through their hard-coded b
// * 5, so changing the count means changing those labels too.
constexpr int kHistogramBins = 20;

// Windows-1252 text as UTF-8 with the HTML specials escaped.
std::string Html(std::string_view cp1252) {
  // Conversion comes first so that escaping works on UTF-8 bytes; the four specials are ASCII and
  // never occur inside a multi-byte UTF-8 sequence, so replacing them byte by byte leaves every
  // other character intact.
  const std::string text = Cp1252ToUtf8(cp1252);
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '"': out += "&quot;"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Fixed-point text with the given number of decimals, e.g. Number(12.345, 1) gives "12.3".
std::string Number(double value, int decimals) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The finding kind doubles as the HTML id of the table, and heading and column names stay
// untranslated here until Tr is applied when they are written.
struct Section {
  std::string_view kind;
  const char* heading;
  std::vector<const char*> columns;  // after the page column
};

// The histogram of the closest-twin similarities, bins of 5 %, with the
// threshold marked.
std::string Histogram(const AuditReport& report) {
  std::array<int, kHistogramBins> bins{};
  int withTwin = 0;
  for (const AuditedPage& page : report.pages) {
    // Only doorway pages that found a twin take part; withTwin therefore equals the sum of all
    // bars.
    if (page.role != AuditPageRole::Doorway || page.twin < 0) continue;
    // The similarity times 20 picks the 5 % bin, e.g. 0.93 gives bin 18 (90-95 %); a similarity of
    // exactly 1.0 gives 20, which the clamp puts into the last bin.
    int bin = static_cast<int>(page.twinSimilarity * kHistogramBins);
    bins[static_cast<std::size_t>(std::min(bin, kHistogramBins - 1))]++;
    ++withTwin;
  }
  // Starting at 1 keeps the bar-height division defined when no page has a twin; all bars then
  // have height 0.
  int highest = 1;
  for (int count : bins) highest = std::max(highest, count);
  constexpr int width = 640, height = 240, left = 50, bottom = 30, top = 10;
  // The plot area is 560 by 200 pixels, so each of the 20 bars gets 28 pixels and is drawn 26 wide
  // with a one-pixel gap on each side.
  constexpr int plotWidth = width - left - 30, plotHeight = height - bottom - top;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
                    std::to_string(height) + "\" role=\"img\">\n";
  svg += "<line x1=\"" + std::to_string(left) + "\" y1=\"" + std::to_string(top + plotHeight) + "\" x2=\"" +
         std::to_string(left + plotWidth) + "\" y2=\"" + std::to_string(top + plotHeight) + "\" stroke=\"#333\"/>\n";
  const double barWidth = static_cast<double>(plotWidth) / kHistogramBins;
  for (int b = 0; b < kHistogramBins; ++b) {
    const int count = bins[static_cast<std::size_t>(b)];
    // Bars scale to the fullest bin, which reaches the full 200 pixels; SVG y counts down from the
    // top, hence top + plotHeight - h.
    const double h = static_cast<double>(plotHeight) * count / highest;
    svg += "<rect x=\"" + Number(left + b * barWidth + 1, 1) + "\" y=\"" + Number(top + plotHeight - h, 1) +
           "\" width=\"" + Number(barWidth - 2, 1) + "\" height=\"" + Number(h, 1) + "\" fill=\"#4a7ab5\"><title>" +
           std::to_string(b * 5) + "-" + std::to_string(b * 5 + 5) + " %: " + std::to_string(count) +
           "</title></rect>\n";
  }
  // Axis labels at 0, 25, 50, 75 and 100 %, placed at x = 50 + 560 * p / 100.
  for (int p = 0; p <= 100; p += 25) {
    const double x = left + plotWidth * p / 100.0;
    svg += "<text x=\"" + Number(x, 1) + "\" y=\"" + std::to_string(height - 10) +
           "\" font-size=\"12\" text-anchor=\"middle\">" + std::to_string(p) + " %</text>\n";
  }
  svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + std::to_string(top + 12) +
         "\" font-size=\"12\" text-anchor=\"end\">" + std::to_string(highest) + "</text>\n";
  svg += "<text x=\"" + std::to_string(left - 6) + "\" y=\"" + std::to_string(top + plotHeight) +
         "\" font-size=\"12\" text-anchor=\"end\">0</text>\n";
  // At the default threshold of 90 the dashed line sits at x = 50 + 50400 / 100.0 = 554, exactly
  // the boundary between the 85-90 % and 90-95 % bars.
  const double threshold = left + plotWidth * report.thresholds.nearDuplicatePercent / 100.0;
  svg += "<line x1=\"" + Number(threshold, 1) + "\" y1=\"" + std::to_string(top) + "\" x2=\"" + Number(threshold, 1) +
         "\" y2=\"" + std::to_string(top + plotHeight) + "\" stroke=\"#c0392b\" stroke-dasharray=\"4 3\"/>\n";
  svg += "</svg>\n";
  svg += "<p>" + Html(Tr("Doorway-Seiten mit einem Vergleichspartner: ")) + std::to_string(withTwin) +
         Html(Tr("; die gestrichelte Linie zeigt die Schwelle von ")) +
         std::to_string(report.thresholds.nearDuplicatePercent) + " %.</p>\n";
  return svg;
}

std::string Table(const AuditReport& report, const Section& section) {
  // The id lets the summary link to this heading. When a kind has no findings, only the heading
  // with count 0 and a one-line notice are written.
  std::string out = "<h2 id=\"" + std::string(section.kind) + "\">" + Html(Tr(section.heading)) + " (" +
                    std::to_string(report.Count(section.kind)) + ")</h2>\n";
  if (report.Count(section.kind) == 0) return out + "<p>" + Html(Tr("Keine.")) + "</p>\n";
  out += "<table>\n<tr><th>" + Html(Tr("Seite")) + "</th>";
  for (const char* column : section.columns) out += "<th>" + Html(Tr(column)) + "</th>";
  out += "</tr>\n";
  // Rows keep the order of report.findings.
  for (const AuditFinding& f : report.findings) {
    if (f.kind != section.kind) continue;
    out += "<tr><td>" + Html(f.page) + "</td>";
    for (std::size_t i = 0; i < section.columns.size(); ++i)
      out += "<td>" + (i < f.details.size() ? Html(f.details[i]) : std::string()) + "</td>";
    out += "</tr>\n";
  }
  return out + "</table>\n";
}

}  // namespace

std::string AuditHtmlReport(const AuditReport& report, std::string_view projectName) {
  // The order here is the order of the summary rows and of the tables. Literals such as "\xF6"
  // "cken" are split so that the hex escape ends; written as one, the following hex-digit letter
  // would be read into it.
  const std::vector<Section> sections = {
      {finding::kBrokenLink, TrLater("Defekte Links"), {TrLater("Link")}},
      {finding::kMissingHiddenLink, TrLater("Seiten ohne versteckten Link"), {TrLater("Grund")}},
      {finding::kMultipleCodeBlocks, TrLater("Seiten mit mehreren Code-Bl\xF6" "cken"), {TrLater("Anzahl")}},
      {finding::kDuplicateTitle, TrLater("Doppelte Titel"), {TrLater("Titel"), TrLater("Anzahl"), TrLater("Auch in")}},
      {finding::kDuplicateDescription,
       TrLater("Doppelte Beschreibungen"),
       {TrLater("Beschreibung"), TrLater("Anzahl"), TrLater("Auch in")}},
      {finding::kNearDuplicate, TrLater("Beinahe gleiche Doorway-Seiten"), {TrLater("Zwilling"), TrLater("\xC4hnlichkeit (%)")}},
      {finding::kKeywordShareHigh, TrLater("Zu hoher Schlagwort-Anteil"), {TrLater("Schlagwort"), TrLater("Anteil (%)")}},
      {finding::kPageTooLarge, TrLater("Zu gro\xDF" "e Seiten"), {TrLater("Bytes")}},
      {finding::kKeywordNotInTitle, TrLater("Schlagwort fehlt im Titel"), {TrLater("Schlagwort")}},
      {finding::kKeywordNotInDescription, TrLater("Schlagwort fehlt in der Beschreibung"), {TrLater("Schlagwort")}},
      {finding::kExternalLink, TrLater("Externe Links (nicht abgerufen)"), {TrLater("Link")}},
      {finding::kPage,
       TrLater("Doorway-Seiten"),
       {TrLater("Schlagwort"), TrLater("Anteil (%)"), TrLater("Bytes"), TrLater("Im Titel"),
        TrLater("In der Beschreibung"), TrLater("N\xE4" "chster Zwilling"), TrLater("\xC4hnlichkeit (%)")}},
  };
  std::size_t doorways = 0;
  for (const AuditedPage& page : report.pages) doorways += page.role == AuditPageRole::Doorway ? 1 : 0;

  std::string out = "<!DOCTYPE html>\n<html lang=\"de\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    Html(Tr("Pr\xFC" "fbericht")) + " - " + Html(projectName) + "</title>\n";
  out +=
      "<style>\nbody{font-family:sans-serif;margin:2em;color:#222}\n"
      "table{border-collapse:collapse;margin-bottom:1.5em}\n"
      "th,td{border:1px solid #bbb;padding:3px 8px;text-align:left;vertical-align:top}\n"
      "th{background:#eee}\n.failed{color:#c0392b;font-weight:bold}\n.ok{color:#27ae60;font-weight:bold}\n"
      "</style>\n</head>\n<body>\n";
  out += "<h1>" + Html(Tr("Pr\xFC" "fbericht")) + " - " + Html(projectName) + "</h1>\n";
  out += "<h2>" + Html(Tr("Zusammenfassung")) + "</h2>\n<table>\n";
  out += "<tr><th>" + Html(Tr("Gepr\xFC" "fte Seiten")) + "</th><td>" + std::to_string(report.pages.size()) +
         "</td></tr>\n";
  out += "<tr><th>" + Html(Tr("Doorway-Seiten")) + "</th><td>" + std::to_string(doorways) + "</td></tr>\n";
  for (const Section& section : sections) {
    // The per-page doorway table lists figures rather than problems, so it gets no summary row,
    // though it still gets its table below.
    if (section.kind == finding::kPage) continue;
    out += "<tr><th><a href=\"#" + std::string(section.kind) + "\">" + Html(Tr(section.heading)) + "</a></th><td>" +
           std::to_string(report.Count(section.kind)) + "</td></tr>\n";
  }
  out += "</table>\n";
  // Failed alone decides the verdict line; the class picks the red or green style defined in the
  // head.
  out += report.Failed() ? "<p class=\"failed\">" + Html(Tr("Nicht bereit zum Upload: defekte Links oder fehlende versteckte Links.")) + "</p>\n"
                         : "<p class=\"ok\">" + Html(Tr("Keine defekten Links, jede Seite hat ihren versteckten Link.")) + "</p>\n";
  out += "<h2>" + Html(Tr("\xC4hnlichkeit zum n\xE4" "chsten Zwilling")) + "</h2>\n" + Histogram(report);
  // Every section gets a table, including empty ones, with the doorway page table last.
  for (const Section& section : sections) out += Table(report, section);
  out += "</body>\n</html>\n";
  return out;
}

}  // namespace pelmora
