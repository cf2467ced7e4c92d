#pragma once
// Play scripts for runehold-sim: plain text, one command a line, read whole before anything runs.
//
// Grammar
// -------
//   A line is blank, a comment (from "#" to the end of the line, outside quotes), or one command.
//   Words are separated by spaces or tabs; a word in double quotes may hold spaces, "#", \" and \\.
//
//   DURATION   a number with an optional unit: s (default), m, h or d.  30  1.5s  59m  2h  1d
//   NUMBER     a decimal number: 12  -3  0.25  1e6
//   VALUE      what the game shows; numbers unless said otherwise:
//                gold  red-gem  blue-gem  green-gem
//                day (alias stage)  best-day  rebirths
//                wizard-level  wizard-damage (as its details show it: attack damage with AttackUp)
//                tower-level  tower-health  tower-max-health  tower-mana
//                potions (mana potions owned)  monsters (enemies on the map)
//                falls  clears  taps  (counted by the script since it started: tower falls, days
//                                      cleared, taps made by tap/click/autoplay)
//                idle-gold  (gold the last "away" brought back; 0 when none)
//                time (game seconds since the app started)  speed (the game speed)
//                stat NAME[:PART]   a play statistic, all parts added up unless PART is given
//                text PATH          the text of the widget at PATH, or of the first text inside
//                                   it (a button's label); a text value
//                shown PATH         1 when the node at PATH is shown, else 0
//                exists PATH        1 when there is a node at PATH, else 0
//                $NAME              a value kept earlier with "keep"
//   PATH       a node path by names, "UIManager/BattleMap/StageName" (the scene's top node may be
//              left out; quote a path with spaces)
//   CONDITION  VALUE OP OPERAND [within TOLERANCE[%]]
//                OP is == != < <= > >= ; for text values only ==, != and contains
//                OPERAND is a NUMBER, a "quoted text" (text values), or $NAME, which may be
//                followed by + NUMBER or - NUMBER when it holds a number ($d + 1)
//                "within" (only with == and !=) accepts a difference up to TOLERANCE, or up to
//                TOLERANCE percent of the operand
//
//   Commands
//     wait DURATION                 plays on for that much game time
//     wait until CONDITION [max DURATION]
//                                   plays on until the condition holds; fails when it still does
//                                   not after max game time (default 10m)
//     tap [N] [every DURATION]      N taps on the map (default 1) routed like a finger's, all in
//                                   the next frame (at most 1000), or one every DURATION of game time
//     press PATH                    presses the widget at PATH at once (a button's click); fails when
//                                   it is not there, hidden or not interactable
//     click PATH                    a tap at the centre of the widget at PATH, routed like a finger's:
//                                   whatever is on top there takes it
//     speed NUMBER                  sets the game speed, from 0.1 to 3 (the speed control has 1, 2, 3)
//     away DURATION                 the app goes to the background (which saves), the wall clock moves
//                                   on by DURATION, and the app comes back (idle reward after more
//                                   than an hour)
//     advance DURATION              moves the wall clock on, nothing else (date rewards, daily limits)
//     start first                   (only as the first command) the game starts as a new player's
//                                   first start: the script begins at the opening story, and the
//                                   opening, the terms and the intro are the script's to go through
//     back                          the device's back key (closes the top window, or offers to quit)
//     save                          saves all game data
//     restart                       quits the app (which saves) and starts it again on the same save
//     restart unsaved               the app is killed (nothing saved on the way out) and started again
//     reload                        the game's own whole-game restart (as after a rebirth): the scene
//                                   is built again and the battle map starts anew from the save (the
//                                   game saves before it restarts; this command does not)
//     autoplay RATE [nospend]       the automatic player taps RATE times a real second and, unless
//                                   nospend, buys wizard and tower levels, during later waits
//     autoplay off
//     keep NAME VALUE               remembers the value now as $NAME
//     expect CONDITION              fails the run, naming the line, when the condition does not hold
//     print VALUE|"text" ...        writes the values (and texts) on one output line
//
//   A script starts once the game has started from the intro (fresh, or from --data), unless its
//   first command is "start first". The wall
//   clock moves with the real time the frames stand for (game time over the speed), plus what
//   "away" and "advance" add. Exit status: 0 every line done, 1 a check, wait or press failed (or the
//   game did), naming the line; 2 bad lines, every one named, and nothing run.
//
//   Example
//     tap 200 every 0.25            # 50 s of steady tapping
//     expect day >= 2
//     keep g gold
//     away 61m
//     expect idle-gold > 0
//     expect gold > $g
#include <string>
#include <string_view>
#include <vector>

