/*
 * Builds a tag tree from HTML text by direct character scanning, and prints trees as text so two
 * trees can be compared line by line. Parse repeatedly calls Scan at the top level. Scan reads one
 * node through a small state machine and calls itself for each child element it finds in content,
 * returning the 1-based position where its caller resumes. Finish may rename an element found
 * under html, head or the document root into an implicit body. Parse also adds an empty body at
 * the end when the bodySeen_ flag shows that no body appeared.
 */
#pragma once
// A plain, recursive rendition of the tag scanner for cross-checking the
// production parser, which replaces the recursion and the walks up the
// ancestor chain by an explicit stack and lazy updates to stay linear.
// Quadratic and stack-hungry on purpose: use it on small inputs only.
// Shared by the unit tests and the fuzz target.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "formats/Cp1252.h"
#include "formats/HtmlParser.h"
#include "formats/TextHelpers.h"

namespace pelmora::html_reference {

class ReferenceScanner {
 public:
  // s_ only views the text, so the text must stay alive while Parse runs.
  explicit ReferenceScanner(std::string_view text) : s_(text), n_(static_cast<std::int32_t>(text.size())) {}

  // Each Scan call reads one node under container. After Scan reports an implicit body, later
  // top-level nodes go into that body instead of the root.
  std::unique_ptr<TKvTagInfo> Parse() {
    auto doc = std::make_unique<TKvTagInfo>();
    doc->Name = "file";
    doc->TagStart = 1;
    doc->TagEnd = n_;
    doc->ContentStart = 1;
    doc->ContentEnd = n_;
    TKvTagInfo* container = doc.get();
    std::int32_t pos = 1;
    for (;;) {
      TKvTagInfo* body = nullptr;
      const std::int32_t r = Scan(pos, container, &body);
      if (body != nullptr) container = body;
      // Stopping when r equals pos ends the loop if a call consumed nothing, so it cannot repeat
      // at the same position forever.
      if (r == pos || r >= n_) break;
      pos = r;
    }
    if (!bodySeen_) {
      auto body = std::make_unique<TKvTagInfo>();
      body->Name = "body";
      body->Kind = tkBody;
      body->Parent = doc.get();
      // The added body has no extent: all four positions sit one past the last character.
      body->TagStart = body->TagEnd = body->ContentStart = body->ContentEnd = n_ + 1;
      doc->AddChild(std::move(body));
    }
    return doc;
  }

 private:
  enum State { Outside, TagName, Attributes, Content, Finished, Comment };

  // Converts a 1-based position to a string index without a bounds check, so callers keep p within
  // 1..n_.
  char At(std::int32_t p) const { return s_[static_cast<std::size_t>(p - 1)]; }
  // Returns false instead of reading before the start or past the end. This lets callers probe
  // near either edge of the text.
  bool Matches(std::int32_t p, std::string_view what) const {
    return p >= 1 && static_cast<std::size_t>(p - 1) + what.size() <= s_.size() &&
           s_.substr(static_cast<std::size_t>(p - 1), what.size()) == what;
  }
  // True while an attribute has an unclosed quote. For `title="a b` the single double quote makes
  // it true, so the space is kept inside the attribute. For `x='a'` there are two single quotes,
  // so it is false.
  static bool OpenQuote(const std::string& a) {
    const auto dq = std::count(a.begin(), a.end(), '"');
    const auto sq = std::count(a.begin(), a.end(), '\'');
    return dq == 1 || (dq == 0 && sq == 1);
  }

