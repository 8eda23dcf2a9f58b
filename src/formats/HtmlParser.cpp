#include "formats/HtmlParser.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "formats/Cp1252.h"
#include "formats/HtmlParserOpenChain.h"

namespace pelmora {

TKvTagKind TagKindOfName(std::string_view lowerName) {
  // Called for every element of every page: decide by length and letters
  // rather than comparing against each known name.
  const auto is = [&](std::string_view name) { return lowerName == name; };
  switch (lowerName.size()) {
    case 1:
      switch (lowerName[0]) {
        case 'p': return tkP;
        case 'a': return tkA;
        default: return tkOther;
      }
    case 2:
      if (lowerName[0] == 'h' && lowerName[1] >= '1' && lowerName[1] <= '5')
        return static_cast<TKvTagKind>(tkH1 + (lowerName[1] - '1'));
      if (is("br")) return tkBr;
      if (is("th")) return tkTh;
      if (is("tr")) return tkTr;
      if (is("td")) return tkTd;
      return tkOther;
    case 3:
      return is("img") ? tkImg : tkOther;
    case 4:
      if (is("text")) return tkText;
      if (is("html")) return tkHtml;
      if (is("head")) return tkHead;
      if (is("meta")) return tkMeta;
      if (is("body")) return tkBody;
      return tkOther;
    case 5:
      if (is("title")) return tkTitle;
      if (is("table")) return tkTable;
      return tkOther;
    default:
      return tkOther;
  }
}

TKvTagInfo::~TKvTagInfo() {
  // Deep pages must not exhaust the call stack: detach the descendants into a
  // work list so that every node is destroyed with its children already gone.
  std::vector<std::unique_ptr<TKvTagInfo>> pending = std::move(Children);
  while (!pending.empty()) {
    std::unique_ptr<TKvTagInfo> node = std::move(pending.back());
    pending.pop_back();
    if (!node) continue;  // a place already emptied
    for (auto& child : node->Children) pending.push_back(std::move(child));
    node->Children.clear();
  }
}

TKvTagInfo& TKvTagInfo::AddChild(std::unique_ptr<TKvTagInfo> child) {
  Children.push_back(std::move(child));
  return *Children.back();
}

void FreeTagTree(std::unique_ptr<TKvTagInfo> tree) { tree.reset(); }

void TagNodePool::Recycle(std::unique_ptr<TKvTagInfo> tree) {
  // Without recursion, like the destructor: trees may nest without limit.
  std::vector<std::unique_ptr<TKvTagInfo>> pending;
  if (tree) pending.push_back(std::move(tree));
  while (!pending.empty()) {
    std::unique_ptr<TKvTagInfo> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->Children) pending.push_back(std::move(child));
    // The moved-from places go before the node is freed or kept.
    node->Children.clear();
    if (nodes_.size() >= kMostNodesKept) continue;  // freed here
    // Cleared, not shrunk: the buffers are what the next parse reuses.
    node->Name.clear();
    node->Kind = tkOther;
    node->Options.clear();
    node->Text.clear();
    node->Parent = nullptr;
    node->TagStart = node->TagEnd = node->ContentStart = node->ContentEnd = 0;
    nodes_.push_back(std::move(node));
  }
}

std::unique_ptr<TKvTagInfo> TagNodePool::Take() {
  if (nodes_.empty()) return std::make_unique<TKvTagInfo>();
  std::unique_ptr<TKvTagInfo> node = std::move(nodes_.back());
  nodes_.pop_back();
  return node;
}

namespace {

using html_detail::OpenChain;

enum class ScanState : std::uint8_t { Outside, TagName, Attributes, Content, Finished, Comment };

// One scan: the stretch that fills one container. A scan that meets a child
// element in its content starts a nested scan for it; the nested scans live
// on an explicit stack so that nesting depth costs heap, not call stack.
struct ScanFrame {
  TKvTagInfo* container = nullptr;
  TKvTagInfo* cur = nullptr;
  ScanState state = ScanState::Outside;
  ScanState stateBeforeComment = ScanState::Outside;
  bool childSeen = false;
  bool finished = false;
  std::size_t chainBase = 0;  // the open chain's entries from here on belong to this scan
  bool rawText = false;  // in the content of a script or style element
};

bool IsWhitespace(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' '; }

bool HasNonBlank(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) > 32; });
}

