#pragma once
#include <string>
#include <vector>

// A small plotting kit for the balance report: line charts (linear or log y) and bar charts as
// stand-alone SVG text, with nice tick values, axis labels, a title and a legend.
namespace runehold::sim::plot {

// Ticks of a linear axis: 1, 2 or 5 times a power of ten apart, covering [lo, hi] with about
// `target` steps. `lo`/`hi` of the result are the rounded ends (multiples of the step).
struct Ticks {
    double lo = 0, hi = 1, step = 1;
    std::vector<double> values;
};
// The step alone: 1, 2 or 5 x 10^k nearest above range / target.
double NiceStep(double range, int target);
Ticks NiceTicks(double lo, double hi, int target = 6);
// Ticks of a log axis: powers of ten (every k-th one when there are many decades); with two decades
// or less also 2x and 5x. Ends at or below zero are replaced.
Ticks LogTicks(double lo, double hi);
// A tick label: as few digits as the step needs, thousands as "k"/"M"/"G" on round values.
std::string FormatTick(double v, double step);

struct Series {
    std::string name;
    std::vector<double> x, y;
    std::string color;     // empty: the palette's next colour
    bool markers = false;  // points instead of a line
    bool stepped = false;  // holds each value until the next x (levels, counts)
};

struct LineChart {
    std::string title, xLabel, yLabel;
    bool logY = false;  // values <= 0 are left out (the line breaks there)
    bool yFromZero = true;
    bool xFromZero = true;  // start the x axis at 0 when every x is at or above it
    std::vector<Series> series;
    int width = 860, height = 440;
};

struct BarSeries {
    std::string name;  // legend text (no legend for a single unnamed series)
    std::vector<double> values;
    std::string color;  // empty: the palette's next colour
};

struct BarChart {
    std::string title, xLabel, yLabel;
    std::vector<std::string> labels;
    std::vector<BarSeries> series;  // side by side in each slot; a horizontal chart draws the first
    bool horizontal = false;        // one row per label (long names)
    int width = 860, height = 440;
};

std::string RenderLineChart(const LineChart& chart);
std::string RenderBarChart(const BarChart& chart);

// Text made safe for XML character data and attribute values.
std::string XmlEscape(const std::string& text);

}  // namespace runehold::sim::plot
