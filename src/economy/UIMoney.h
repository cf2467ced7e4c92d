#pragma once
#include <string_view>

#include "core/BigInt.h"
#include "economy/MoneyType.h"
#include "economy/UIItem.h"

namespace runehold {

// An item carrying an amount of one currency. Using it pays the amount into the wallet, once.
class UIMoney : public UIItem {
  public:
    // A new money item (a copy of the object manager's money template, or a plain one without it),
    // named after the money type. Gems also count as whole items.
    static UIMoney* Create(MoneyType mType, BigInt count);
    // The same from "Gold", "RedGem", "BlueGem" or "GreenGem"; null for any other name.
    static UIMoney* Create(std::string_view mTypeStr, BigInt count);
    static const char* MoneyTypeName(MoneyType mType);

    MoneyType moneyType() const { return moneyType_; }
    void SetMoneyType(MoneyType m) { moneyType_ = m; }
    BigInt value() const { return value_; }
    // For gems the item count follows the amount (truncated).
    void SetValue(BigInt v);

    std::string ItemName() const override;
    void Show(platform::Node* parent) override;
    void Hide() override { SetActive(false); }
    bool Get() override { return Use(); }
    // Pays `value` into the matching balance with the part "Item"; false when already used.
    bool Use() override;
    void Remove() override { Destroy(); }

  private:
    MoneyType moneyType_ = MoneyType::Undefined;
    BigInt value_;
};

}  // namespace runehold