bool SameLowerName(const std::string& name, const std::string& lowerName) {
  if (name.size() != lowerName.size()) return false;
  for (std::size_t k = 0; k < name.size(); ++k)
    if (LowerChar(name[k]) != lowerName[k]) return false;
  return true;
}

bool IsVoidElementName(std::string_view lowerName) {
  // Whether "#name#" occurs in "#meta#base#img#br#link#hr#frame#": a single
  // name, or a run of neighbouring names joined by '#'.
  static constexpr std::string_view kVoid = "#meta#base#img#br#link#hr#frame#";
  if (lowerName.empty() || lowerName.size() + 2 > kVoid.size()) return false;
  if (lowerName.find('#') == std::string_view::npos) {
    // The common case: one name.
    static constexpr std::string_view kNames[] = {"meta", "base", "img", "br", "link", "hr", "frame"};
    return std::find(std::begin(kNames), std::end(kNames), lowerName) != std::end(kNames);
  }
  for (std::size_t at = kVoid.find(lowerName); at != std::string_view::npos; at = kVoid.find(lowerName, at + 1))
    if (at > 0 && kVoid[at - 1] == '#' && at + lowerName.size() < kVoid.size() && kVoid[at + lowerName.size()] == '#')
      return true;
  return false;
}

// Whether a name as written (any letter case) names a void element.
bool IsVoidName(const std::string& name) {
  char lower[32];
  if (name.size() > sizeof lower) return false;  // longer than the whole list
  for (std::size_t k = 0; k < name.size(); ++k) lower[k] = LowerChar(name[k]);
  return IsVoidElementName(std::string_view(lower, name.size()));
}

// Script and style hold text, not markup: a "</body>" or "<p>" inside a
// JavaScript string is part of the script.
bool IsRawTextName(const std::string& name) {
  if (name.size() != 5 && name.size() != 6) return false;
  const std::string lower = LowerCase(name);
  return lower == "script" || lower == "style";
}

bool OpensImplicitBody(const TKvTagInfo& node) {
  switch (node.Kind) {
    case tkH1: case tkH2: case tkH3: case tkH4: case tkH5:
    case tkP: case tkTable: case tkImg: case tkA:
      return true;
    default: {
      const std::string_view name = node.Name;
      if (name.size() == 1) return name[0] == 'b' || name[0] == 'i' || name[0] == 'u';
      return name == "div" || name == "center";
    }
  }
}

bool TakesImplicitBody(const TKvTagInfo& container) {
  // The container may still be open, so its name is not lower-cased yet.
  const std::string& name = container.Name;
  if (name.size() != 4) return false;
  char lower[4];
  for (std::size_t k = 0; k < 4; ++k) lower[k] = LowerChar(name[k]);
  const std::string_view lowerName(lower, 4);
  return lowerName == "html" || lowerName == "head" || lowerName == "file";
}

class Scanner {
 public:
  Scanner(std::string_view text, TagNodePool* pool)
      : s_(text), n_(static_cast<std::int32_t>(text.size())), pool_(pool) {}

  std::unique_ptr<TKvTagInfo> Run() {
    auto doc = NewNode();
    doc->Name = "file";
    doc->TagStart = 1;
    doc->TagEnd = n_;
    doc->ContentStart = 1;
    doc->ContentEnd = n_;
    chain_.Push(doc.get());
    topContainer_ = doc.get();

    std::int32_t pos = 1;
    for (;;) {
      const std::int32_t r = ScanTopLevel(pos);
      // A stretch that makes no progress, or the end of the text, ends the
      // page. A stretch that created no node (only comments, stray '>' or
      // end tags without an open element) runs to the end of the text and
      // leaves the tree as it was.
      if (r == pos || r >= n_) break;
      pos = r;
    }
    chain_.PopAll();

    if (!bodySeen_) {
      auto body = NewNode();
      body->Name = "body";
      body->Kind = tkBody;
      body->Parent = doc.get();
      body->TagStart = body->TagEnd = body->ContentStart = body->ContentEnd = n_ + 1;
      doc->AddChild(std::move(body));
    }
    return doc;
  }

