#pragma once
#include <string>
#include <vector>

#include "sim/RunRecorder.h"
#include "sim/SimOptions.h"
#include "sim/SimRun.h"

namespace runehold::sim {

// Days cleared per stretch of game time (an hour for the report's table).
struct PeriodRow {
    int index = 0;  // 0 = the first stretch
    double start = 0, end = 0;
    int daysCleared = 0;  // replays after a fall included
    int newDays = 0;      // rise of the best day
    int dayAtEnd = 1, bestAtEnd = 1;
    int falls = 0;
    double goldAtEnd = 0;
    int wizardLevel = 0, towerLevel = 0;
};
std::vector<PeriodRow> Periods(const std::vector<RunSample>& samples, double width);

// Writes the balance report of a recorded run into `dir` (made when missing): CSV tables (samples,
// days, hours, blocks, kills, falls), SVG plots of them, index.html and summary.md linking them.
// False with `error` when the folder or a file cannot be written.
bool WriteReport(const std::string& dir, const RunRecorder& recorder, const SimSummary& summary,
                 const SimOptions& options, std::string& error, std::vector<std::string>* written = nullptr);

// Checks early that the report folder can be made and written (before a long run).
bool PrepareReportDir(const std::string& dir, std::string& error);

}  // namespace runehold::sim
