// The balance report and the soak on short runs of the real game: the tables agree with each other and
// with the run's summary, the plots are there, a bad report folder stops the run before it starts, and
// the soak's checks find what they are meant to find.
#include <gtest/gtest.h>

#ifdef RUNEHOLD_HAVE_SIM
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/MainScene.h"
#include "support/MainGame.h"
#include "battle/UIBattleMap.h"
#include "battle/UIWizard.h"
#include "game/GameBuilder.h"
#include "game/GameTypes.h"
#include "economy/UIPlayer.h"
#include "magic/BuffManager.h"
#include "magic/UIBuff.h"
#include "platform/Engine.h"
#include "sim/AutoPlayer.h"
#include "sim/RunRecorder.h"
#include "sim/SimOptions.h"
#include "sim/SimReport.h"
#include "sim/SimRun.h"
#include "sim/Soak.h"

using namespace runehold;
using namespace runehold::sim;
namespace fs = std::filesystem;

namespace {

// Owns one uniquely named folder for the length of a test. The destructor deletes the folder with
// everything in it, so keep a single object per folder: a copy would delete it as soon as that
// copy went away.
struct TempDir {
    fs::path path;
    TempDir() {
        // mkdtemp writes the chosen name over the six X's, so the pattern has to be a writable
        // string rather than a literal.
        std::string pattern = (fs::temp_directory_path() / "runehold-report-test-XXXXXX").string();
        path = mkdtemp(pattern.data());
    }
    ~TempDir() {
        // The error_code overload keeps a failed cleanup from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

// Returns all that was written to a stream opened for writing and reading. The flush and the
// rewind have to come first: C allows no switch from writing to reading without one of them, and
// reading has to begin at the start. The caller still closes the stream.
std::string Slurp(std::FILE* f) {
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

using Row = std::map<std::string, std::string>;
struct Table {
    std::vector<std::string> header;
    std::vector<Row> rows;
};

// Reads a table into rows keyed by the header's column names, so the tests do not depend on the
// column order. The split knows no quoting: a comma inside a cell would give one cell too many and
// fail the size check. A file that cannot be opened or is empty gives a table with no header and
// no rows.
Table ReadCsv(const fs::path& path) {
    Table t;
    std::ifstream f(path);
    std::string line;
    auto split = [](const std::string& l) {
        std::vector<std::string> cells;
        std::stringstream ss(l);
        std::string c;
        while (std::getline(ss, c, ',')) cells.push_back(c);
        // getline gives nothing after a final comma: "a,b," would split into two cells. This adds
        // the empty third one, so that a row with an empty last column still matches the header.
        if (!l.empty() && l.back() == ',') cells.emplace_back();
        return cells;
    };
    if (!std::getline(f, line)) return t;
    t.header = split(line);
    while (std::getline(f, line)) {
        const std::vector<std::string> cells = split(line);
        EXPECT_EQ(cells.size(), t.header.size()) << path << ": " << line;
        Row r;
        // The size check above does not stop the test, so the loop bounds both lists to stay in
        // range on a row of the wrong width.
        for (size_t i = 0; i < cells.size() && i < t.header.size(); ++i) r[t.header[i]] = cells[i];
        t.rows.push_back(r);
    }
    return t;
}

// Reads a cell as a number. A missing column fails the test and counts as 0, so the remaining
// checks still run; a cell that does not begin with a number makes std::stod throw.
double Num(const Row& r, const std::string& key) {
    auto it = r.find(key);
    EXPECT_NE(it, r.end()) << key;
    return it == r.end() ? 0 : std::stod(it->second);
}

struct RunResult {
    int status = -1;
    std::string out, err;
    SimSummary summary;
};

// Runs the simulator inside the test process, with temporary files in place of stdout and stderr
// so that the messages can be searched. Closing a tmpfile deletes it, so both are read before they
// are closed.
RunResult Play(SimOptions o) {
    RunResult r;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    r.status = RunSim(o, out, err, &r.summary);
    r.out = Slurp(out);
    r.err = Slurp(err);
    std::fclose(out);
    std::fclose(err);
    return r;
}

}  // namespace

TEST(BalanceReport, TablesOfAShortRunAgreeWithTheRun) {
    TempDir dir;
    SimOptions o;
    o.seconds = 150;  // past the first boss and a block of ten days
    o.quiet = true;
    o.reportDir = (dir.path / "report").string();
    const RunResult run = Play(o);
    // Fatal, because without a finished run there are no tables to compare; the run's own error
    // text goes into the message.
    ASSERT_EQ(run.status, 0) << run.err;
    // The 17 are the names listed below: six tables, nine plots, the page and the summary. A new
    // report file changes both this number and the list.
    EXPECT_NE(run.out.find("report: 17 files in"), std::string::npos) << run.out;
    for (const char* name :
         {"samples.csv", "days.csv", "hours.csv", "blocks.csv", "kills.csv", "falls.csv", "progress.svg",
          "gold.svg", "levels.svg", "kills.svg", "boss_kills.svg", "kills_by_kind.svg", "days_per_hour.svg",
          "blocks.svg", "memory.svg", "index.html", "summary.md"})
        EXPECT_TRUE(fs::is_regular_file(dir.path / "report" / name)) << name;
    // Fatal, because the checks on blocks further down read the tenth row of days.csv and the
    // first full block of ten days.
    ASSERT_GE(run.summary.daysCleared, 10);

    // Samples: in time order, ticks at the fixed interval, a clear row per cleared day.
    const Table samples = ReadCsv(dir.path / "report" / "samples.csv");
    ASSERT_EQ(samples.header.front(), "kind");
    ASSERT_GE(samples.rows.size(), 2u);
    double lastTime = -1;
    int clears = 0, ticks = 0;
    for (const Row& r : samples.rows) {
        EXPECT_GE(Num(r, "game_s"), lastTime);
        lastTime = Num(r, "game_s");
        EXPECT_GE(Num(r, "gold"), 0);
        // The comparison adds 1 or 0, so rows of other kinds, such as the closing "end" row, count
        // in neither total.
        clears += r.at("kind") == "clear";
        ticks += r.at("kind") == "tick";
    }
    EXPECT_EQ(clears, run.summary.daysCleared);
    // 150 / 5 gives 30, and 29 to 31 are accepted, because the first and the last tick may fall on
    // either side of the run's ends.
    EXPECT_NEAR(ticks, 150 / 5, 1);  // one every 5 game seconds from the first frame of play
    // The closing row is a snapshot of the final state, so it has to repeat the summary that
    // RunSim handed back through its pointer.
    const Row& last = samples.rows.back();
    EXPECT_EQ(last.at("kind"), "end");
    EXPECT_EQ(Num(last, "day"), run.summary.day);
    EXPECT_EQ(Num(last, "best_day"), run.summary.bestDay);
    EXPECT_EQ(Num(last, "wizard_level"), run.summary.wizardLevel);
    EXPECT_EQ(Num(last, "tower_level"), run.summary.towerLevel);
    EXPECT_EQ(Num(last, "cleared"), run.summary.daysCleared);
    EXPECT_EQ(Num(last, "falls"), run.summary.falls);
    EXPECT_NEAR(Num(last, "game_s"), run.summary.gameSeconds, 0.01);

    // Days: 1, 2, 3 ... in order (nobody falls this early).
    const Table days = ReadCsv(dir.path / "report" / "days.csv");
    // Together with the earlier minimum of ten cleared days, this equality is what makes
    // days.rows[9] below a valid index.
    ASSERT_EQ(static_cast<int>(days.rows.size()), run.summary.daysCleared);
    for (size_t i = 0; i < days.rows.size(); ++i)
        EXPECT_EQ(Num(days.rows[i], "day"), static_cast<double>(i + 1));

    // Blocks: the first ten days, ending at the clear of day 10.
    const Table blocks = ReadCsv(dir.path / "report" / "blocks.csv");
    ASSERT_GE(blocks.rows.size(), 1u);
    EXPECT_EQ(Num(blocks.rows[0], "first_day"), 1);
    EXPECT_EQ(Num(blocks.rows[0], "last_day"), 10);
    EXPECT_EQ(Num(blocks.rows[0], "clears"), 10);
    // Index 9 is the clear of day 10. Both tables have to give that moment as the same number, so
    // the comparison is exact.
    EXPECT_EQ(Num(blocks.rows[0], "end_s"), Num(days.rows[9], "game_s"));
    // The length and the two ends are separate cells of text, and the margin of 0.002 allows for
    // the rounding of each.
    EXPECT_NEAR(Num(blocks.rows[0], "seconds"), Num(blocks.rows[0], "end_s") - Num(blocks.rows[0], "start_s"),
                0.002);
    // A negative size means that the process cannot read its memory, and then the column is not
    // judged.
    if (RunRecorder::ResidentBytes() >= 0) {
        EXPECT_GT(Num(blocks.rows[0], "rss_mib"), 0);
    }

    // Kills by kind add up to the totals, and the first boss is among them.
    const Table kills = ReadCsv(dir.path / "report" / "kills.csv");
    double monsters = 0, bosses = 0;
    bool sawBoss = false;
    // A kind other than "monster" is added to the bosses, so an unexpected kind would upset the
    // boss total instead of being dropped.
    for (const Row& r : kills.rows) {
        (r.at("kind") == "monster" ? monsters : bosses) += Num(r, "count");
        sawBoss |= r.at("kind") == "boss";
    }
    EXPECT_TRUE(sawBoss);
    EXPECT_EQ(monsters, Num(last, "monster_kills"));
    EXPECT_EQ(bosses, Num(last, "boss_kills"));
    EXPECT_GT(monsters, 0);

    // One hour row, holding the whole short run.
    const Table hours = ReadCsv(dir.path / "report" / "hours.csv");
    // 150 game seconds lie well inside the first 3600, so a second row would mean that the hours
    // are cut wrongly.
    ASSERT_EQ(hours.rows.size(), 1u);
    EXPECT_EQ(Num(hours.rows[0], "days_cleared"), run.summary.daysCleared);
    EXPECT_EQ(Num(hours.rows[0], "day_at_end"), run.summary.day);

    // The pages link every plot.
    std::ifstream html(dir.path / "report" / "index.html");
    // The extra parentheses around the first iterator keep the line from being read as a function
    // declaration. The stream-buffer iterators copy the page with its whitespace intact.
    const std::string page((std::istreambuf_iterator<char>(html)), std::istreambuf_iterator<char>());
    for (const char* svg : {"progress.svg", "gold.svg", "levels.svg", "kills.svg", "boss_kills.svg",
                            "kills_by_kind.svg", "blocks.svg"})
        EXPECT_NE(page.find(std::string("src=\"") + svg + "\""), std::string::npos) << svg;
    // Gold in the game's notation, which the page explains; the bosses on a plot of their own.
    EXPECT_NE(page.find("<td>gold at the end</td><td>" + BigInt(Num(last, "gold")).ToString() + "</td>"),
              std::string::npos);
    EXPECT_NE(page.find("27.6a is 27,600"), std::string::npos);
    std::ifstream monsterPlot(dir.path / "report" / "kills.svg");
    const std::string monsterSvg((std::istreambuf_iterator<char>(monsterPlot)),
                                 std::istreambuf_iterator<char>());
    // An unreadable plot would give an empty string here and pass; its presence is covered by the
    // file check near the top of the test.
    EXPECT_EQ(monsterSvg.find("bosses"), std::string::npos);
}

// Asks for a report folder below a plain file. No folder can be created there whatever the user's
// permissions, so the failure does not depend on who runs the test.
TEST(BalanceReport, AFolderThatCannotBeMadeStopsTheRunFirst) {
    TempDir dir;
    const fs::path file = dir.path / "plain-file";
    // The unnamed stream closes at the end of the statement, so the file exists with its content
    // before the run looks at the path.
    std::ofstream(file) << "x";
    SimOptions o;
    o.seconds = 1e6;  // would take long if it started
    o.reportDir = (file / "report").string();
    const RunResult run = Play(o);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("report folder"), std::string::npos) << run.err;
    // The word "summary" belongs to the closing output, so its absence shows that no run was
    // played to its end.
    EXPECT_EQ(run.out.find("summary"), std::string::npos);
}

// Feeds Periods a hand-written timeline instead of a played one, so that each count per period is
// known exactly.
TEST(BalanceReport, PeriodsCountClearsFallsAndNewDays) {
    // The day in a sample is the one the player stands on after the event: the clear of day 1
    // carries day 2, and the first sample after the fall is back at day 1.
    auto sample = [](RunSample::Kind k, double t, int day, int best) {
        RunSample s;
        s.kind = k;
        s.gameTime = t;
        s.day = day;
        s.bestDay = best;
        return s;
    };
    using K = RunSample::Kind;
    const std::vector<RunSample> samples = {
        sample(K::Tick, 0, 1, 1),    sample(K::Clear, 10, 2, 2),  sample(K::Clear, 50, 3, 3),
        sample(K::Fall, 70, 3, 3),   sample(K::Tick, 100, 1, 3),  sample(K::Clear, 130, 2, 3),
        sample(K::Clear, 150, 3, 3), sample(K::Clear, 190, 4, 4), sample(K::End, 250, 4, 4),
    };
    // With periods of 100 s, the clears at 10 and 50 and the fall at 70 land in the first row,
    // where the best day goes from 1 to 3. The clears at 130, 150 and 190 land in the second,
    // where only the last raises the best day, from 3 to 4. The third holds just the end sample at
    // 250.
    const std::vector<PeriodRow> rows = Periods(samples, 100);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].daysCleared, 2);
    EXPECT_EQ(rows[0].newDays, 2);
    EXPECT_EQ(rows[0].falls, 1);
    EXPECT_EQ(rows[1].daysCleared, 3);  // two of them replays
    EXPECT_EQ(rows[1].newDays, 1);
    EXPECT_EQ(rows[1].dayAtEnd, 4);
    EXPECT_EQ(rows[2].daysCleared, 0);
    // The last period is cut at the final sample, 250, instead of running on to 300.
    EXPECT_DOUBLE_EQ(rows[2].end, 250);
}