 private:
  std::unique_ptr<TKvTagInfo> NewNode() { return pool_ != nullptr ? pool_->Take() : std::make_unique<TKvTagInfo>(); }

  char At(std::int32_t pos) const { return s_[static_cast<std::size_t>(pos - 1)]; }
  bool Matches(std::int32_t pos, std::string_view what) const {
    if (pos < 1 || static_cast<std::size_t>(pos - 1) + what.size() > s_.size()) return false;
    for (std::size_t k = 0; k < what.size(); ++k)
      if (s_[static_cast<std::size_t>(pos - 1) + k] != what[k]) return false;
    return true;
  }

  std::int32_t ScanTopLevel(std::int32_t start) {
    frames_.push_back(ScanFrame{topContainer_, nullptr, ScanState::Outside, ScanState::Outside, false, false,
                                chain_.Size()});
    ClearAttribute();
    i_ = start;
    for (;;) {
      if (!frames_.back().finished && i_ <= n_) {
        Step();
        continue;
      }
      // An element still open at the end of the text ends just past it,
      // however deeply it is nested.
      const std::int32_t r = std::min(i_, n_ + 1);
      EndScan(r);
      while (chain_.Size() > frames_.back().chainBase) chain_.Pop();
      frames_.pop_back();
      if (frames_.empty()) return r;
      // Back in the enclosing scan, which met the child's '<' in its content.
      chain_.SetTopContentEnd(r - 1);
      i_ = r + 1;
    }
  }

  void Step() {
    ScanFrame& f = frames_.back();
    if (TakeRun(f)) return;
    const char c = At(i_);
    if (IsWhitespace(c)) {
      if (f.state == ScanState::TagName) {
        f.state = ScanState::Attributes;
        ClearAttribute();
      } else if (f.state == ScanState::Attributes) {
        if (InOpenQuote())
          AppendAttribute(c);
        else
          FinishAttribute(f);
      } else {
        Ordinary(f, c);
      }
    } else if (c == '<') {
      if (f.rawText && f.state == ScanState::Content) {
        if (Matches(i_, "</") && SameLowerName(f.cur->Name, EndTagName()))
          EndTag(f);
        else
          Ordinary(f, c);
      } else if (f.state == ScanState::Comment) {
        // ignored
      } else if (Matches(i_, "<!--")) {
        f.stateBeforeComment = f.state;
        f.state = ScanState::Comment;
      } else if (Matches(i_, "</")) {
        EndTag(f);
      } else if (f.state == ScanState::Content) {
        if (!f.cur->Text.empty()) FlushText(*f.cur, i_);
        f.childSeen = true;
        frames_.push_back(ScanFrame{f.cur, nullptr, ScanState::Outside, ScanState::Outside, false, false,
                                    chain_.Size()});
        ClearAttribute();
        return;  // the nested scan starts on this '<'
      } else {
        f.state = ScanState::TagName;
        NewElement(f);
      }
    } else if (c == '>') {
      switch (f.state) {
        case ScanState::Comment:
          if (i_ >= 3 && Matches(i_ - 2, "-->")) f.state = f.stateBeforeComment;
          break;
        case ScanState::TagName:
        case ScanState::Attributes:
          if (InOpenQuote())
            Ordinary(f, c);
          else
            CloseStartTag(f);
          break;
        case ScanState::Content:
          Ordinary(f, c);
          break;
        default:
          break;  // a stray '>' outside any tag is dropped
      }
    } else {
      Ordinary(f, c);
    }
    if (!f.finished) ++i_;
  }

