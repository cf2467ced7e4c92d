/*
 * Turns a recorded run into a report folder with CSV tables, SVG plots and two pages, summary.md
 * and index.html, that link them. WriteReport first proves that the folder can be written, then
 * builds each file as one string and hands it to a Writer, which remembers the first failure while
 * the remaining files are still tried. Periods condenses the samples into equal stretches of game
 * time for the hourly table and the bar chart of days. The samples have to be in order of game
 * time, since the last one supplies the length of the run and most of the closing figures. Both
 * pages are filled from the same lists of figures, plots and tables, so they show the same
 * content.
 */
#include "sim/SimReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/BigInt.h"
#include "sim/RunTools.h"
#include "sim/SvgPlot.h"

namespace runehold::sim {

namespace {

// The game's short form, explained once on each page (the CSV tables keep plain numbers).
constexpr const char* kNotation =
    "Large numbers are written as the game shows them: the letter after a number counts thousands, "
    "a = 1000, b = a million, c = a billion, ... z, then aa, ab and on; 27.6a is 27,600 and 3.12b is "
    "3,120,000, cut (not rounded) to three digits. The CSV tables give the plain numbers.";

// `format` must hold exactly one conversion for a double. The result is cut at 63 characters.
std::string Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
std::string Sec(double v) {
    return Fmt("%.3f", v);
}
// Keeps ten significant digits and moves to an exponent for larger values, so 1500000 stays
// "1500000" and 12345678901 becomes "1.23456789e+10".
std::string Big(double v) {
    return Fmt("%.10g", v);
}
std::string Int(int64_t v) {
    return std::to_string(v);
}

// "1 h 05 min", "12 min 30 s", "45.2 s".
std::string Duration(double s) {
    // The larger units are cut, not rounded: 3959 s gives "1 h 05 min" although nearly six minutes
    // have passed. Only times below a minute are rounded, to a tenth of a second.
    char buf[64];
    if (s >= 3600)
        std::snprintf(buf, sizeof buf, "%d h %02d min", static_cast<int>(s / 3600),
                      static_cast<int>(std::fmod(s, 3600) / 60));
    else if (s >= 60)
        std::snprintf(buf, sizeof buf, "%d min %02d s", static_cast<int>(s / 60),
                      static_cast<int>(std::fmod(s, 60)));
    else
        std::snprintf(buf, sizeof buf, "%.1f s", s);
    return buf;
}

// Puts files into one folder and collects the outcome, so the caller can write many files in a row
// and ask once at the end whether one failed. `written` belongs to the caller, may be null, and
// receives bare file names without the folder.
class Writer {
  public:
    Writer(std::filesystem::path dir, std::vector<std::string>* written)
        : dir_(std::move(dir)), written_(written) {}
    // Replaces a file of the same name. Binary mode keeps the line ends as "\n" on each platform.
    bool Put(const std::string& name, const std::string& text) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f << text;
        // Closing flushes the buffered text, so a full disk shows up in the test below. A file
        // that could not be opened ends there too, because the stream is already in its failed
        // state.
        f.close();
        if (!f) {
            // Later failures do not overwrite the first one, which is the message the caller gets.
            if (error_.empty()) error_ = "cannot write " + path.string();
            return false;
        }
        if (written_) written_->push_back(name);
        return true;
    }
    const std::string& error() const { return error_; }

  private:
    std::filesystem::path dir_;
    std::vector<std::string>* written_;
    std::string error_;
};

// These words fill the `kind` column of samples.csv. The "?" after the switch is reached only by a
// value that is none of the enumerators.
const char* KindName(RunSample::Kind k) {
    switch (k) {
        case RunSample::Kind::Tick:
            return "tick";
        case RunSample::Kind::Clear:
            return "clear";
        case RunSample::Kind::Fall:
            return "fall";
        case RunSample::Kind::Rebirth:
            return "rebirth";
        case RunSample::Kind::End:
            return "end";
    }
    return "?";
}

// The time axis of the plots: minutes for runs up to three hours, hours beyond.
struct TimeAxis {
    // Seconds per unit of the axis. Plotted times are divided by it, so it has to change together
    // with the label.
    double div = 60;
    const char* label = "game time (minutes)";
    explicit TimeAxis(double span) {
        // Exactly three hours still counts as minutes and ends at 180, because the comparison is
        // strict.
        if (span > 3 * 3600) div = 3600, label = "game time (hours)";
    }
};

}  // namespace