// Plays 120 game seconds with the checks switched on. A finding would show in the exit status or
// in the verdict line, so both are examined.
TEST(Soak, AShortSoakRunsCleanAndSaysSo) {
    SimOptions o;
    o.seconds = 120;
    o.quiet = true;
    o.soak = true;
    const RunResult run = Play(o);
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("soak: clean"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("stages checked"), std::string::npos);
    // Where the process cannot read its resident memory (the browser build), the soak says so.
    EXPECT_NE(run.out.find(RunRecorder::ResidentBytes() >= 0 ? "memory (resident" : "not judged"),
              std::string::npos);
}

TEST(Soak, OptionsAskForADayOfGameTime) {
    SimOptions o;
    std::string error;
    ASSERT_EQ(ParseSimOptions({"runehold-sim", "--soak"}, o, error), ParseResult::Ok) << error;
    EXPECT_TRUE(o.soak);
    // Without --seconds, --soak sets the length to 24 * 3600 = 86400 game seconds.
    EXPECT_EQ(o.seconds, 24 * 3600);
    ASSERT_EQ(ParseSimOptions({"runehold-sim", "--seconds", "90", "--soak", "--report", "r", "--progress"}, o,
                              error),
              ParseResult::Ok);
    // An explicit length wins although it stands before --soak, so reading --soak must not simply
    // overwrite the seconds. The options object still held 86400 from the parse above.
    EXPECT_EQ(o.seconds, 90);
    EXPECT_EQ(o.reportDir, "r");
    EXPECT_TRUE(o.progress);
    // From here on come the refusals: a flag at the end without its value, an empty value, a value
    // for a flag that takes none, and a soak combined with a play script.
    EXPECT_EQ(ParseSimOptions({"runehold-sim", "--report"}, o, error), ParseResult::Error);
    EXPECT_NE(error.find("--report"), std::string::npos);
    EXPECT_EQ(ParseSimOptions({"runehold-sim", "--report="}, o, error), ParseResult::Error);
    EXPECT_EQ(ParseSimOptions({"runehold-sim", "--soak=yes"}, o, error), ParseResult::Error);
    EXPECT_EQ(ParseSimOptions({"runehold-sim", "--soak", "--script", "x.txt"}, o, error), ParseResult::Error);
}

