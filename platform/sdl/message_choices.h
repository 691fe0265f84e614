// The buttons of a message box: their captions (Japanese when the interface
// font has the glyphs) and the answer each gives, first answer first.
#pragma once

#include <vector>

#include "platform/platform.h"

namespace vrd::platform {

struct MessageChoice {
  const char* label;
  MessageResult result;
};

inline std::vector<MessageChoice> MessageChoices(MessageButtons buttons, bool japanese) {
  switch (buttons) {
    case MessageButtons::Ok:
      return {{"OK", MessageResult::Ok}};
    case MessageButtons::OkCancel:
      return {{"OK", MessageResult::Ok},
              {japanese ? "キャンセル" : "Cancel", MessageResult::Cancel}};
    case MessageButtons::YesNo:
      return {{japanese ? "はい" : "Yes", MessageResult::Yes},
              {japanese ? "いいえ" : "No", MessageResult::No}};
  }
  return {{"OK", MessageResult::Ok}};
}

}  // namespace vrd::platform