  // Takes a run of characters that the state treats alike in one go: the
  // same effect as stepping through them one by one, without the per-character
  // bookkeeping. Returns false when the current character needs a full step.
  bool TakeRun(ScanFrame& f) {
    const char* const begin = s_.data() + (i_ - 1);
    const char* const end = s_.data() + n_;
    const char* stop = begin;
    switch (f.state) {
      case ScanState::Content: {
        stop = static_cast<const char*>(std::memchr(begin, '<', static_cast<std::size_t>(end - begin)));
        if (stop == nullptr) stop = end;
        if (stop == begin) return false;
        f.cur->Text.append(begin, stop);
        if (f.cur->ContentStart == 0) f.cur->ContentStart = i_;
        i_ += static_cast<std::int32_t>(stop - begin);
        chain_.SetTopContentEnd(i_ - 1);
        return true;
      }
      case ScanState::Comment: {
        // Nothing inside a comment matters but the '>' that may end it.
        stop = static_cast<const char*>(std::memchr(begin, '>', static_cast<std::size_t>(end - begin)));
        if (stop == nullptr) stop = end;
        if (stop == begin) return false;
        i_ += static_cast<std::int32_t>(stop - begin);
        return true;
      }
      case ScanState::Outside:
        while (stop != end && *stop != '<' && *stop != '>') ++stop;
        if (stop == begin) return false;
        Ordinary(f, *begin);  // opens the text node
        f.cur->Text.append(begin + 1, stop);
        break;
      case ScanState::TagName:
        while (stop != end && *stop != '<' && *stop != '>' && !IsWhitespace(*stop)) ++stop;
        if (stop == begin) return false;
        f.cur->Name.append(begin, stop);
        break;
      case ScanState::Attributes:
        while (stop != end && *stop != '<' && *stop != '>' && !IsWhitespace(*stop)) ++stop;
        if (stop == begin) return false;
        attr_.append(begin, stop);
        for (const char* p = begin; p != stop; ++p) {
          attrDoubleQuotes_ += *p == '"';
          attrApostrophes_ += *p == '\'';
        }
        break;
      default:
        return false;
    }
    i_ += static_cast<std::int32_t>(stop - begin);
    return true;
  }

  void Ordinary(ScanFrame& f, char c) {
    switch (f.state) {
      case ScanState::Outside:
        if (f.cur == nullptr) {
          auto text = NewNode();
          text->Name = "text";
          text->Kind = tkText;
          text->Parent = f.container;
          f.cur = &f.container->AddChild(std::move(text));
          chain_.Push(f.cur);
        }
        f.cur->Text += c;
        break;
      case ScanState::TagName:
        f.cur->Name += c;
        break;
      case ScanState::Attributes:
        AppendAttribute(c);
        break;
      case ScanState::Content:
        f.cur->Text += c;
        chain_.SetTopContentEnd(i_);
        if (f.cur->ContentStart == 0) f.cur->ContentStart = i_;
        break;
      default:
        break;  // inside a comment
    }
  }

  void NewElement(ScanFrame& f) {
    // A '<' inside an unfinished tag abandons that tag where it stands.
    if (f.cur != nullptr) chain_.Pop();
    auto element = NewNode();
    element->Parent = f.container;
    element->TagStart = i_;
    f.cur = &f.container->AddChild(std::move(element));
    chain_.Push(f.cur);
  }

  void CloseStartTag(ScanFrame& f) {
    const bool selfClosed = At(i_ - 1) == '/';
    if (selfClosed && SlashClosesLastAttribute()) {
      // In <img alt="x"/> the slash closes the tag; the value ends at its quote.
      attr_.pop_back();
      FinishAttribute(f, i_ - 1);
    } else {
      FinishAttribute(f);
    }
    TKvTagInfo& cur = *f.cur;
    // In "<p/>" the slash closes the tag; it is not part of the name.
    if (selfClosed && f.state == ScanState::TagName && !cur.Name.empty() && cur.Name.back() == '/')
      cur.Name.pop_back();
    if (selfClosed || IsVoidName(cur.Name)) {
      chain_.SetTopTagEnd(i_);
      f.state = ScanState::Finished;
      f.finished = true;
    } else {
      f.state = ScanState::Content;
      f.rawText = IsRawTextName(cur.Name);
      cur.ContentStart = i_ + 1;
    }
  }