namespace runehold::sim {

enum class ValueKind {
    Gold,
    RedGem,
    BlueGem,
    GreenGem,
    Day,
    BestDay,
    Rebirths,
    WizardLevel,
    WizardDamage,
    TowerLevel,
    TowerHealth,
    TowerMaxHealth,
    TowerMana,
    Potions,
    Monsters,
    Falls,
    Clears,
    Taps,
    IdleGold,
    Time,
    Speed,
    Stat,    // arg = statistic, part = its part (empty: all parts)
    Text,    // arg = widget path
    Shown,   // arg = path
    Exists,  // arg = path
    Kept,    // arg = name kept with "keep"
};

struct ValueRef {
    ValueKind kind = ValueKind::Gold;
    std::string arg;
    std::string part;
    bool isText = false;  // a text value (widget texts, and kept texts)
    // As a script writes it ("gold", "stat GetGold:Monster", "text UIManager/BattleMap/StageName").
    std::string ToString() const;
};

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Contains };
const char* ToString(CompareOp op);

struct Operand {
    enum class Kind { Number, Text, Kept } kind = Kind::Number;
    double number = 0;
    std::string text;   // Text: the text; Kept: the name
    double offset = 0;  // Kept: "$NAME + 3" adds 3
};

struct Condition {
    ValueRef value;
    CompareOp op = CompareOp::Eq;
    Operand rhs;
    double tolerance = 0;
    bool tolerancePercent = false;
};

enum class CommandKind {
    Wait,
    WaitUntil,
    Tap,
    Press,
    Click,
    Widgets,     // lists what press and click can reach
    StartFirst,  // the first start of a new player, from the opening on
    Back,
    Speed,
    Away,
    Advance,
    Save,
    Restart,
    Reload,
    AutoPlay,
    Keep,
    Expect,
    Print,
};

struct PrintItem {
    bool isText = false;  // a literal text, else a value
    std::string text;
    ValueRef value;
};

struct ScriptCommand {
    CommandKind kind = CommandKind::Wait;
    int line = 0;
    std::string source;            // the command as written, comment left out
    double seconds = 0;            // wait, away, advance; tap interval (0: all at once); wait until max
    int count = 0;                 // tap
    double number = 0;             // speed; autoplay rate (0 with autoplay off)
    bool flag = false;             // restart unsaved; autoplay spends
    std::string text;              // press/click path; keep name
    ValueRef value;                // keep
    Condition condition;           // expect, wait until
    std::vector<PrintItem> items;  // print
};

struct ScriptError {
    int line = 0;
    std::string message;
};

struct Script {
    std::vector<ScriptCommand> commands;
    std::vector<ScriptError> errors;  // every bad line, in order
    bool ok() const { return errors.empty(); }
};

enum class LineResult { Command, Empty, Error };

// One line on its own (no check of kept names against earlier lines).
LineResult ParseScriptLine(std::string_view line, int lineNo, ScriptCommand& out, std::string& error);

// The whole text: every line parsed, and each $NAME checked against the "keep" lines before it
// (a number kept is compared with numbers, a text with texts).
Script ParseScript(std::string_view text);

// Longest wait a script may ask for, in seconds (game or wall-clock): a year.
inline constexpr double kMaxScriptSeconds = 366.0 * 86400.0;
// Taps a "tap" line without "every" may put into one frame.
inline constexpr int kMaxTapsAtOnce = 1000;
// Longest "wait until" when the line gives no max.
inline constexpr double kDefaultUntilSeconds = 600;

}  // namespace runehold::sim
