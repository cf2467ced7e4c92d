#include "sim/ScriptRunner.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <exception>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "game/MainScene.h"
#include "battle/ObjectManager.h"
#include "battle/UIBattleMap.h"
#include "battle/UITower.h"
#include "battle/UIWizard.h"
#include "magic/BuffManager.h"
#include "core/DataManagerBase.h"
#include "core/GAMEManager.h"
#include "game/GameBuilder.h"
#include "core/IntroBase.h"
#include "core/TimeManager.h"
#include "core/UIManagerBase.h"
#include "economy/UIPlayer.h"
#include "persistence/DataManager.h"
#include "persistence/StatisticsManager.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/WidgetPath.h"
#include "platform/widgets/Text.h"
#include "sim/AutoPlayer.h"
#include "sim/RunTools.h"
#include "sim/StageWatcher.h"

namespace runehold::sim {

namespace {

// A failed command; the runner adds the line.
struct Failure {
    std::string message;
};

struct Value {
    bool isText = false;
    double number = 0;
    std::string text;
};

std::string FormatNumber(double v) {
    char buf[64];
    if (std::fabs(v) < 1e15 && v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string Format(const Value& v) {
    return v.isText ? "\"" + v.text + "\"" : FormatNumber(v.number);
}

std::string FormatSeconds(double s) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

class Runner {
  public:
    Runner(const SimOptions& options, std::string folder, std::FILE* out)
        : options_(options), folder_(std::move(folder)), out_(out) {}

    ~Runner() {
        // Leaving saves, as the app does, so a later run with the same --data goes on from here.
        if (game_) {
            try {
                game_->Quit();
                game_->Step(options_.step);
            } catch (const std::exception&) {
            }
        }
    }

    // Leaves as the app does (a save). False, with the reason, when that last save failed: the data
    // folder then does not hold what the script did.
    bool Leave(std::string& why) {
        if (!game_) return true;
        platform::Ref<DataManager> data = DataManager::instance();
        game_->Quit();
        game_->Step(options_.step);
        const bool saved = !data || data->lastSaveSucceeded();
        if (!saved) why = data->lastSaveError();
        game_.reset();
        return saved;
    }

    // `firstStart`: a new player's first start, left at its first frame (the opening story).
    void Start(bool firstStart) {
        Build(platform::WallTime::FromCivil(2026, 1, 1, 12, 0, 0), firstStart);
        if (firstStart)
            Frame();
        else
            StartUp();
    }

    void Run(const ScriptCommand& c, const std::string& name) {
        switch (c.kind) {
            case CommandKind::Wait:
                PlayFor(c.seconds);
                break;
            case CommandKind::WaitUntil:
                WaitUntil(c);
                break;
            case CommandKind::Tap:
                if (c.seconds <= 0) {
                    QueueTaps(c.count);
                    Frame();
                } else {
                    for (int k = 0; k < c.count; ++k) {
                        QueueTaps(1);
                        PlayFor(c.seconds);
                    }
                }
                break;
            case CommandKind::Press: {
                const platform::PressResult r = platform::Press(engine(), Resolve(c.text));
                if (r != platform::PressResult::Pressed)
                    throw Failure{"cannot press " + c.text + ": " + platform::ToString(r)};
                Frame();
                break;
            }
            case CommandKind::Click: {
                const platform::PressResult r = platform::QueueTapOn(engine(), Resolve(c.text));
                if (r != platform::PressResult::Pressed)
                    throw Failure{"cannot tap " + c.text + ": " + platform::ToString(r)};
                ++scriptTaps_;
                Frame();
                break;
            }
            case CommandKind::Speed:
                TimeManager::currTimeScale = static_cast<float>(c.number);
                engine().clock().SetTimeScale(static_cast<float>(c.number));
                break;
            case CommandKind::Away:
                Away(c.seconds);
                break;
            case CommandKind::Advance:
                calendarBase_ = calendarBase_ + platform::WallDuration::Seconds(c.seconds);
                SyncCalendar();
                break;
            case CommandKind::Back:
                engine().input().QueueBackKey();
                Frame();
                break;
            case CommandKind::Save: {
                DataManagerBase* data = gm().dataMgr();
                if (!data) throw Failure{"there is no save data manager"};
                data->SaveAllData();
                break;
            }
            case CommandKind::Restart:
                Restart(!c.flag);
                break;
            case CommandKind::Reload:
                Reload();
                break;
            case CommandKind::AutoPlay:
                if (auto_) autoTaps_ += auto_->taps();
                auto_.reset();
                if (c.number > 0 || c.flag) {
                    AutoPlayerConfig config;
                    config.tapRate = c.number;
                    config.spend = c.flag;
                    autoConfig_ = config;
                    auto_ = std::make_unique<AutoPlayer>(config);
                }
                break;
            case CommandKind::Keep:
                kept_[c.text] = Read(c.value);
                break;
            case CommandKind::Expect: {
                std::string why;
                if (!Holds(c.condition, why))
                    throw Failure{"expected " + Describe(c.condition) + ", but " + why};
                break;
            }
            case CommandKind::StartFirst:
                break;  // taken by Start
            case CommandKind::Widgets: {
                if (options_.quiet) break;
                const auto list = platform::PressableWidgets(engine());
                std::fprintf(out_, "%s:%d: %zu pressable widgets shown\n", name.c_str(), c.line, list.size());
                for (const platform::PressableWidget& w : list)
                    std::fprintf(out_, "  %s%s\n", ScriptPath(*w.node).c_str(),
                                 w.interactable ? "" : "  (not interactable)");
                break;
            }
            case CommandKind::Print: {
                std::string line;
                const PrintItem* before = nullptr;
                for (const PrintItem& item : c.items) {
                    const std::string name = item.isText ? std::string() : item.value.ToString();
                    // A text that already names the value ("day" day) labels it: no second label.
                    const bool labelled =
                        !item.isText && before && before->isText && before->text.size() >= name.size() &&
                        before->text.compare(before->text.size() - name.size(), name.size(), name) == 0;
                    if (labelled)
                        line += " " + Format(Read(item.value));
                    else {
                        if (!line.empty()) line += "  ";
                        line += item.isText ? item.text : name + " " + Format(Read(item.value));
                    }
                    before = &item;
                }
                if (!options_.quiet) std::fprintf(out_, "%s:%d: %s\n", name.c_str(), c.line, line.c_str());
                break;
            }
        }
    }

    int day() {
        UIBattleMap* map = UIBattleMap::instance();
        return map ? map->stageNo() : 0;
    }
    double gameTime() { return game_ ? engine().clock().time() : 0; }

  private:
    platform::Engine& engine() { return game_->engine(); }

    // A node by path from the scene root (or the persistent root), or else from the top node of
    // the scene, so scripts can leave the scene's own name out ("UIManager/BattleMap/StageName").
    platform::Node* Find(const std::string& path) {
        if (platform::Node* n = platform::FindByPath(engine(), path)) return n;
        std::string_view rest = path;
        while (!rest.empty() && rest.front() == '/') rest.remove_prefix(1);
        if (rest.empty()) return nullptr;
        for (platform::Node* top : engine().sceneRoot().children())
            if (platform::Node* n = top->isDestroyed() ? nullptr : top->Find(rest)) return n;
        return nullptr;
    }
    // How a script names a node: its path without the scene's own name.
    std::string ScriptPath(const platform::Node& n) {
        std::string path = n.Path();
        for (platform::Node* top : engine().sceneRoot().children()) {
            const std::string prefix = top->name() + "/";
            if (!top->isDestroyed() && path.rfind(prefix, 0) == 0 && n.IsDescendantOf(top))
                return path.substr(prefix.size());
        }
        return path;
    }
    // The full path of what `path` names, for the engine's press and tap helpers.
    std::string Resolve(const std::string& path) {
        platform::Node* n = Find(path);
        return n ? n->Path() : path;
    }

    GAMEManager& gm() {
        GAMEManager* g = game_ ? game_->gameManager() : nullptr;
        if (!g) throw Failure{"the game has quit"};
        return *g;
    }

    void Build(platform::WallTime start, bool firstStart = false) {
        GameBuilder builder;
        builder.Seed(options_.seed).DataFolder(folder_).FirstPlay(firstStart).StartTime(start);
        UseMainScene(builder, DefaultAssetsDir());
        game_ = builder.Build();
        calendarBase_ = start;
        if (auto* g = game_->gameManager())
            if (auto* objects = g->objMgr()) objects->showLooks = options_.looks;
        watcher_.Forget();
    }

    // From the start-up to the first stage under way: the intro is tapped once it is ready.
    void StartUp() {
        const double limit = engine().clock().realTime() + 120;
        for (;;) {
            Frame();
            IntroBase* intro = Ui().introRef.get();
            if (intro && intro->activeSelf() && intro->introState == IntroState::Finish) intro->Close();
            UIBattleMap* map = UIBattleMap::instance();
            if (map && !map->isFirst && !map->IsSequenceRunning(map->initializer) && map->portal()) return;
            if (engine().clock().realTime() > limit)
                throw Failure{"the game did not start within 120 s (intro or first stage never ready)"};
        }
    }

    void SyncCalendar() {
        game_->calendar().Set(calendarBase_ + platform::WallDuration::Seconds(engine().clock().realTime()));
    }

    void Frame() {
        game_->Step(options_.step);
        // The wall clock moves with the real time the frames stand for.
        SyncCalendar();
        const platform::Clock& clock = engine().clock();
        if (auto_) auto_->AfterFrame(clock.unscaledDeltaTime(), clock.deltaTime());
        Observe();
        if (!game_->gameManager()) throw Failure{"the game quit by itself"};
    }

    // Days cleared (the stage moving on by one) and falls (the tower going down), as a player sees them.
    void Observe() {
        const StageWatcher::Events ev = watcher_.Update();
        if (ev.fell) {
            ++falls_;
            if (auto_) auto_->OnTowerFell();
        }
        if (ev.clearedDay > 0) ++clears_;
    }

    void PlayFor(double seconds) {
        const platform::Clock& clock = engine().clock();
        const double end = clock.time() + seconds;
        int stalled = 0;
        while (clock.time() < end - 1e-9) {
            Frame();
            stalled = clock.deltaTime() > 0 ? 0 : stalled + 1;
            if (stalled * options_.step > 60)
                throw Failure{"game time has stood still for a minute of real time (the game is paused)"};
        }
    }

    void WaitUntil(const ScriptCommand& c) {
        const platform::Clock& clock = engine().clock();
        const double start = clock.time();
        int stalled = 0;
        std::string why;
        for (;;) {
            try {
                if (Holds(c.condition, why)) {
                    // The day changes a frame before the stage set-up takes its first step (title,
                    // background); one more frame, so what the script reads next is of the new day.
                    if (UIBattleMap* map = UIBattleMap::instance();
                        map && map->IsSequenceRunning(map->initializer))
                        Frame();
                    return;
                }
            } catch (const Failure& f) {
                why = f.message;  // e.g. no battle map during a whole-game restart: wait on
            }
            if (clock.time() - start >= c.seconds)
                throw Failure{"waited " + FormatSeconds(c.seconds) + " of game time for " +
                              Describe(c.condition) + ", but " + why};
            Frame();
            stalled = clock.deltaTime() > 0 ? 0 : stalled + 1;
            if (stalled * options_.step > 60)
                throw Failure{
                    "game time has stood still for a minute of real time (the game is paused) while "
                    "waiting for " +
                    Describe(c.condition)};
        }
    }

    void QueueTaps(int count) {
        // Where a finger would tap the map: the middle of the screen (the map fills it under the
        // windows; a window on top takes the tap instead).
        const platform::Screen& screen = engine().screen();
        const platform::Vec2 centre{screen.width * 0.5f, screen.height * 0.5f};
        for (int i = 0; i < count; ++i) engine().input().QueueClick(centre);
        scriptTaps_ += count;
    }

    void Away(double seconds) {
        UIPlayer* player = UIPlayer::instance();
        const double before = player ? player->gold().value : 0;
        game_->GoToBackground();
        calendarBase_ = calendarBase_ + platform::WallDuration::Seconds(seconds);
        SyncCalendar();
        game_->ComeBack();
        player = UIPlayer::instance();
        idleGold_ = player ? player->gold().value - before : 0;
        Frame();
    }

    void Restart(bool saveOnQuit) {
        const platform::WallTime now = game_->calendar().Now();
        if (auto_) autoTaps_ += auto_->taps();
        if (saveOnQuit) {
            game_->Quit();
            game_->Step(options_.step);
        }
        game_.reset();
        Build(now);
        // The new game has a new map; the automatic player starts over on it with the same settings.
        if (auto_) auto_ = std::make_unique<AutoPlayer>(autoConfig_);
        StartUp();
    }

    void Reload() {
        GAMEManager& g = gm();
        g.RestartGame();
        // Until the new scene's battle map has started and set up its stage.
        const double limit = engine().clock().realTime() + 30;
        for (;;) {
            Frame();
            UIBattleMap* map = UIBattleMap::instance();
            if (g.isPlayable && map && !map->isFirst && !map->IsSequenceRunning(map->initializer) &&
                map->portal())
                return;
            if (engine().clock().realTime() > limit)
                throw Failure{"the game did not start again within 30 s of the reload"};
        }
    }

    Value Read(const ValueRef& v) {
        Value out;
        auto number = [&](double d) {
            out.number = d;
            return out;
        };
        auto player = [&]() -> UIPlayer& {
            UIPlayer* p = UIPlayer::instance();
            if (!p) throw Failure{"there is no wallet (the game has quit)"};
            return *p;
        };
        auto map = [&]() -> UIBattleMap& {
            UIBattleMap* m = UIBattleMap::instance();
            if (!m) throw Failure{"there is no battle map (the game is restarting)"};
            return *m;
        };
        auto tower = [&]() -> UITower& {
            UITower* t = map().towerUnit();
            if (!t) throw Failure{"the battle map has no tower"};
            return *t;
        };
        switch (v.kind) {
            case ValueKind::Gold:
                return number(player().balance(MoneyType::Gold).value);
            case ValueKind::RedGem:
                return number(player().balance(MoneyType::RedGem).value);
            case ValueKind::BlueGem:
                return number(player().balance(MoneyType::BlueGem).value);
            case ValueKind::GreenGem:
                return number(player().balance(MoneyType::GreenGem).value);
            case ValueKind::Day:
                return number(map().stageNo());
            case ValueKind::BestDay:
                return number(player().maxStageNo());
            case ValueKind::Rebirths:
                return number(player().rebirthCount());
            case ValueKind::WizardLevel: {
                UIWizard* w = map().wizardUnit();
                if (!w) throw Failure{"the battle map has no wizard"};
                return number(w->level());
            }
            case ValueKind::WizardDamage: {
                UIWizard* w = map().wizardUnit();
                if (!w) throw Failure{"the battle map has no wizard"};
                const double up = BuffManager::instance()
                                      ? BuffManager::instance()->GetBuffValue(static_cast<const UIUnit*>(w),
                                                                              BuffType::AttackUp, 0)
                                      : 0;
                return number(w->GetFinalAttackDamage(nullptr, w->level(), true).value * (1 + up / 100));
            }
            case ValueKind::TowerLevel:
                return number(tower().level());
            case ValueKind::TowerHealth:
                return number(tower().currHealthPoint().value);
            case ValueKind::TowerMaxHealth:
                return number(tower().maxHealthPoint().value);
            case ValueKind::TowerMana:
                return number(tower().currManaPoint().value);
            case ValueKind::Potions:
                return number(player().manaPotionCount());
            case ValueKind::Monsters: {
                ObjectManager* objects = ObjectManager::instance();
                if (!objects) throw Failure{"there is no object manager (the game has quit)"};
                return number(objects->GetMonsterCount());
            }
            case ValueKind::Falls:
                return number(falls_);
            case ValueKind::Clears:
                return number(clears_);
            case ValueKind::Taps:
                return number(static_cast<double>(scriptTaps_ + autoTaps_ + (auto_ ? auto_->taps() : 0)));
            case ValueKind::IdleGold:
                return number(idleGold_);
            case ValueKind::Time:
                return number(engine().clock().time());
            case ValueKind::Speed:
                return number(engine().clock().timeScale());
            case ValueKind::Stat: {
                StatisticsManager* stats = gm().statMgr();
                if (!stats) throw Failure{"there are no statistics"};
                return number(stats->GetStatistics(v.arg, v.part));
            }
            case ValueKind::Text: {
                platform::Node* n = Find(v.arg);
                if (!n) throw Failure{"there is no widget at " + v.arg};
                auto* text = n->GetComponentInChildren<platform::Text>(true);
                if (!text) throw Failure{v.arg + " holds no text"};
                out.isText = true;
                out.text = text->plainText();
                return out;
            }
            case ValueKind::Shown: {
                platform::Node* n = Find(v.arg);
                return number(n && platform::IsShown(*n) ? 1 : 0);
            }
            case ValueKind::Exists:
                return number(Find(v.arg) ? 1 : 0);
            case ValueKind::Kept: {
                auto it = kept_.find(v.arg);
                if (it == kept_.end()) throw Failure{"$" + v.arg + " was never kept"};
                return it->second;
            }
        }
        throw Failure{"unknown value"};
    }

    Value Operand(const Condition& c) {
        Value v;
        switch (c.rhs.kind) {
            case Operand::Kind::Number:
                v.number = c.rhs.number;
                return v;
            case Operand::Kind::Text:
                v.isText = true;
                v.text = c.rhs.text;
                return v;
            case Operand::Kind::Kept: {
                auto it = kept_.find(c.rhs.text);
                if (it == kept_.end()) throw Failure{"$" + c.rhs.text + " was never kept"};
                v = it->second;
                if (!v.isText) v.number += c.rhs.offset;
                return v;
            }
        }
        return v;
    }

    static std::string Describe(const Condition& c) {
        std::string s = c.value.ToString() + " " + ToString(c.op) + " ";
        switch (c.rhs.kind) {
            case Operand::Kind::Number:
                s += FormatNumber(c.rhs.number);
                break;
            case Operand::Kind::Text:
                s += "\"" + c.rhs.text + "\"";
                break;
            case Operand::Kind::Kept:
                s += "$" + c.rhs.text;
                if (c.rhs.offset != 0)
                    s += (c.rhs.offset > 0 ? " + " : " - ") + FormatNumber(std::fabs(c.rhs.offset));
                break;
        }
        if (c.tolerance > 0 || c.tolerancePercent)
            s += " within " + FormatNumber(c.tolerance) + (c.tolerancePercent ? "%" : "");
        return s;
    }

    // Whether the condition holds now; `why` says what the values were.
    bool Holds(const Condition& c, std::string& why) {
        const Value left = Read(c.value);
        const Value right = Operand(c);
        why = c.value.ToString() + " is " + Format(left);
        if (c.rhs.kind == Operand::Kind::Kept)
            why += " and $" + c.rhs.text + " is " + Format(kept_.at(c.rhs.text));
        if (left.isText != right.isText) {
            why += " (a text and a number cannot be compared)";
            return false;
        }
        if (left.isText) {
            switch (c.op) {
                case CompareOp::Eq:
                    return left.text == right.text;
                case CompareOp::Ne:
                    return left.text != right.text;
                case CompareOp::Contains:
                    return left.text.find(right.text) != std::string::npos;
                default:
                    return false;
            }
        }
        const double a = left.number, b = right.number;
        const double tol = c.tolerancePercent ? std::fabs(b) * c.tolerance / 100.0 : c.tolerance;
        switch (c.op) {
            case CompareOp::Eq:
                return std::fabs(a - b) <= tol;
            case CompareOp::Ne:
                return std::fabs(a - b) > tol;
            case CompareOp::Lt:
                return a < b;
            case CompareOp::Le:
                return a <= b;
            case CompareOp::Gt:
                return a > b;
            case CompareOp::Ge:
                return a >= b;
            case CompareOp::Contains:
                return false;
        }
        return false;
    }

    const SimOptions& options_;
    std::string folder_;
    std::FILE* out_;
    std::unique_ptr<Game> game_;
    platform::WallTime calendarBase_;  // the wall clock when the current game's real time was 0
    std::unique_ptr<AutoPlayer> auto_;
    AutoPlayerConfig autoConfig_;
    StageWatcher watcher_;
    int falls_ = 0;
    int clears_ = 0;
    int64_t scriptTaps_ = 0;
    int64_t autoTaps_ = 0;
    double idleGold_ = 0;
    std::map<std::string, Value> kept_;
};

}  // namespace

int RunScript(const Script& script, const std::string& name, const SimOptions& options, std::FILE* out,
              std::FILE* err) {
    if (!script.ok()) {
        for (const ScriptError& e : script.errors)
            std::fprintf(err, "%s:%d: %s\n", name.c_str(), e.line, e.message.c_str());
        std::fprintf(err, "%s: %zu bad line%s, nothing was run\n", name.c_str(), script.errors.size(),
                     script.errors.size() == 1 ? "" : "s");
        return kScriptUnusable;
    }
    RunFolder folder;
    if (int status = folder.Open(options.dataDir, "runehold-script", name, err); status != 0)
        return status == 1 ? kScriptFailed : kScriptUnusable;

    int checks = 0;
    const ScriptCommand* current = nullptr;
    int status = kScriptPassed;
    int finalDay = 0;
    double finalTime = 0;
    {
        Runner runner(options, folder.path(), out);
        try {
            runner.Start(!script.commands.empty() && script.commands.front().kind == CommandKind::StartFirst);
            for (const ScriptCommand& c : script.commands) {
                current = &c;
                runner.Run(c, name);
                if (c.kind == CommandKind::Expect) ++checks;
            }
            finalDay = runner.day();
            finalTime = runner.gameTime();
            current = nullptr;
            std::string why;
            if (!runner.Leave(why)) {
                std::fprintf(err, "%s: saving failed (%s); the data folder does not hold this run\n", name.c_str(),
                             why.c_str());
                status = kScriptFailed;
            }
        } catch (const Failure& f) {
            if (current)
                std::fprintf(err, "%s:%d: %s\n  %s\n", name.c_str(), current->line, f.message.c_str(),
                             current->source.c_str());
            else
                std::fprintf(err, "%s: %s\n", name.c_str(), f.message.c_str());
            status = kScriptFailed;
        } catch (const std::exception& e) {
            if (current)
                std::fprintf(err, "%s:%d: the game failed: %s\n  %s\n", name.c_str(), current->line, e.what(),
                             current->source.c_str());
            else
                std::fprintf(err, "%s: the game failed while starting: %s\n", name.c_str(), e.what());
            status = kScriptFailed;
        }
    }
    if (status == kScriptPassed && !options.quiet)
        std::fprintf(out, "%s: passed, %zu commands, %d checks, day %d, game time %s\n", name.c_str(),
                     script.commands.size(), checks, finalDay, FormatSeconds(finalTime).c_str());
    return status;
}

int RunScriptFile(const SimOptions& options, std::FILE* out, std::FILE* err) {
    const std::string& path = options.script;
    // What a plain run does is the script's to say; silently ignoring these would mislead.
    const SimOptions plain;
    if (options.seconds != plain.seconds || options.untilDay != plain.untilDay ||
        options.tapRate != plain.tapRate || options.spend != plain.spend) {
        std::fprintf(
            err,
            "runehold-sim: --seconds, --until-day, --tap-rate and --no-spend do not apply to --script "
            "(the script says how long to play: wait, autoplay)\n");
        return kScriptUnusable;
    }
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        const int why = errno;
        std::fprintf(err, "runehold-sim: cannot read the script %s: %s\n", path.c_str(),
                     why != 0 ? std::strerror(why) : "it cannot be opened");
        return kScriptUnusable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::string content = text.str();
    // Editors on some systems start the file with a byte-order mark.
    if (content.rfind("\xEF\xBB\xBF", 0) == 0) content.erase(0, 3);
    if (content.size() > (1u << 20)) {
        std::fprintf(err, "%s: the script is larger than 1 MiB\n", path.c_str());
        return kScriptUnusable;
    }
    if (content.find('\0') != std::string::npos) {
        std::fprintf(err, "%s: the script is not text (it holds a zero byte)\n", path.c_str());
        return kScriptUnusable;
    }
    return RunScript(ParseScript(content), path, options, out, err);
}

}  // namespace runehold::sim
