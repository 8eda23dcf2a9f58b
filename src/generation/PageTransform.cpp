/*
 * Turns one template's text into a doorway page in place. TransformPage computes the description,
 * removes old sitemap code, fills the body text markers, parses the page into a tree of positions
 * and lets PageWalk visit it in document order. The walk rewrites title, meta, base and img alt
 * values, and inserts missing head elements, hidden-text divs and transparent images straight into
 * the page text. The tree's positions stay those of the text before any edit, so the walk keeps a
 * running offset d_ that turns them into current indexes; the same offset goes on to
 * InsertSitemapCode. The group text hook runs last.
 */
#include "generation/PageTransform.h"

#include <string>
#include <vector>

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/HtmlParser.h"
#include "formats/HtmlParserEdit.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "generation/Placeholders.h"
#include "pages/SitemapCode.h"
#include "project/Project.h"

namespace pelmora {
namespace {

constexpr std::string_view kCrLf = "\r\n";
// Left in the inserted body texts for the InsertGroupTexts hook to replace.
constexpr std::string_view kStdGroupText = "<!--std_group_text-->";
// Template markers that, when present, take the body start and end texts in place of the divs the
// walk would insert.
constexpr std::string_view kTextBodystart = "<!--text_bodystart-->";
constexpr std::string_view kTextBodyend = "<!--text_bodyend-->";
// Minimum distance, in original text positions, between the last image and a new transparent
// image.
constexpr std::int64_t kTransparentImageSpacing = 900;

// Elements after whose content a transparent image may go.
bool GetsTransparentImage(TKvTagKind kind) {
  return (kind >= tkH2 && kind <= 12) || kind == tkP || kind == tkBr || kind == tkTh || kind == tkTd;
}

class PageWalk {
 public:
  // work_ aliases the page's PageText, so every edit lands in the page itself. A base element is
  // needed only when the website URL differs from the project URL.
  PageWalk(TDoorwayRun& run, KeywordPage& page)
      : run_(run), page_(page), s_(run.project.settings), work_(page.PageText) {
    baseNeeded_ = run.WebsiteUrl() != run.ProjectUrl();
  }

  // Exposed so TransformPage can mark body texts as already placed before the walk and hand the
  // final offset to InsertSitemapCode.
  std::int32_t& Offset() { return d_; }
  bool& BodystartInserted() { return bodystartInserted_; }
  bool& BodyendInserted() { return bodyendInserted_; }

  // Document order, each node's own action before its children and the
  // closing action after them; iterative, as pages may nest without limit.
  void Walk(TKvTagInfo& root) {
    struct Frame {
      TKvTagInfo* node;
      // Index of the next child to visit.
      std::size_t next;
    };
    std::vector<Frame> stack;
    Enter(root);
    stack.push_back({&root, 0});
    while (!stack.empty()) {
      // frame is never used after a push_back, which may move the stack's storage.
      Frame& frame = stack.back();
      if (frame.next < frame.node->Children.size()) {
        TKvTagInfo* child = frame.node->Children[frame.next++].get();
        Enter(*child);
        stack.push_back({child, 0});
        continue;
      }
      TKvTagInfo* done = frame.node;
      stack.pop_back();
      Leave(*done);
    }
  }

 private:
  std::string Sub(std::string_view text) { return SubstitutePlaceholders(run_, page_, text); }
  // An encoded setting; a setting of just "#" stays "#" so that it can switch its element off.
  std::string SubEncoded(Setting id) {
    const std::string& text = s_.Text(id);
    return text == "#" ? text : Sub(EncodeHtmlText(text));
  }
  // With NoXhtml set, empty elements are written in plain form instead of XHTML form.
  bool PlainEmpty() const { return s_.Bool(Setting::NoXhtml); }

  // Positions are 1-based in the original text. The offset is added, the index is clamped to
  // 1..size+1, and the offset grows by the inserted length, so repeated insertions at one position
  // land in call order. For example, position 10 with d_ 5 in a 12-character text gives 15,
  // clamped to 13: the text goes at the end.
  void InsertText(std::int64_t position, std::string_view text) {
    std::int64_t index = position + d_;
    if (index < 1) index = 1;
    const auto limit = static_cast<std::int64_t>(work_.size()) + 1;
    if (index > limit) index = limit;
    work_.insert(static_cast<std::size_t>(index - 1), text);
    d_ += static_cast<std::int32_t>(text.size());
  }

  void InsertElement(std::int32_t position, std::string_view name, std::vector<TKvTagOption> options,
                     std::string_view content = {}) {
    InsertTag(work_, d_, position, name, options, content, PlainEmpty(), true);
  }