// Builds the real game for each test and steps it into play before the body runs. When SetUp fails
// fatally, GoogleTest skips the body, so the tests may use UIBattleMap::instance() without
// checking it for null.
class SoakOnTheGame : public ::testing::Test {
  protected:
    void SetUp() override {
        // SetUp runs once per test, so this registration has to tolerate being repeated within one
        // process.
        RegisterGameTypes();
        game = runehold::testing::BuildMainGame(3);
        // Through the intro into play, tapped by the automatic player.
        AutoPlayerConfig c;
        // With spending off, the automatic player only gets the game through the intro and buys
        // nothing that would change the state the tests start from.
        c.spend = false;
        AutoPlayer player(c);
        for (int i = 0; i < 600; ++i) {
            game->Step();
            player.AfterFrame(Game::kStep, game->engine().clock().deltaTime());
            // There may be no battle map in the early frames, so the pointer is tested first. The
            // loop gives up after 600 steps instead of hanging when play never begins.
            if (UIBattleMap* m = UIBattleMap::instance(); m && !m->isFirst) return;
        }
        FAIL() << "play did not start";
    }
    // Lives until the fixture is destroyed, so it outlasts the checkers and players that are local
    // to a test body.
    std::unique_ptr<Game> game;
};

TEST_F(SoakOnTheGame, AFreshGameHasNoFindings) {
    SoakChecker soak;
    // The second argument is the stage number; the last test of this fixture passes the battle
    // map's own.
    soak.Check(*game, 1);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list of findings.
    EXPECT_EQ(soak.findingCount(), 0) << soak.findings().front().what;
    EXPECT_GT(soak.maxUnits(), 0u);  // at least the wizard and the tower
}

