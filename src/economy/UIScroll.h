#pragma once
#include "economy/UIItem.h"
#include "platform/Ref.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace runehold {

class UISkill;

// Scrolls of one magic. Taking them adds them to the magic's scrolls (a first scroll teaches it).
class UIScroll : public UIItem {
  public:
    // ---- displays (template; any may be missing)
    platform::Ref<platform::Image> scrollImg;
    platform::Ref<platform::Text> countText;
    platform::Ref<platform::Node> newIcon;

    // A scroll item for `m` with `scrollCount` scrolls: the object manager's scroll template, or a
    // plain one without it. Null without a magic.
    static UIScroll* Create(UISkill* m, int scrollCount);

    UISkill* magic() const { return magic_.get(); }
    // Also shows the magic's icon.
    void SetMagic(UISkill* m);

    std::string ItemName() const override;
    void Show(platform::Node* parent) override;
    void Hide() override { SetActive(false); }
    bool Get() override { return Use(); }
    // Once only.
    bool Use() override;
    void Remove() override { Destroy(); }

  private:
    platform::Ref<UISkill> magic_;
};

}  // namespace runehold
