#pragma once

namespace runehold {

// What a player action did: done, or why it was refused. Each action (a level-up, a cast, a potion,
// a chest) is one function returning this; the menus, the automatic player and the scripts call that
// function and show or count the outcome, none of them repeats the rule.
enum class ActionResult {
    Done,
    NotEnoughGold,
    NotEnoughGems,
    NotEnoughScrolls,
    NotEnoughMana,
    NeedTowerLevel,
    CoolingDown,
    AlreadyFull,
    NothingToUse,
    Refused,  // not possible now: no such level, at the limit, no battle to act in
};

}  // namespace runehold