  static std::vector<TKvTagOption> Meta(std::string_view name, std::string content) {
    return {TKvTagOption{"name", std::string(name)}, TKvTagOption{"content", std::move(content)}};
  }

  void Enter(TKvTagInfo& node) {
    switch (node.Kind) {
      case tkTitle: {
        // The template's own title is kept before it is replaced. A title setting of "#" leaves it
        // untouched, yet titleSeen_ still stops HeadEnd adding another title.
        page_.TemplateTitle = node.Text;
        const std::string title = Sub(s_.Text(Setting::DoorwayTitle));
        if (title != "#") ReplaceTagContent(node, work_, d_, title);
        titleSeen_ = true;
        return;
      }
      case tkMeta:
        MetaElement(node);
        return;
      case tkBody:
        BodyStart(node);
        return;
      case tkImg:
        ImageAlt(node);
        return;
      default:
        if (baseNeeded_ && node.Name == "base") {
          // "#" is the value returned for a missing href; only a real href is made absolute, and
          // baseSeen_ then stops HeadEnd adding a second base.
          const std::string href = GetTagOptionValue(node, "href", "#");
          if (href != "#") {
            SetTagOption(node, work_, d_, "href", AbsoluteBaseUrl(run_, page_, href));
            baseSeen_ = true;
          }
        }
        return;
    }
  }

  // Closing actions run after the children, so head and body insertions go at the end of their
  // content.
  void Leave(TKvTagInfo& node) {
    if (node.Kind == tkHead) {
      HeadEnd(node);
    } else if (node.Kind == tkBody) {
      BodyEnd(node);
    } else if (GetsTransparentImage(node.Kind)) {
      TransparentImage(node);
    }
  }

  void MetaElement(TKvTagInfo& node) {
    // Names are compared in lower case, so "DC.Description" and "dc.description" match alike.
    const std::string name = LowerCase(GetTagOptionValue(node, "name", ""));
    const auto setContent = [&](std::string_view value) { SetTagOption(node, work_, d_, "content", value); };
    if (name == "description" || name == "dc.description") {
      const std::string content = GetTagOptionValue(node, "content", "");
      if (!content.empty()) {
        // A DC.Description with no description before it gives the template's
        // description text, so that "%d" does not reach the page as it stands.
        if (name == "description" || page_.TemplateDescription.empty()) page_.TemplateDescription = content;
        page_.Description = ComputeDescription(run_, page_, true);
      }
      // A description of "#" leaves the template's content as it is.
      if (page_.Description != "#") setContent(page_.Description);
      (name == "description" ? descriptionSeen_ : dcDescriptionSeen_) = !content.empty();
    } else if (name == "keywords") {
      const std::string keywords = SubEncoded(Setting::MetaKeywords);
      if (keywords != "#") setContent(keywords);
      keywordsSeen_ = true;
    } else if (name == "dc.title") {
      const std::string title = Sub(s_.Text(Setting::DoorwayTitle));
      if (title != "#") setContent(title);
      dcTitleSeen_ = true;
    } else if (name == "dc.subject") {
      setContent(page_.KeywordHtml);
      dcSubjectSeen_ = true;
    } else if (name == "dc.identifier") {
      setContent(run_.WebsiteUrl());
      dcIdentifierSeen_ = true;
    } else if (name == "dc.relation") {
      setContent(page_.KeywordHtml);
      dcRelationSeen_ = true;
    } else if (name == "robots") {
      setContent("index,follow");
      robotsSeen_ = true;
    }
    // Any meta with http-equiv content-type, whatever its name, stops HeadEnd adding one.
    if (LowerCase(GetTagOptionValue(node, "http-equiv", "")) == "content-type") contentTypeSeen_ = true;
  }