TEST_F(SoakOnTheGame, FindsANegativeBalance) {
    // Sets the balance directly, without a purchase. Exactly one finding is expected, which also
    // shows that one bad balance does not set off the other checks.
    UIPlayer::instance()->SetRedGem(BigInt(-5.0));
    SoakChecker soak;
    soak.Check(*game, 1);
    ASSERT_EQ(soak.findingCount(), 1);
    EXPECT_NE(soak.findings()[0].what.find("red gems balance is negative"), std::string::npos);
}

TEST_F(SoakOnTheGame, FindsAOneTargetBuffWhoseUnitIsGone) {
    BuffManager* buffs = BuffManager::instance();
    ASSERT_NE(buffs, nullptr);
    UIWizard* wizard = UIBattleMap::instance()->wizardUnit();
    ASSERT_NE(wizard, nullptr);
    auto* buff = wizard->AddChild<UIBuff>();
    // The buff itself is alive and hangs on the wizard; the missing unit is the only thing wrong
    // with it.
    buff->target = BuffTarget::OneTarget;  // and no unit
    buffs->SetActiveBuff(buff);
    SoakChecker soak;
    soak.Check(*game, 1);
    // Fatal, because the next line indexes the first finding.
    ASSERT_EQ(soak.findingCount(), 1);
    EXPECT_NE(soak.findings()[0].what.find("one-target buff"), std::string::npos);
    // Takes the deliberately broken buff out of the registry again before the game is torn down.
    buffs->SetDeactiveBuff(buff);
}