  // Whether the '/' just before the closing '>' ends the attribute text
  // rather than belonging to it: after a quoted value (alt="x"/>) or a bare
  // name (<input disabled/>). An unquoted value keeps it, as browsers read
  // <a href=/dir/> .
  bool SlashClosesLastAttribute() const {
    if (attr_.size() < 2 || attr_.back() != '/') return false;
    const std::string_view before = std::string_view(attr_).substr(0, attr_.size() - 1);
    const std::size_t eq = before.find('=');
    if (eq == std::string_view::npos) return HasNonBlank(std::string(before));
    const char last = before.back();
    if (last != '"' && last != '\'') return false;
    const std::string_view value = before.substr(eq + 1);
    const auto quotes = std::count(value.begin(), value.end(), last);
    return value.size() >= 2 && value.front() == last && quotes == 2;
  }

  // The name of the end tag whose "</" stands at the current position, read
  // from at most 10 characters; a longer one is not recognised (empty).
  std::string EndTagName() const {
    std::string name;
    const std::int32_t from = i_ + 2;
    const std::int32_t to = std::min(n_, i_ + 11);
    std::int32_t close = 0;
    for (std::int32_t k = from; k <= to; ++k)
      if (At(k) == '>') {
        close = k;
        break;
      }
    if (close != 0) {
      for (std::int32_t k = from; k < close && At(k) != ' '; ++k) name += LowerChar(At(k));
    }
    return name;
  }

  void EndTag(ScanFrame& f) {
    const std::string name = EndTagName();
    const std::int32_t skip = static_cast<std::int32_t>(name.size()) + 2;

    if (f.cur != nullptr) {
      const std::size_t top = chain_.Size() - 1;
      if (SameLowerName(f.cur->Name, name)) {
        chain_.SetContentEndFrom(top, i_ - 1);
        f.state = ScanState::Finished;
        f.finished = true;
        i_ += skip;  // the '>' of the end tag
        return;
      }
      const std::ptrdiff_t level = chain_.DeepestBelowTopNamed(name);
      chain_.SetContentEndFrom(level >= 0 ? static_cast<std::size_t>(level) : 0, i_ - 1);
      if (level >= 0) {
        // Ends an enclosing element: stop before the end tag so that the
        // scan owning that element reads it again.
        f.state = ScanState::Finished;
        f.finished = true;
        i_ -= 1;
        return;
      }
    }
    i_ += skip;  // an end tag without an open element is skipped
  }

  void EndScan(std::int32_t r) {
    ScanFrame& f = frames_.back();
    if (f.cur == nullptr) return;
    if (f.state != ScanState::Finished) chain_.SetTopContentEnd(r);
    chain_.SetTopTagEnd(r);
    FinishNode(f);
    TKvTagInfo& cur = *f.cur;
    if (f.childSeen && HasNonBlank(cur.Text)) FlushText(cur, r);
    chain_.RaiseTagEndBelowTop(r);
  }

