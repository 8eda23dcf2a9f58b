/*
 * Fills the placeholders of a page text with the values of one keyword page and of the run, and
 * computes the pieces those values need. SubstitutePlaceholders runs a fixed list of steps on one
 * working string. A PercentFollowers bitset over that string lets each step skip its search when
 * no '%' is followed by the placeholder's second character. Link placeholders go through
 * ReplaceEachOccurrence, so every occurrence gets a fresh link; internal links come from
 * PickInternalLink, which counts the uses of each entry in the run's PageTable.
 */
#include "generation/Placeholders.h"

#include <bitset>

#include "formats/Cp1252.h"
#include "formats/HtmlEntities.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "project/Project.h"

namespace pelmora {

std::string ReplaceEachOccurrence(std::string_view text, std::string_view placeholder,
                                  const std::function<std::string()>& next) {
  if (placeholder.empty() || !ContainsText(text, placeholder)) return std::string(text);
  // Bounds the case-blind hits: with "%link_intern% and %LINK_INTERN%", lastExact is 0, so only
  // the first is replaced. With no exact-case occurrence, rfind gives npos and every hit passes.
  const std::size_t lastExact = text.rfind(placeholder);
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  // Each search starts after the previous hit in the original text, so text returned by next() is
  // never searched.
  for (std::size_t hit = FindTextNoCase(text, placeholder, 0); hit != std::string_view::npos && hit <= lastExact;
       hit = FindTextNoCase(text, placeholder, from)) {
    result.append(text.substr(from, hit - from));
    result += next();
    from = hit + placeholder.size();
  }
  result.append(text.substr(from));
  return result;
}

namespace {

// The characters that follow a '%' somewhere in the text: a placeholder whose
// second character is not among them cannot occur, and its (many) searches
// are skipped. Recomputed after every replacement, which may bring new ones.
class PercentFollowers {
 public:
  explicit PercentFollowers(std::string_view text) { Refresh(text); }
  void Refresh(std::string_view text) {
    seen_.reset();
    for (std::size_t at = text.find('%'); at != std::string_view::npos && at + 1 < text.size();
         at = text.find('%', at + 1)) {
      // A '%' at the very end has no follower and ends the loop.
      seen_.set(static_cast<unsigned char>(text[at + 1]));
    }
  }
  bool MayHold(std::string_view placeholder) const {
    // A placeholder shorter than two characters cannot be ruled out, so it is always searched.
    return placeholder.size() < 2 || seen_.test(static_cast<unsigned char>(placeholder[1]));
  }

 private:
  std::bitset<256> seen_;
};

}  // namespace

std::string SubstitutePlaceholders(TDoorwayRun& run, const KeywordPage& page, std::string_view text) {
  std::string s(text);
  if (s.find('%') == std::string::npos) return s;
  PercentFollowers followers(s);
  // In this order, each step on the result of the one before.
  const auto replace = [&](std::string_view placeholder, std::string_view value) {
    // The bitset is rebuilt only when something was replaced, since otherwise s is unchanged.
    if (followers.MayHold(placeholder) && ReplaceAllText(s, placeholder, value) > 0) followers.Refresh(s);
  };
  const auto replaceEach = [&](std::string_view placeholder, const std::function<std::string()>& next) {
    if (!followers.MayHold(placeholder) || !ContainsText(s, placeholder)) return;
    s = ReplaceEachOccurrence(s, placeholder, next);
    followers.Refresh(s);
  };
  const std::string& projectUrl = run.ProjectUrl();
  replace("%1", page.KeywordHtml);
  replace("%2", run.ProjectNameHtml);
  replace("%3", projectUrl);
  replace("%title%", page.KeywordHtml);
  replace("%keyword%", page.KeywordHtml);
  replace("%keywords%", page.KeywordHtml);
  replace("%project_name%", run.ProjectNameHtml);
  replace("%project_url%", projectUrl);
  replace("%doorway_url%", page.DoorwayUrl);
  replace("%filename%", page.FileName);
  replace("%filename_noext%", page.FileNameNoExt);
  replace("%template_url%", page.TemplateUrl);
  replace("%fwd_url%", page.TemplateUrl);
  replace("%template_title%", page.TemplateTitle.empty() ? page.TemplateUrl : page.TemplateTitle);
  if (!page.TemplateDescription.empty()) {
    replace("%template_description%", page.TemplateDescription);
    // "%d" comes after "%doorway_url%" and "%template_description%", so those are already gone and
    // cannot be cut apart by it. It stays in the text when the template has no description.
    replace("%d", page.TemplateDescription);
  }
  replaceEach("%link_extern%", [&run] { return run.hooks.NextExternalLink(run); });
  replaceEach("%link_intern%", [&run] { return PickInternalLink(run); });
  // The mistakes text is built only when the placeholder is present, and that one text replaces
  // all occurrences. No refresh follows because this is the last step.
  if (followers.MayHold("%mistakes%") && ContainsText(s, "%mistakes%")) {
    ReplaceAllText(s, "%mistakes%", run.hooks.BuildMistakesText(run, page));
  }
  return s;
}

std::string ComputeDescription(TDoorwayRun& run, const KeywordPage& page, bool templateHasDescription) {
  const Setting setting = templateHasDescription ? Setting::MetaDescription : Setting::MetaDescriptionAlt;
  const std::string& text = run.project.settings.Text(setting);
  // "#" switches the element off; encoding would hide it as "&#35;".
  if (text == "#") return text;
  return SubstitutePlaceholders(run, page, EncodeHtmlText(text));
}

std::string AbsoluteBaseUrl(const TDoorwayRun& run, const KeywordPage& page, std::string_view href) {
  const std::string head = LowerCase(href.substr(0, 8));
  if (head.starts_with("http://") || head == "https://") return std::string(href);
  std::string base = run.ProjectUrl() + page.TemplateRelUrl;
  // Cuts back to the folder: a project address ending in "/" plus "sub/page.html" gives
  // ".../sub/". With no slash at all the base is empty and href is returned alone.
  if (!base.ends_with('/')) {
    const std::size_t slash = base.rfind('/');
    base.resize(slash == std::string::npos ? 0 : slash + 1);
  }
  return base + std::string(href);
}

std::string PickInternalLink(TDoorwayRun& run) {
  auto& table = run.PageTable;
  if (table.empty()) return {};
  std::size_t taken = static_cast<std::size_t>(run.random.Draw(static_cast<int>(table.size())));
  const auto linkable = [&run](const TDoorwaySeite& page) {
    // A negative UseCount marks an entry without a page; a page is linkable while its uses stay
    // below the run's limit.
    return page.UseCount >= 0 && page.UseCount < run.InternalLinkLimit;
  };
  if (!linkable(table[taken])) {
    std::ptrdiff_t first = run.FirstLinkablePage();
    // No page is linkable, so the limit rises by one. Example: with limit 2 and every page used
    // twice, the drawn page with 2 uses is below 3 afterwards and is kept.
    if (first < 0) {
      ++run.InternalLinkLimit;
      run.InternalLinkLimitRaised();
      // A drawn entry without a page is replaced by a page that exists.
      if (table[taken].UseCount < 0) first = run.FirstLinkablePage();
      if (table[taken].UseCount < 0 && first < 0) return {};
    }
    if (first >= 0) taken = static_cast<std::size_t>(first);
  }
  TDoorwaySeite& page = table[taken];
  // Counting the use on the chosen entry makes later calls prefer less used pages.
  ++page.UseCount;
  return "<a href=\"" + page.Url + "\" title=\"Go to " + page.Title + "\">" + page.Title + "</a>";
}

}  // namespace pelmora