// Goes through the samples once, handing each to a single stretch, and carries the latest state
// along in `last`. A stretch without samples therefore repeats the state before it and shows zero
// clears and falls.
std::vector<PeriodRow> Periods(const std::vector<RunSample>& samples, double width) {
    std::vector<PeriodRow> rows;
    // Written as a negation so that a NaN width is refused along with zero and negative ones.
    if (samples.empty() || !(width > 0)) return rows;
    const double tEnd = samples.back().gameTime;
    // A started stretch counts as a whole one: 5400 s at a width of 3600 gives two rows. The small
    // subtraction stops a rounding error from adding an empty row, so 7200.000001 s still gives
    // two. A run that ends at time zero gets one row.
    const int count = std::max(1, static_cast<int>(std::ceil(tEnd / width - 1e-9)));
    rows.resize(count);
    // The first sample is the baseline for new days, so a run continued from a save whose best day
    // is 40 does not count those days as reached in its first stretch.
    RunSample last = samples.front();
    size_t i = 0;
    for (int p = 0; p < count; ++p) {
        PeriodRow& r = rows[p];
        const int bestBefore = last.bestDay;
        r.index = p;
        r.start = p * width;
        // The last row ends with the run: for 5400 s it covers 3600 to 5400, not 3600 to 7200.
        r.end = std::min(tEnd, (p + 1) * width);
        const bool lastPeriod = p + 1 == count;
        // A sample exactly on a border belongs to the later stretch, so one at 3600 s opens the
        // second hour. The last stretch takes whatever is left, otherwise the final sample of a
        // run of exactly 7200 s would fit nowhere.
        while (i < samples.size() && (samples[i].gameTime < (p + 1) * width || lastPeriod)) {
            const RunSample& s = samples[i++];
            if (s.kind == RunSample::Kind::Clear) ++r.daysCleared;
            if (s.kind == RunSample::Kind::Fall) ++r.falls;
            last = s;
        }
        r.dayAtEnd = last.day;
        r.bestAtEnd = last.bestDay;
        // Growth of the best day, not a count of clears. Clearing old days again after a fall
        // raises `daysCleared` but leaves this at zero until the old best is passed.
        r.newDays = last.bestDay - bestBefore;
        r.goldAtEnd = last.gold;
        r.wizardLevel = last.wizardLevel;
        r.towerLevel = last.towerLevel;
    }
    return rows;
}

// Makes the folder with its parents and tries a real write. WriteReport calls it before building
// anything, and a folder that already exists is fine.
bool PrepareReportDir(const std::string& dir, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folder was already there. If `ec` is set, is_directory is not called and the
    // first error survives for the message.
    if (ec || !std::filesystem::is_directory(dir, ec)) {
        error =
            "report folder " + dir + " cannot be made: " + (ec ? ec.message() : std::string("not a folder"));
        return false;
    }
    // Writing a small file shows whether the folder really takes files, which covers rights,
    // read-only mounts and full disks alike.
    const std::filesystem::path probe = std::filesystem::path(dir) / ".runehold-report-probe";
    {
        std::ofstream f(probe);
        f << "x";
        // The write is buffered, so the stream's state says something about the disk only after
        // the close.
        f.close();
        if (!f) {
            error = "report folder " + dir + " cannot be written";
            return false;
        }
    }
    // A probe that cannot be removed does not make the folder unusable, so the error code is not
    // looked at here.
    std::filesystem::remove(probe, ec);
    return true;
}