TEST_F(SoakOnTheGame, ABuffLeavesTheRegistryWithTheObjectThatBroughtIt) {
    BuffManager* buffs = BuffManager::instance();
    ASSERT_NE(buffs, nullptr);
    // A node of its own stands between the map and the buff, so the buff can be removed by
    // destroying its parent, without a call to SetDeactiveBuff.
    auto* owner = UIBattleMap::instance()->AddChild<platform::Node>();
    auto* buff = owner->AddChild<UIBuff>();
    buff->target = BuffTarget::Wizard;
    buffs->SetActiveBuff(buff);
    ASSERT_TRUE(buffs->IsActiveBuff(buff));
    // Counted after the activation and compared as a difference, because the game may have active
    // buffs of its own.
    const size_t before = buffs->activatedBuffCount();
    owner->Destroy();
    // One frame passes between the destruction and the count. The buff pointer must not be used
    // from here on.
    game->Step();
    EXPECT_EQ(buffs->activatedBuffCount(), before - 1);
    SoakChecker soak;
    soak.Check(*game, 1);
    EXPECT_EQ(soak.findingCount(), 0) << soak.findings().front().what;
}

TEST_F(SoakOnTheGame, ThePlayerBuysAndCastsTheActiveSkills) {
    ASSERT_FALSE(UIBattleMap::instance()->activeSkills.empty());
    // Enough gold that prices do not hold the player back; whether it buys and casts is then up to
    // SoakPlayer.
    UIPlayer::instance()->SetGold(BigInt(1e30));
    SoakPlayer player;
    // 300 frames, with the player acting after each step on the state that step left behind.
    for (int i = 0; i < 60 * 5; ++i) {
        game->Step();
        player.AfterFrame(*game);
    }
    EXPECT_GT(player.bought(), 0);
    EXPECT_GT(player.casts(), 0);
    SoakChecker soak;
    soak.Check(*game, UIBattleMap::instance()->stageNo());
    EXPECT_EQ(soak.findingCount(), 0) << soak.findings().front().what;
}

