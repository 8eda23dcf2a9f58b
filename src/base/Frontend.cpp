#include "base/Frontend.h"

namespace pelmora {

ButtonResult SafeAnswerOf(const MessageRequest& request) {
  if (request.safeAnswer) return *request.safeAnswer;
  switch (request.buttons) {
    case MessageButtons::Ok: return ButtonResult::Ok;
    case MessageButtons::YesNo: return ButtonResult::No;
    case MessageButtons::YesNoCancel:
    case MessageButtons::OkCancel: return ButtonResult::Cancel;
    case MessageButtons::Custom:
      // The questions put their "Abbrechen" last.
      return request.customCaptions.empty() ? ButtonResult::Cancel
                                            : CustomButton(static_cast<int>(request.customCaptions.size()) - 1);
  }
  return ButtonResult::Cancel;
}

}  // namespace pelmora