  void HeadEnd(const TKvTagInfo& head) {
    // Every missing element is inserted at this one position; the offset keeps them in the order
    // below.
    const std::int32_t at = head.ContentEnd + 1;
    if (!titleSeen_) {
      const std::string title = Sub(s_.Text(Setting::DoorwayTitle));
      if (title != "#") InsertElement(at, "title", {}, title);
    }
    if (!descriptionSeen_ && page_.Description != "#") InsertElement(at, "meta", Meta("description", page_.Description));
    if (!keywordsSeen_) {
      const std::string keywords = SubEncoded(Setting::MetaKeywords);
      if (keywords != "#") InsertElement(at, "meta", Meta("keywords", keywords));
    }
    // The Dublin Core title comes from the keyword, not from the title setting.
    if (s_.Bool(Setting::MetaUseDublinCore)) {
      if (!dcTitleSeen_) InsertElement(at, "meta", Meta("DC.Title", page_.KeywordHtml));
      if (!dcSubjectSeen_) InsertElement(at, "meta", Meta("DC.Subject", Sub(EncodeHtmlText(s_.Text(Setting::MetaDcSubject)))));
      if (!dcDescriptionSeen_ && page_.Description != "#") {
        InsertElement(at, "meta", Meta("DC.Description", page_.Description));
      }
      if (!dcIdentifierSeen_) InsertElement(at, "meta", Meta("DC.Identifier", run_.WebsiteUrl()));
      if (!dcRelationSeen_) InsertElement(at, "meta", Meta("DC.Relation", Sub(EncodeHtmlText(s_.Text(Setting::MetaDcRelation)))));
    }
    if (!robotsSeen_) InsertElement(at, "meta", Meta("robots", "index,follow"));
    if (!contentTypeSeen_) {
      InsertElement(at, "meta",
                    {TKvTagOption{"http-equiv", "content-type"},
                     TKvTagOption{"content", "text/html; charset=" + s_.Text(Setting::CharEncoding)}});
    }
    // The href is the website URL followed by the file name, which is why the run turns
    // backslashes in that setting into slashes.
    if (s_.Bool(Setting::InsertTextUse) && !page_.NoCssText) {
      InsertElement(at, "link",
                    {TKvTagOption{"rel", "stylesheet"}, TKvTagOption{"type", "text/css"},
                     TKvTagOption{"href", run_.WebsiteUrl() + s_.Text(Setting::StylesheetFileName)}});
    }
    if (baseNeeded_ && !baseSeen_) InsertElement(at, "base", {TKvTagOption{"href", AbsoluteBaseUrl(run_, page_, "")}});
  }

  // Records any use of the class, so CopyHelperFiles later copies the stylesheet.
  std::vector<TKvTagOption> DwtextClass(bool withClass) {
    if (!withClass) return {};
    run_.DwtextClassUsed = true;
    return {TKvTagOption{"class", "dwtext"}};
  }

  // Skipped when the bodystart marker was already filled, inserted text is off, or the page
  // forbids hidden text or its bodystart text. The comment is inserted first and the div lands
  // after it at the same position.
  void BodyStart(const TKvTagInfo& body) {
    if (bodystartInserted_ || !s_.Bool(Setting::InsertTextUse) || page_.HiddenTextProhibited ||
        page_.NoTextBodystart) {
      return;
    }
    const std::string comment = std::string(kCrLf) + "<!-- " + Sub(s_.Text(Setting::MetaDcSubject)) + " -->" +
                                std::string(kCrLf);
    InsertText(body.ContentStart, comment);
    const std::string content = std::string(kCrLf) + Sub(s_.Text(Setting::InsertTextBodyStart)) +
                                std::string(kCrLf) + std::string(kCrLf) + std::string(kStdGroupText);
    InsertElement(body.ContentStart, "div", DwtextClass(!page_.NoCssText), content);
    bodystartInserted_ = true;
  }

  void BodyEnd(TKvTagInfo& body) {
    if (bodyendInserted_ || !s_.Bool(Setting::InsertTextUse)) return;
    EnsureContentEnd(body, work_, d_, {"</body>", "</html>"});
    std::string content;
    // With the bodystart text suppressed, the group text marker goes here so the group texts still
    // get a place.
    if (page_.NoTextBodystart) content.append(kStdGroupText).append(kCrLf);
    if (!page_.NoTextBodyend) content.append(Sub(s_.Text(Setting::InsertTextBodyEnd))).append(kCrLf);
    // Pages that forbid hidden text get the end div without the dwtext class.
    InsertElement(body.ContentEnd + 1, "div", DwtextClass(!page_.HiddenTextProhibited && !page_.NoCssText), content);
    bodyendInserted_ = true;
  }

  void ImageAlt(const TKvTagInfo& image) {
    if (!s_.Bool(Setting::ImgAltUse)) return;
    const std::string alt = GetTagOptionValue(image, "alt", "#");
    std::string text;
    // A missing alt gets the default text with the image counter, " [%n]" being appended when the
    // text has no "%n"; a default "Bild" gives "Bild [1]", then "Bild [2]". A present alt is
    // wrapped by the replace setting, "%d" standing for it, and an empty alt becomes empty text.
    if (alt == "#") {
      text = EncodeHtmlText(s_.Text(Setting::ImgAltDefault));
      if (text.find("%n") == std::string::npos) text += " [%n]";
      ReplaceAllText(text, "%n", std::to_string(imageCounter_++));
    } else if (!alt.empty()) {
      text = EncodeHtmlText(s_.Text(Setting::ImgAltReplace));
      ReplaceAllText(text, "%d", alt);
    }
    SetTagOption(image, work_, d_, "alt", Sub(text));
    lastImagePos_ = image.TagStart;
  }

