#pragma once
#include <string>

#include "ui/UIBase.h"

namespace runehold {

// Asks for a store review until its link has been followed once ("ReviewIsDone").
class UIReviewPopup : public UIWindow {
  public:
    static constexpr const char* kStorePrefix = "market://details?id=";

    static bool isDone();
    // The store page of the app.
    static std::string ReviewLink();
    void GoToReviewLink();

  protected:
    bool OnOpen() override;
};

}  // namespace runehold
