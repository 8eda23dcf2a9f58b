/*
 * Builds a keyword's misspelt variants into page.Variants, with the keyword as element 0, and
 * turns them into the HTML that replaces "%mistakes%". The hooks run MakeTypoVariants for each
 * page, over a list the caller holds or over one loaded from the data folder on first use.
 */
#include "generation/TypoVariants.h"

#include <exception>

#include "formats/HtmlEntities.h"
#include "formats/TextHelpers.h"
#include "generation/DoorwayRun.h"
#include "generation/KeywordPage.h"
#include "log/ActivityLog.h"
#include "project/Project.h"
#include "platform/Translation.h"

namespace pelmora {

void MakeTypoVariants(std::vector<std::string>& variants, const TypoList& typos) {
  if (variants.empty()) return;
  const std::string keyword = variants[0];
  // Only lowercase letters a to z are checked, one variant each when doubled: "teller" gives
  // "teler".
  for (char c = 'a'; c <= 'z'; ++c) {
    const std::string pair(2, c);
    if (keyword.find(pair) != std::string::npos) {
      variants.push_back(ReplaceFirstText(keyword, pair, std::string(1, c), false));
    }
  }
  for (const TypoPair& typo : typos.Pairs()) {
    if (typo.from.empty()) continue;
    std::size_t p = PosFrom(typo.from, keyword, 0);
    // Each occurrence in the keyword doubles the list: the upper half repeats every element with
    // that occurrence substituted, or empty where not found. For "teller", "teler" and e→a, the
    // first e gives 4 elements with "taller" at index 2, the second 8 with "tellar" at index 4.
    // The size check precedes doubling, so the list can pass ten until cut below.
    while (p != std::string::npos && variants.size() <= kMaxVariantElements) {
      const std::size_t half = variants.size();
      variants.resize(2 * half);
      for (std::size_t i = 0; i < half; ++i) {
        std::string t = variants[i];
        // Earlier substitutions of another length may have shifted the text
        // a little, hence the search from two characters before.
        std::size_t q = std::string::npos;
        if (i == 0) {
          q = p;
        } else if (p < 1 || t.size() >= p - 1) {
          q = PosFrom(typo.from, t, static_cast<std::ptrdiff_t>(p) - 2);
        }
        variants[half + i] =
            q != std::string::npos ? ReplaceRange(t, q, typo.from.size(), typo.to) : std::string();
      }
      p = PosFrom(typo.from, keyword, static_cast<std::ptrdiff_t>(p) + 1);
    }
  }
  if (variants.size() > kMaxVariantElements) variants.resize(kMaxVariantElements);
}

std::string BuildMistakesText(const std::vector<std::string>& variants, bool htmlMode) {
  const std::string lineBreak = htmlMode ? "<br>" : "<br />";
  std::string text;
  // Starts at 1 to leave out the keyword; an empty element is skipped together with any
  // explanation line due before it.
  for (std::size_t i = 1; i < variants.size(); ++i) {
    if (variants[i].empty()) continue;
    if (i == 2)
      text += EncodeHtmlText(Tr("Diesen Text nicht beachten - automatisch generierte Rechtschreibfehler...")) +
              lineBreak;
    if (i == 4) {
      text += EncodeHtmlText(Tr("Komplizierte oder viele W\xF6rter f\xFChren zu vielen Buchstabendrehern...")) +
              lineBreak;
    }
    text += EncodeHtmlText(variants[i]) + lineBreak;
  }
  return text;
}

std::string BuildMistakesText(const TDoorwayRun& run, const KeywordPage& page) {
  return BuildMistakesText(page.Variants, run.project.settings.Bool(Setting::NoXhtml));
}

std::function<void(TDoorwayRun&, KeywordPage&)> MakeTypoVariantsHook(std::shared_ptr<const TypoList> typos) {
  return [typos = std::move(typos)](TDoorwayRun& run, KeywordPage& page) mutable {
    // The first call loads the list into the captured pointer and later calls of this function
    // object reuse it; a failed load leaves an empty list that is not retried.
    if (!typos) {
      try {
        typos = std::make_shared<const TypoList>(LoadTypoList(run.services.dataFolder, run.services.log));
      } catch (const std::exception& error) {
        // A broken list must not stop the pages: they get doubled-letter variants only.
        run.services.log.LogError(error);
        typos = std::make_shared<const TypoList>();
      }
    }
    MakeTypoVariants(page.Variants, *typos);
  };
}

std::function<void(TDoorwayRun&, KeywordPage&)> MakeTypoVariantsHook(const TypoList& typos) {
  return [&typos](TDoorwayRun&, KeywordPage& page) { MakeTypoVariants(page.Variants, typos); };
}

}  // namespace pelmora