  void TransparentImage(const TKvTagInfo& node) {
    if (!s_.Bool(Setting::ImgAltAddTransparent)) return;
    // For example, with the last image at 100, an element ending at 1000 gets nothing (100 + 900
    // is not below 1000), while one ending at 1001 gets an image inserted at 1002.
    if (!(lastImagePos_ + kTransparentImageSpacing < node.ContentEnd)) return;
    lastImagePos_ = static_cast<std::int64_t>(node.ContentEnd) + 1;
    std::string alt;
    // The alt is an optional random digit and space, the keyword, a random capital letter and the
    // image counter shared with ImageAlt.
    if (run_.random.Draw(2) == 1) {
      alt += static_cast<char>('0' + run_.random.Draw(10));
      alt += ' ';
    }
    alt += page_.KeywordHtml;
    alt += ' ';
    alt += static_cast<char>('A' + run_.random.Draw(26));
    alt += std::to_string(imageCounter_++);
    const std::string image = "<img src=\"" + run_.WebsiteUrl() + s_.Text(Setting::PixelGraphicFileName) +
                              "\" style=\"border:none; height:10px; float:right;\" height=\"10\" alt=\"" + alt +
                              "\" />";
    InsertText(lastImagePos_, image);
  }

  TDoorwayRun& run_;
  KeywordPage& page_;
  const ProjectSettings& s_;
  std::string& work_;
  // Shift between the tree's original positions and current indexes in work_.
  std::int32_t d_ = 0;
  std::int32_t imageCounter_ = 1;
  std::int64_t lastImagePos_ = 0;
  bool baseNeeded_ = false;
  bool titleSeen_ = false, keywordsSeen_ = false, dcTitleSeen_ = false, dcSubjectSeen_ = false;
  bool dcIdentifierSeen_ = false, dcRelationSeen_ = false, robotsSeen_ = false, contentTypeSeen_ = false;
  bool baseSeen_ = false, descriptionSeen_ = false, dcDescriptionSeen_ = false;
  bool bodystartInserted_ = false, bodyendInserted_ = false;
};

}  // namespace

void TransformPage(TDoorwayRun& run, KeywordPage& keywordPage) {
  const ProjectSettings& s = run.project.settings;
  std::string& page = keywordPage.PageText;
  PageWalk walk(run, keywordPage);
  // A first description; a description meta met by the walk may compute it again.
  keywordPage.Description = ComputeDescription(run, keywordPage, false);
  // Old sitemap code is removed before parsing, so the tree never contains it.
  RemoveSitemapCode(page, run.LinkSettings());

  if (ContainsText(page, kTextBodystart)) {
    const std::string text =
        SubstitutePlaceholders(run, keywordPage, s.Text(Setting::InsertTextBodyStart)) + std::string(kCrLf) + std::string(kStdGroupText);
    ReplaceAllText(page, kTextBodystart, text);
    // Setting the flags keeps the walk from inserting a second body start or end text.
    walk.BodystartInserted() = true;
  }
  if (ContainsText(page, kTextBodyend)) {
    // The group marker goes in here only when the bodystart text is suppressed and no bodystart
    // marker carried it already.
    std::string text = keywordPage.NoTextBodystart && !walk.BodystartInserted()
                           ? std::string(kStdGroupText) + std::string(kCrLf)
                           : std::string();
    text += SubstitutePlaceholders(run, keywordPage, s.Text(Setting::InsertTextBodyEnd));
    ReplaceAllText(page, kTextBodyend, text);
    walk.BodyendInserted() = true;
  }

  // The tree records positions only, so the page itself serves as the working copy.
  std::unique_ptr<TKvTagInfo> tree = ParseHtml(page, run.PageTreeNodes);
  walk.Walk(*tree);
  // The prohibited marker both suppresses the sitemap code and is removed from the page.
  if (ContainsText(page, kDwSitemapCodeProhibited)) {
    ReplaceAllText(page, kDwSitemapCodeProhibited, "");
  } else {
    InsertSitemapCode(*tree, page, walk.Offset(), run.LinkCodeWithMarkers());
  }
  // The tree's nodes go back to the run's pool for the next page.
  run.PageTreeNodes.Recycle(std::move(tree));
  // Runs last, once every std_group_text marker is in place.
  run.hooks.InsertGroupTexts(run, keywordPage);
}

}  // namespace pelmora
