#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Managers.h"
#include "platform/Ref.h"
#include "services/LocalizationManagerBase.h"

namespace runehold::menu {

// The texts of a menu's fixed keys, looked up once per language: every opening and refresh shows
// them again. Emptied when the language changes or the localisation manager is another one.
class TextCache {
  public:
    std::string GetText(std::string_view key) {
        LocalizationManagerBase& loc = Localization();
        const int state = loc.languageStateIndex();
        if (owner_.get() != &loc || state_ != state) {
            texts_.clear();
            owner_ = &loc;
            state_ = state;
        }
        for (const auto& [k, text] : texts_)
            if (k == key) return text;
        std::string k(key);
        std::string text = Text(k);
        texts_.emplace_back(std::move(k), text);
        return text;
    }

  private:
    platform::Ref<LocalizationManagerBase> owner_;
    int state_ = 0;
    std::vector<std::pair<std::string, std::string>> texts_;
};

}  // namespace runehold::menu