  // Reads one node that starts at i under container c. If Finish turned that node into an implicit
  // body, the node is written to *bodyForEnclosing.
  std::int32_t Scan(std::int32_t i, TKvTagInfo* c, TKvTagInfo** bodyForEnclosing) {
    // The node being built. It is created lazily: by the first text character outside a tag, or by
    // a '<'.
    TKvTagInfo* cur = nullptr;
    // saved holds the state that a comment interrupted, and it is restored at "-->".
    State state = Outside, saved = Outside;
    std::string a;
    // childSeen records that a child element was scanned, so text left over at the end must become
    // a separate text child.
    bool childSeen = false, finished = false;
    bool rawText = false;  // content of script or style: text up to its own end tag

    // Outside any tag, the first character creates a text node under c. In content, each character
    // moves ContentEnd forward and sets ContentStart if it is still 0.
    auto ordinary = [&](char ch) {
      switch (state) {
        case Outside:
          if (cur == nullptr) {
            auto t = std::make_unique<TKvTagInfo>();
            t->Name = "text";
            t->Kind = tkText;
            t->Parent = c;
            cur = &c->AddChild(std::move(t));
          }
          cur->Text += ch;
          break;
        case TagName: cur->Name += ch; break;
        case Attributes: a += ch; break;
        case Content:
          cur->Text += ch;
          cur->ContentEnd = i;
          if (cur->ContentStart == 0) cur->ContentStart = i;
          break;
        default: break;
      }
    };
    // Reads at most ten characters after "</", up to '>' and then up to the first space, in lower
    // case. For "</P >" the result is "p". The result is empty when no '>' occurs in those ten
    // characters.
    auto endTagName = [&] {
      std::string ten(s_.substr(static_cast<std::size_t>(i + 1), 10));
      std::string name;
      const auto gt = ten.find('>');
      if (gt != std::string::npos) name = LowerCase(ten.substr(0, gt).substr(0, ten.substr(0, gt).find(' ')));
      return name;
    };
    // For `<a href=x>`, '>' is at 10 and the raw text "href=x" has 6 characters. So StartPos =
    // 10-6-1 = 3, the separating space, and EndPos = 9, the last character.
    auto finishAttribute = [&](std::int32_t at) {
      const auto written = static_cast<std::int32_t>(a.size());
      a = TrimControl(a);
      if (a.empty()) return;
      const auto eq = a.find('=');
      TKvTagOption o;
      o.Name = LowerCase(eq == std::string::npos ? a : a.substr(0, eq));
      // Without '=', the value repeats the whole attribute text in its original case, while the
      // name is lowered.
      o.Value = eq == std::string::npos ? a : a.substr(eq + 1);
      o.StartPos = at - written - 1;
      o.EndPos = at - 1;
      cur->Options.push_back(o);
      a.clear();
    };

    // When a node completes, i is not advanced, so the returned position is the last character
    // that node consumed.
    while (i <= n_ && !finished) {
      const char ch = At(i);
      if (ch == '\t' || ch == '\n' || ch == '\r' || ch == ' ') {
        if (state == TagName) {
          state = Attributes;
          a.clear();
        } else if (state == Attributes) {
          // Whitespace inside an open quote belongs to the value. Otherwise it ends the attribute.
          if (OpenQuote(a)) a += ch; else finishAttribute(i);
        } else {
          ordinary(ch);
        }
      } else if (ch == '<') {
        // In script or style content, '<' is literal text unless it starts this element's own end
        // tag.
        if (state == Content && rawText && !(Matches(i, "</") && endTagName() == LowerCase(cur->Name))) {
          ordinary(ch);
        } else if (state == Comment) {
        } else if (Matches(i, "<!--")) {
          saved = state;
          state = Comment;
        } else if (Matches(i, "</")) {
          const std::string name = endTagName();
          const auto len = static_cast<std::int32_t>(name.size());
          TKvTagInfo* match = nullptr;
          // Every node passed on the way up gets its content cut just before the end tag,
          // including the node that matches.
          for (TKvTagInfo* node = cur; node != nullptr; node = node->Parent) {
            node->ContentEnd = i - 1;
            if (LowerCase(node->Name) == name) {
              match = node;
              break;
            }
          }
          // Own end tag: for "</p>" starting at 10, i becomes 13, the '>'.
          if (match != nullptr && match == cur) {
            state = Finished;
            finished = true;
            i += len + 2;
          } else if (match != nullptr) {
            state = Finished;
            finished = true;
            i -= 1;
          } else {
            i += len + 2;
          }
        } else if (state == Content) {
          if (!cur->Text.empty()) Flush(cur, i);
          childSeen = true;
          TKvTagInfo* body = nullptr;
          i = Scan(i, cur, &body);
          if (body != nullptr) cur = body;
          cur->ContentEnd = i - 1;
        } else {
          state = TagName;
          auto e = std::make_unique<TKvTagInfo>();
          e->Parent = c;
          e->TagStart = i;
          cur = &c->AddChild(std::move(e));
        }
      } else if (ch == '>') {
        if (state == Comment) {
          // Only "-->" ends a comment. The i >= 3 check keeps Matches from looking before the
          // text.
          if (i >= 3 && Matches(i - 2, "-->")) state = saved;
        } else if (state == TagName || state == Attributes) {
          if (OpenQuote(a)) {
            ordinary(ch);
          } else {
            const bool selfClosed = At(i - 1) == '/';
            // A slash after a quoted value or a bare name closes the tag
            // and is no part of the attribute.
            bool slashCloses = false;
            // For `<img src="a"/>`, a is `src="a"/`. Its value `"a"` is quoted with exactly two
            // quotes, so the slash is dropped. For `href=x/` the value x is unquoted and keeps the
            // slash.
            if (selfClosed && a.size() >= 2 && a.back() == '/') {
              const std::string before = a.substr(0, a.size() - 1);
              const auto eq = before.find('=');
              if (eq == std::string::npos) {
                slashCloses = !TrimControl(before).empty();
              } else {
                const std::string value = before.substr(eq + 1);
                slashCloses = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                              value.back() == value.front() &&
                              std::count(value.begin(), value.end(), value.front()) == 2;
              }
            }
            if (slashCloses) {
              a.pop_back();
              finishAttribute(i - 1);
            } else {
              finishAttribute(i);
            }
            // `<br/>` collects the name "br/". Removing the slash leaves "br".
            if (selfClosed && state == TagName && !cur->Name.empty() && cur->Name.back() == '/')
              cur->Name.pop_back();
            // Surrounding each name with '#' stops partial matches, such as "b" inside "#base#".
            const std::string voids = "#meta#base#img#br#link#hr#frame#";
            if (selfClosed || voids.find("#" + LowerCase(cur->Name) + "#") != std::string::npos) {
              cur->TagEnd = i;
              state = Finished;
              finished = true;
            } else {
              state = Content;
              rawText = LowerCase(cur->Name) == "script" || LowerCase(cur->Name) == "style";
              cur->ContentStart = i + 1;
            }
          }
        } else if (state == Content) {
          ordinary(ch);
        }
      } else {
        ordinary(ch);
      }
      if (!finished) ++i;
    }

    // r is clamped to n_+1 when the text ran out before the node ended.
    const std::int32_t r = std::min(i, n_ + 1);
    if (cur != nullptr) {
      // An unfinished node's content runs to the clamp position.
      if (state != Finished) cur->ContentEnd = r;
      cur->TagEnd = r;
      cur = Finish(cur, c, bodyForEnclosing);
      // Text found after the last child becomes a separate trailing text child, unless it is only
      // control characters or blanks.
      if (childSeen && !TrimControl(cur->Text).empty()) Flush(cur, r);
      // Each ancestor's TagEnd is stretched so that it covers this node.
      for (TKvTagInfo* up = cur->Parent; up != nullptr; up = up->Parent)
        if (up->TagEnd < r) up->TagEnd = r;
    }
    return r;
  }