// Judges made-up memory curves, so the verdict depends neither on the machine nor on a long run.
TEST(Soak, MemoryIsJudgedAfterItsWarmUp) {
    constexpr double MiB = 1024.0 * 1024.0;
    // Turns a function from hour to MiB into 25 hourly points, hours 0 to 24, each a pair of
    // seconds and bytes.
    auto points = [&](auto rssAt) {
        std::vector<std::pair<double, double>> p;
        for (int h = 0; h <= 24; ++h) p.emplace_back(h * 3600.0, rssAt(h) * MiB);
        return p;
    };
    // The verdict has to tell growth that stops early from growth that goes on. Climbing from 10
    // to 30 MiB by hour 3 and staying there is flat, and so is noise between 30 and 32. Rising
    // from 30 to 78 is not, nor is a single jump from 30 to 60 at hour 20, although the curve is
    // level on both sides of it.
    struct Case {
        const char* what;
        std::vector<std::pair<double, double>> points;
        bool flat;
    } cases[] = {
        {"level", points([](int) { return 40.0; }), true},
        {"a jump while warming up, then level", points([](int h) { return h < 3 ? 10.0 + 10 * h : 30.0; }),
         true},
        {"a little noise", points([](int h) { return 30.0 + (h % 3); }), true},
        {"a steady leak", points([](int h) { return 30.0 + 2.0 * h; }), false},
        {"a late jump", points([](int h) { return h < 20 ? 30.0 : 60.0; }), false},
    };
    for (const Case& c : cases) {
        const SoakChecker::Memory m = SoakChecker::JudgeMemory(c.points);
        EXPECT_TRUE(m.known) << c.what;
        EXPECT_EQ(m.flat, c.flat) << c.what;
        EXPECT_GE(m.peak, m.end) << c.what;
    }
    // Index 3 is the steady leak, so a case added before it shifts this number. Its slope is 2 MiB
    // per hour, and its start is the very first point, 30 MiB.
    const SoakChecker::Memory leak = SoakChecker::JudgeMemory(cases[3].points);
    EXPECT_NEAR(leak.growthPerHour / MiB, 2.0, 1e-6);
    EXPECT_EQ(leak.start, static_cast<int64_t>(30 * MiB));
    // With no points there is nothing to judge, and the result has to say so through known.
    EXPECT_FALSE(SoakChecker::JudgeMemory(std::vector<std::pair<double, double>>{}).known);
}

#endif
