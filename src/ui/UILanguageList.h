#pragma once
#include <string>
#include <vector>

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/widgets/ScrollView.h"
#include "ui/UILanguageItem.h"

namespace runehold {

// The language window of the settings menu: one row per supported language, in the package's order.
class UILanguageList : public platform::Node {
  public:
    // Rows below this position show the list from its top, later ones from its bottom.
    static constexpr int kRowsAtTop = 4;

    platform::Ref<platform::ScrollView> scrollView;
    platform::Ref<platform::Node> grid;  // holds the rows (the window itself when not set)
    std::string prefItem = "LanguageItem";  // template of a row
    std::vector<platform::Ref<UILanguageItem>> langItemList;

    bool isOpened = false;
    // Position of the selected language at the last open (-1: not in the list).
    int selectedIndex = -1;
    // Where the last open scrolled: 1 the top, 0 the bottom.
    float scrolledTo = 1;

    void Open();
    void Close();
    // Rebuilds the rows.
    virtual bool OnOpen();
    virtual void OnClose();
    // Makes every row's button usable except the selected language's.
    void RefreshItems();
};

}  // namespace runehold