// Writes the tables, then the plots, then the pages. The results of the single Put calls are not
// looked at, since the Writer's first error decides the return value at the end. After a failure
// the folder may hold part of a report, and `written`, when given, names the files that did
// succeed.
bool WriteReport(const std::string& dirName, const RunRecorder& rec, const SimSummary& summary,
                 const SimOptions& options, std::string& error, std::vector<std::string>* written) {
    if (!PrepareReportDir(dirName, error)) return false;
    Writer w(dirName, written);
    const std::vector<RunSample>& samples = rec.samples();

    // ---- CSV tables
    std::string csv =
        "kind,game_s,real_s,day,best_day,gold,red_gems,blue_gems,green_gems,wizard_level,tower_level,"
        "cleared,falls,rebirths,monster_kills,boss_kills,rss_mib,runes,runes_equipped\n";
    // The order of the fields has to match the header above column by column. A negative
    // `rssBytes` means that no memory reading exists and leaves the cell empty, so it cannot be
    // mistaken for a reading of zero.
    for (const RunSample& s : samples)
        csv += std::string(KindName(s.kind)) + "," + Sec(s.gameTime) + "," + Sec(s.realTime) + "," +
               Int(s.day) + "," + Int(s.bestDay) + "," + Big(s.gold) + "," + Big(s.redGems) + "," +
               Big(s.blueGems) + "," + Big(s.greenGems) + "," + Int(s.wizardLevel) + "," + Int(s.towerLevel) +
               "," + Int(s.cleared) + "," + Int(s.falls) + "," + Int(s.rebirths) + "," + Int(s.monsterKills) +
               "," + Int(s.bossKills) + "," +
               (s.rssBytes >= 0 ? Fmt("%.2f", s.rssBytes / kMiB) : std::string()) + "," + Int(s.runes) + "," +
               Int(s.runesEquipped) + "\n";
    w.Put("samples.csv", csv);

    // One row per clear; the day cleared is the one before the stage the sample shows.
    csv = "day,game_s,gold,wizard_level,tower_level,falls_so_far\n";
    // A day that is cleared again after a fall gets another row, so the day column can go back and
    // repeat.
    for (const RunSample& s : samples)
        if (s.kind == RunSample::Kind::Clear)
            csv += Int(s.day - 1) + "," + Sec(s.gameTime) + "," + Big(s.gold) + "," + Int(s.wizardLevel) +
                   "," + Int(s.towerLevel) + "," + Int(s.falls) + "\n";
    w.Put("days.csv", csv);

    // Kept for the chart of days further down, which uses the same rows when the run is long
    // enough.
    const std::vector<PeriodRow> hours = Periods(samples, 3600);
    csv =
        "hour,start_s,end_s,days_cleared,new_days,day_at_end,best_day_at_end,falls,gold_at_end,wizard_level,"
        "tower_level\n";
    // The index counts from 0 and the column from 1, so the stretch from 0 to 3600 s is hour 1.
    for (const PeriodRow& r : hours)
        csv += Int(r.index + 1) + "," + Sec(r.start) + "," + Sec(r.end) + "," + Int(r.daysCleared) + "," +
               Int(r.newDays) + "," + Int(r.dayAtEnd) + "," + Int(r.bestAtEnd) + "," + Int(r.falls) + "," +
               Big(r.goldAtEnd) + "," + Int(r.wizardLevel) + "," + Int(r.towerLevel) + "\n";
    w.Put("hours.csv", csv);

    csv = "first_day,last_day,start_s,end_s,seconds,falls,clears,rss_mib,partial\n";
    // A block spans ten days with both ends included: one that begins at day 11 is listed as 11 to
    // 20. The last column marks partial blocks with 1.
    for (const BlockRow& b : rec.blocks())
        csv += Int(b.firstDay) + "," + Int(b.firstDay + 9) + "," + Sec(b.startTime) + "," + Sec(b.endTime) +
               "," + Sec(b.endTime - b.startTime) + "," + Int(b.falls) + "," + Int(b.clears) + "," +
               (b.rssBytes >= 0 ? Fmt("%.2f", b.rssBytes / kMiB) : std::string()) + "," +
               (b.partial ? "1" : "0") + "\n";
    w.Put("blocks.csv", csv);

    csv = "kind,name,count\n";
    for (const KillRow& k : rec.kills()) csv += k.kind + "," + k.name + "," + Int(k.count) + "\n";
    w.Put("kills.csv", csv);

    // The day is taken as the fall's sample holds it, without the minus one that days.csv applies
    // to clears.
    csv = "game_s,day\n";
    for (const RunSample& s : samples)
        if (s.kind == RunSample::Kind::Fall) csv += Sec(s.gameTime) + "," + Int(s.day) + "\n";
    w.Put("falls.csv", csv);

    // ---- plots
    const double span = samples.empty() ? 0 : samples.back().gameTime;
    // Shared by the plots over game time, so they use one unit and can be compared side by side.
    // Without samples the span is 0 and the unit is minutes.
    const TimeAxis axis(span);
    // Turns the samples into one line, with `value` picking the number to draw. `stepped` is set
    // for values that jump, such as days and levels, and left off for gold and monster kills,
    // which change in many small amounts.
    auto series = [&](const std::string& name, auto value, bool stepped) {
        plot::Series s;
        s.name = name;
        s.stepped = stepped;
        for (const RunSample& r : samples) {
            s.x.push_back(r.gameTime / axis.div);
            s.y.push_back(value(r));
        }
        return s;
    };
    {
        plot::LineChart c;
        c.title = "Progress: day reached over game time";
        c.xLabel = axis.label;
        c.yLabel = "day";
        c.series.push_back(series(
            "day being played", [](const RunSample& s) { return double(s.day); }, true));
        c.series.push_back(series(
            "best day", [](const RunSample& s) { return double(s.bestDay); }, true));
        // Built by hand because only the fall samples become points; the helper above takes each
        // sample. Time is divided by the same unit, so the markers sit on the lines of this chart.
        plot::Series falls;
        falls.name = "tower fell";
        falls.markers = true;
        for (const RunSample& s : samples)
            if (s.kind == RunSample::Kind::Fall) {
                falls.x.push_back(s.gameTime / axis.div);
                falls.y.push_back(s.day);
            }
        c.series.push_back(falls);
        w.Put("progress.svg", plot::RenderLineChart(c));
    }
    {
        plot::LineChart c;
        c.title = "Gold held (log scale)";
        c.xLabel = axis.label;
        c.yLabel = "gold";
        // Gold grows through many orders of magnitude, and on a linear scale the early part of the
        // run would be pressed flat.
        c.logY = true;
        c.series.push_back(series(
            "gold in the wallet", [](const RunSample& s) { return s.gold; }, false));
        w.Put("gold.svg", plot::RenderLineChart(c));
    }
    {
        plot::LineChart c;
        c.title = "Wizard and tower levels";
        c.xLabel = axis.label;
        c.yLabel = "level";
        c.series.push_back(series(
            "wizard", [](const RunSample& s) { return double(s.wizardLevel); }, true));
        c.series.push_back(series(
            "tower", [](const RunSample& s) { return double(s.towerLevel); }, true));
        w.Put("levels.svg", plot::RenderLineChart(c));
    }
    {
        plot::LineChart c;
        c.title = "Monsters killed so far";
        c.xLabel = axis.label;
        c.yLabel = "kills";
        c.series.push_back(series(
            "monsters", [](const RunSample& s) { return double(s.monsterKills); }, false));
        w.Put("kills.svg", plot::RenderLineChart(c));
    }
    {
        // Bosses come one every ten days: on the monsters' scale their line would lie flat at zero.
        plot::LineChart c;
        c.title = "Bosses killed so far";
        c.xLabel = axis.label;
        c.yLabel = "kills";
        // Held in a variable first, since the helper does not set a colour.
        plot::Series bosses = series(
            "bosses (final bosses included)", [](const RunSample& s) { return double(s.bossKills); }, true);
        bosses.color = "#d62728";
        c.series.push_back(bosses);
        w.Put("boss_kills.svg", plot::RenderLineChart(c));
    }
    {
        plot::BarChart c;
        c.title = "Kills by kind";
        c.yLabel = "kills";
        c.horizontal = true;
        // A copy, because the recorder is const and its rows have to be sorted. kills.csv keeps
        // the recorder's own order.
        std::vector<KillRow> kills = rec.kills();
        // Puts monsters first, bosses second and other kinds last. The stable sort keeps the
        // recorder's order within each group.
        auto rank = [](const KillRow& k) { return k.kind == "monster" ? 0 : k.kind == "boss" ? 1 : 2; };
        std::stable_sort(kills.begin(), kills.end(),
                         [&](const KillRow& a, const KillRow& b) { return rank(a) < rank(b); });
        plot::BarSeries s;
        s.color = "#2ca02c";
        for (const KillRow& k : kills) {
            c.labels.push_back(k.name + " (" + k.kind + ")");
            s.values.push_back(static_cast<double>(k.count));
        }
        c.series.push_back(s);
        w.Put("kills_by_kind.svg", plot::RenderBarChart(c));
    }
    {
        // Hours for long runs; ten-minute stretches when there would be fewer than three hours.
        const bool byHour = span >= 3 * 3600;
        const std::vector<PeriodRow> rows = byHour ? hours : Periods(samples, 600);
        plot::BarChart c;
        c.title = byHour ? "Days per hour of play" : "Days per ten minutes of play";
        c.xLabel = byHour ? "hour of play" : "minutes of play (start of the stretch)";
        c.yLabel = "days";
        plot::BarSeries reached{"new days reached", {}, "#1f77b4"};
        plot::BarSeries cleared{"days cleared (replays after falls too)", {}, "#aec7e8"};
        for (const PeriodRow& r : rows) {
            // Hours are numbered from 1, while short stretches carry their starting minute, so the
            // third one (index 2) is labelled 20.
            c.labels.push_back(byHour ? Int(r.index + 1) : Int(r.index * 10));
            // The two bars differ by the days that were replayed: a stretch with eight clears of
            // which three repeated old days shows 5 and 8.
            reached.values.push_back(r.newDays);
            cleared.values.push_back(r.daysCleared);
        }
        c.series = {reached, cleared};
        w.Put("days_per_hour.svg", plot::RenderBarChart(c));
    }
    {
        plot::BarChart c;
        c.title = "Game seconds per block of ten days";
        c.xLabel = "first day of the block";
        c.yLabel = "game seconds";
        plot::BarSeries s{"", {}, "#ff7f0e"};
        // Partial blocks are drawn like whole ones, so their bar can be short simply because it
        // covers less play; blocks.csv is where they are marked.
        for (const BlockRow& b : rec.blocks()) {
            c.labels.push_back(Int(b.firstDay));
            s.values.push_back(b.endTime - b.startTime);
        }
        c.series.push_back(s);
        w.Put("blocks.svg", plot::RenderBarChart(c));
    }
    {
        plot::LineChart c;
        c.title = "Resident memory of the simulator";
        c.xLabel = axis.label;
        c.yLabel = "MiB";
        plot::Series s;
        s.name = "resident memory";
        s.color = "#9467bd";
        // Samples without a reading are left out, not drawn as zero, which would look like a
        // sudden drop in memory.
        for (const RunSample& r : samples)
            if (r.rssBytes >= 0) {
                s.x.push_back(r.gameTime / axis.div);
                s.y.push_back(r.rssBytes / kMiB);
            }
        // Laid over the line as markers at the time each block ended, so growth from block to
        // block can be seen apart from the movement in between.
        plot::Series blocks;
        blocks.name = "at the end of a block of ten days";
        blocks.color = "#ff7f0e";
        blocks.markers = true;
        for (const BlockRow& b : rec.blocks())
            if (b.rssBytes >= 0) {
                blocks.x.push_back(b.endTime / axis.div);
                blocks.y.push_back(b.rssBytes / kMiB);
            }
        c.series = {s, blocks};
        w.Put("memory.svg", plot::RenderLineChart(c));
    }

    // ---- the pages that link it all
    const RunSample last = samples.empty() ? RunSample{} : samples.back();
    // Zero when there are no samples or no game time has passed, in which case the rates below
    // show "-" instead of dividing by it.
    const double hoursPlayed = span / 3600.0;
    // Most rows come from the last sample; the runes equipped, the rune levels bought and the
    // simulator speed come from the summary. New days per hour leaves out what a continued save
    // brought along: going from best day 40 to 70 in two hours gives 15.0. Gold goes through
    // BigInt to get the short form that the notation text explains.
    std::vector<std::pair<std::string, std::string>> figures = {
        {"game time", Duration(span)},
        {"days cleared", Int(last.cleared)},
        {"days cleared per hour of play", hoursPlayed > 0 ? Fmt("%.1f", last.cleared / hoursPlayed) : "-"},
        {"new days per hour of play",
         hoursPlayed > 0 && !samples.empty()
             ? Fmt("%.1f", (last.bestDay - samples.front().bestDay) / hoursPlayed)
             : "-"},
        {"day at the end (best)", Int(last.day) + " (" + Int(last.bestDay) + ")"},
        {"falls", Int(last.falls)},
        {"rebirths", Int(last.rebirths)},
        {"runes owned at the end (in slots)", Int(last.runes) + " (" + Int(last.runesEquipped) + ")"},
        {"runes equipped / rune levels bought", Int(summary.runesEquipped) + " / " + Int(summary.runeLevelUps)},
        {"gold at the end", BigInt(last.gold).ToString()},
        {"wizard / tower level", Int(last.wizardLevel) + " / " + Int(last.towerLevel)},
        {"kills: monsters / bosses", Int(last.monsterKills) + " / " + Int(last.bossKills)},
        {"seed, tap rate", Int(static_cast<int64_t>(options.seed)) + ", " + Fmt("%g", options.tapRate) +
                               " taps/s" + (options.spend ? "" : ", no spending")},
        {"simulator speed", summary.playSeconds > 0 ? Fmt("%.0f", summary.gameSeconds / summary.playSeconds) +
                                                          " game s per wall s"
                                                    : "-"},
    };
    // The names must match those passed to Put above, because the pages find the pictures by them.
    // The order here is the order on the pages.
    const std::vector<std::pair<std::string, std::string>> plots = {
        {"progress.svg", "Day reached over game time, with the falls"},
        {"days_per_hour.svg", "Days cleared per stretch of play"},
        {"blocks.svg", "Time per block of ten days"},
        {"gold.svg", "Gold held"},
        {"levels.svg", "Wizard and tower levels"},
        {"kills.svg", "Monsters killed so far"},
        {"boss_kills.svg", "Bosses killed so far"},
        {"kills_by_kind.svg", "Kills by kind"},
        {"memory.svg", "Resident memory"},
    };
    // These names too must match the files written above. The description of samples.csv takes its
    // tick interval from the recorder, so it follows the run's actual setting.
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"samples.csv",
         "every sample (ticks every " + Fmt("%g", rec.interval()) + " game s, clears, falls, rebirths)"},
        {"days.csv", "one row per cleared day"},
        {"hours.csv", "one row per hour of play"},
        {"blocks.csv", "one row per block of ten days (time, falls, memory)"},
        {"kills.csv", "kills by kind"},
        {"falls.csv", "the falls"},
    };

    std::string md =
        "# Runehold balance report\n\n" + std::string(kNotation) + "\n\n| figure | value |\n|---|---|\n";
    for (const auto& [k, v] : figures) md += "| " + k + " | " + v + " |\n";
    md += "\n## Plots\n\n";
    // The blank lines around heading and image make them separate Markdown blocks. Links are bare
    // file names, so the report folder can be moved as a whole.
    for (const auto& [file, what] : plots) md += "### " + what + "\n\n![" + what + "](" + file + ")\n\n";
    md += "## Tables\n\n";
    for (const auto& [file, what] : tables) md += "- [" + file + "](" + file + "): " + what + "\n";
    w.Put("summary.md", md);

    using plot::XmlEscape;
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>Runehold balance "
        "report</title>\n"
        "<style>body{font-family:sans-serif;margin:24px;color:#222;max-width:940px}table{border-collapse:"
        "collapse}"
        "td{border-bottom:1px solid #ddd;padding:4px 12px}img{display:block;margin:8px 0 28px;border:1px "
        "solid #eee}"
        "</style>\n</head>\n<body>\n<h1>Runehold balance report</h1>\n<p>" +
        XmlEscape(kNotation) + "</p>\n<table>\n";
    // Texts are escaped before they enter the page, so a "<" or "&" in a value cannot break the
    // markup. File names go in as they are, being fixed names from the lists above.
    for (const auto& [k, v] : figures)
        html += "<tr><td>" + XmlEscape(k) + "</td><td>" + XmlEscape(v) + "</td></tr>\n";
    html += "</table>\n";
    for (const auto& [file, what] : plots)
        html +=
            "<h2>" + XmlEscape(what) + "</h2>\n<img src=\"" + file + "\" alt=\"" + XmlEscape(what) + "\">\n";
    html += "<h2>Tables</h2>\n<ul>\n";
    for (const auto& [file, what] : tables)
        html += "<li><a href=\"" + file + "\">" + file + "</a>: " + XmlEscape(what) + "</li>\n";
    html += "</ul>\n</body>\n</html>\n";
    w.Put("index.html", html);

    // Checked only now, so one file that fails does not keep the others from being written. The
    // caller gets the first failure, with the path of that file.
    if (!w.error().empty()) {
        error = w.error();
        return false;
    }
    return true;
}

}  // namespace runehold::sim