  // Lowers the name, sets the kind, and may promote cur into an implicit body. Returns the node
  // that the rest of Scan should treat as the scanned element.
  TKvTagInfo* Finish(TKvTagInfo* cur, TKvTagInfo* c, TKvTagInfo** bodyForEnclosing) {
    cur->Name = LowerCase(cur->Name);
    cur->Kind = TagKindOfName(cur->Name);
    if (cur->Name == "body") bodySeen_ = true;
    const bool opens = (cur->Kind >= tkH1 && cur->Kind <= tkH5) || cur->Kind == tkP || cur->Kind == tkTable ||
                       cur->Kind == tkImg || cur->Kind == tkA || cur->Name == "center" || cur->Name == "b" ||
                       cur->Name == "i" || cur->Name == "u" || cur->Name == "div";
    const std::string cname = LowerCase(c->Name);
    // Only these content tags, and only directly under html, head or the root, cause the
    // promotion.
    if (!opens || (cname != "html" && cname != "head" && cname != "file")) return cur;
    // cur keeps its place and its existing children, but is renamed body and spans TagStart..n_. A
    // copy carrying the original name, kind, options, text and positions is added as its last
    // child and returned.
    auto e = std::make_unique<TKvTagInfo>();
    e->Name = cur->Name;
    e->Kind = cur->Kind;
    e->Options = cur->Options;
    e->Text = cur->Text;
    e->TagStart = cur->TagStart;
    e->TagEnd = cur->TagEnd;
    e->ContentStart = cur->ContentStart;
    e->ContentEnd = cur->ContentEnd;
    e->Parent = cur;
    TKvTagInfo* copy = &cur->AddChild(std::move(e));
    cur->Name = "body";
    cur->Kind = tkBody;
    cur->Options.clear();
    cur->Text.clear();
    cur->TagEnd = n_;
    cur->ContentStart = cur->TagStart;
    cur->ContentEnd = n_;
    *bodyForEnclosing = cur;
    bodySeen_ = true;
    return copy;
  }