  void FinishNode(ScanFrame& f) {
    TKvTagInfo& cur = *f.cur;
    for (char& c : cur.Name) c = LowerChar(c);
    cur.Kind = TagKindOfName(cur.Name);
    if (cur.Kind == tkBody) bodySeen_ = true;
    if (!OpensImplicitBody(cur) || !TakesImplicitBody(*f.container)) return;

    // Content that belongs in a body stands directly in html, head or the
    // page: this element's node becomes the body and keeps a copy of the
    // element as its last child; everything after it goes into the body.
    chain_.SettleTop();
    auto copy = NewNode();
    copy->Name = cur.Name;
    copy->Kind = cur.Kind;
    copy->Options = std::move(cur.Options);
    copy->Text = std::move(cur.Text);
    copy->TagStart = cur.TagStart;
    copy->TagEnd = cur.TagEnd;
    copy->ContentStart = cur.ContentStart;
    copy->ContentEnd = cur.ContentEnd;
    copy->Parent = &cur;
    TKvTagInfo* element = &cur.AddChild(std::move(copy));

    cur.Name = "body";
    cur.Kind = tkBody;
    cur.Options.clear();
    cur.Text.clear();
    chain_.SetTopTagEnd(n_);
    cur.ContentStart = cur.TagStart;
    chain_.SetTopContentEnd(n_);
    if (frames_.size() >= 2)
      frames_[frames_.size() - 2].cur = &cur;
    else
      topContainer_ = &cur;
    ++f.chainBase;  // the body stays open after this scan
    chain_.Push(element);
    f.cur = element;
    bodySeen_ = true;
  }

  void FlushText(TKvTagInfo& cur, std::int32_t at) {
    auto text = NewNode();
    text->Name = "text";
    text->Kind = tkText;
    text->Text = std::move(cur.Text);
    text->Parent = &cur;
    text->TagStart = text->ContentStart = cur.ContentStart;
    text->TagEnd = text->ContentEnd = at - 1;
    cur.AddChild(std::move(text));
    cur.Text.clear();
  }

  // The attribute being read. Only the innermost scan reads attributes (an
  // enclosing scan is in its content), so one buffer serves all.
  void ClearAttribute() {
    attr_.clear();
    attrDoubleQuotes_ = attrApostrophes_ = 0;
  }
  void AppendAttribute(char c) {
    attr_ += c;
    if (c == '"') ++attrDoubleQuotes_;
    if (c == '\'') ++attrApostrophes_;
  }
  bool InOpenQuote() const {
    return attrDoubleQuotes_ == 1 || (attrDoubleQuotes_ == 0 && attrApostrophes_ == 1);
  }

  // Ends the attribute text before position `at` (normally the separator or
  // '>' at the current position).
  void FinishAttribute(ScanFrame& f) { FinishAttribute(f, i_); }
  void FinishAttribute(ScanFrame& f, std::int32_t at) {
    const auto written = static_cast<std::int32_t>(attr_.size());
    std::size_t first = 0, last = attr_.size();
    while (first < last && static_cast<unsigned char>(attr_[first]) <= 32) ++first;
    while (last > first && static_cast<unsigned char>(attr_[last - 1]) <= 32) --last;
    if (first < last) {
      const std::string_view a = std::string_view(attr_).substr(first, last - first);
      const std::size_t eq = a.find('=');
      TKvTagOption option;
      if (eq == std::string_view::npos) {
        option.Name = LowerCase(a);
        option.Value = std::string(a);
      } else {
        option.Name = LowerCase(a.substr(0, eq));
        option.Value = std::string(a.substr(eq + 1));
      }
      option.StartPos = at - written - 1;
      option.EndPos = at - 1;
      f.cur->Options.push_back(std::move(option));
    }
    ClearAttribute();
  }

  std::string_view s_;
  std::int32_t n_;
  TagNodePool* pool_;
  std::int32_t i_ = 1;
  std::vector<ScanFrame> frames_;
  OpenChain chain_;
  TKvTagInfo* topContainer_ = nullptr;
  bool bodySeen_ = false;
  std::string attr_;
  int attrDoubleQuotes_ = 0;
  int attrApostrophes_ = 0;
};

}  // namespace

namespace {

std::unique_ptr<TKvTagInfo> Parse(std::string_view text, TagNodePool* pool) {
  // Positions are 32-bit and may point one past the end.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 2))
    throw std::length_error("HTML text too long for 32-bit positions");
  return Scanner(text, pool).Run();
}

}  // namespace

std::unique_ptr<TKvTagInfo> ParseHtml(std::string_view text) { return Parse(text, nullptr); }

std::unique_ptr<TKvTagInfo> ParseHtml(std::string_view text, TagNodePool& pool) { return Parse(text, &pool); }

}  // namespace pelmora