  // Moves pending text into a text child that spans from the parent's ContentStart to at-1, then
  // empties the parent's text.
  static void Flush(TKvTagInfo* cur, std::int32_t at) {
    auto t = std::make_unique<TKvTagInfo>();
    t->Name = "text";
    t->Kind = tkText;
    t->Text = cur->Text;
    t->Parent = cur;
    t->TagStart = t->ContentStart = cur->ContentStart;
    t->TagEnd = t->ContentEnd = at - 1;
    cur->AddChild(std::move(t));
    cur->Text.clear();
  }

  std::string_view s_;
  std::int32_t n_;
  // Set by any body, real or implicit. Parse reads it to decide whether an empty body is needed.
  bool bodySeen_ = false;
};

// A temporary scanner parses once, and only the returned tree is kept.
inline std::unique_ptr<TKvTagInfo> ReferenceParse(std::string_view text) { return ReferenceScanner(text).Parse(); }

// One line per node in document order: depth, name, kind, positions, text
// and options. Equal dumps mean equal trees.
inline std::string DumpTagTree(const TKvTagInfo& root) {
  std::string out;
  // An explicit stack gives preorder. Children are pushed in reverse so that the first child is
  // printed first, and depth sets the indent.
  std::vector<std::pair<const TKvTagInfo*, int>> stack{{&root, 0}};
  while (!stack.empty()) {
    const auto [node, depth] = stack.back();
    stack.pop_back();
    out += std::string(static_cast<std::size_t>(depth), ' ') + node->Name + " k" + std::to_string(node->Kind) +
           " [" + std::to_string(node->TagStart) + "," + std::to_string(node->ContentStart) + "," +
           std::to_string(node->ContentEnd) + "," + std::to_string(node->TagEnd) + "] '" + node->Text + "'";
    for (const auto& o : node->Options)
      out += " {" + o.Name + "=" + o.Value + "@" + std::to_string(o.StartPos) + "-" + std::to_string(o.EndPos) + "}";
    out += "\n";
    for (auto it = node->Children.rbegin(); it != node->Children.rend(); ++it) stack.push_back({it->get(), depth + 1});
  }
  return out;
}

}  // namespace pelmora::html_reference
