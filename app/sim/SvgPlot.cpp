/*
 * Builds line and bar charts as SVG text by appending to one string, so the order of the appends
 * is also the painting order and later shapes cover earlier ones. Both renderers take the same
 * path: write the header, find the range of the usable values, round it to tick values, map data
 * to pixels through small lambdas, then draw grid, labels, data and legend before closing the svg
 * element. The tick functions set the scale as well as the labels, since their rounded ends become
 * the ends of the value axis. Values that are not finite are kept out of the ranges and the
 * drawing: a line breaks there, a bar counts as zero.
 */
#include "sim/SvgPlot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace runehold::sim::plot {

namespace {

const char* const kPalette[] = {"#1f77b4", "#d62728", "#2ca02c", "#ff7f0e",
                                "#9467bd", "#8c564b", "#e377c2", "#17becf"};
// Derived from the array, so colours can be added or removed without touching the wrap-around in
// ColorOf and colorAt.
constexpr int kPaletteSize = sizeof(kPalette) / sizeof(kPalette[0]);

// Margins in pixels around the plot area. The bottom one has to hold the tick labels 18 below the
// plot and the axis title 44 below it, so it cannot shrink much under 58.
constexpr int kLeft = 78, kRight = 24, kTop = 46, kBottom = 58;
const char* const kFont = "font-family=\"DejaVu Sans, Arial, Helvetica, sans-serif\"";

// A coordinate with one decimal, which is finer than any screen needs and keeps the files small.
std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    std::string s = buf;
    // 12.0 is written as "12", while 12.5 keeps its decimal.
    if (s.size() > 2 && s.compare(s.size() - 2, 2, ".0") == 0) s.resize(s.size() - 2);
    // A tiny negative such as -0.04 prints as "-0.0" and has just been cut to "-0".
    if (s == "-0") s = "0";
    return s;
}

// SVG y grows downward, so y0 is the top edge and y0 + h the bottom, where the horizontal axis
// lies.
struct Frame {
    double x0, y0, w, h;  // plot area in pixels
};

// Opens the svg element and leaves it open; each renderer has to append the closing tag itself.
// The white rectangle comes first because it would cover whatever was drawn before it.
void Header(std::string& svg, int width, int height, const std::string& title) {
    svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    svg += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " +
           std::to_string(height) + "\">\n";
    svg += "<title>" + XmlEscape(title) + "</title>\n";
    svg += "<rect x=\"0\" y=\"0\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" fill=\"#ffffff\"/>\n";
    svg += "<text x=\"" + std::to_string(kLeft) + "\" y=\"28\" " + kFont +
           " font-size=\"17\" font-weight=\"bold\" fill=\"#222222\">" + XmlEscape(title) + "</text>\n";
}

// Here y is the text baseline, not its middle, which is why callers add about 4 to centre a label
// on a line. The text is escaped, but `extra` goes into the tag as it is and must be ready-made
// attributes with a leading space.
void Text(std::string& svg, double x, double y, const std::string& text, const char* anchor, int size = 12,
          const char* extra = "") {
    svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + kFont + " font-size=\"" +
           std::to_string(size) + "\" fill=\"#333333\" text-anchor=\"" + anchor + "\"" + extra + ">" +
           XmlEscape(text) + "</text>\n";
}

void AxisLabels(std::string& svg, const Frame& f, const std::string& xLabel, const std::string& yLabel) {
    if (!xLabel.empty()) Text(svg, f.x0 + f.w / 2, f.y0 + f.h + 44, xLabel, "middle", 13);
    if (!yLabel.empty()) {
        // The point is used twice, as the text anchor and as the centre of the rotation. If the
        // two differed, the turned label would swing away from its place.
        const double x = 18, y = f.y0 + f.h / 2;
        svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + kFont +
               " font-size=\"13\" fill=\"#333333\" text-anchor=\"middle\" transform=\"rotate(-90 " + Num(x) +
               " " + Num(y) + ")\">" + XmlEscape(yLabel) + "</text>\n";
    }
}

// One stroke down the left edge and along the bottom; the top and right sides stay open.
void AxisLines(std::string& svg, const Frame& f) {
    svg += "<path d=\"M" + Num(f.x0) + " " + Num(f.y0) + " V" + Num(f.y0 + f.h) + " H" + Num(f.x0 + f.w) +
           "\" fill=\"none\" stroke=\"#444444\" stroke-width=\"1\"/>\n";
}

// A log-axis label: 1 to 1000 written out, above that 10 with a raised exponent.
void LogLabel(std::string& svg, double x, double y, double value) {
    // Rounds because log10 of a power of ten may come out a hair off. The value must be a power of
    // ten: 20 would be labelled by its rounded exponent 1 if it got past the first branch.
    const int e = static_cast<int>(std::lround(std::log10(value)));
    if (e >= 0 && e <= 3) {
        Text(svg, x, y, FormatTick(value, value), "end");
        return;
    }
    // The raised exponent is a smaller tspan shifted up by 6 pixels. Negative exponents come here
    // too, so 0.01 becomes 10 with a raised -2.
    svg += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" " + kFont +
           " font-size=\"12\" fill=\"#333333\" text-anchor=\"end\">10<tspan dy=\"-6\" font-size=\"9\">" +
           std::to_string(e) + "</tspan></text>\n";
}

// An empty colour takes the palette entry at `index`, wrapping round, so the ninth series looks
// like the first.
std::string ColorOf(const Series& s, int index) {
    return s.color.empty() ? kPalette[index % kPaletteSize] : s.color;
}

bool Usable(double v) {
    return std::isfinite(v);
}

// A bar's own value: three significant digits, thousands as k/M/G/T.
std::string ValueLabel(double v) {
    char buf[32];
    const double a = std::fabs(v);
    if (a < 1e4) {
        // Whole numbers below 10000 are written in full, 1234 as "1234", while 12.345 becomes
        // "12.3".
        if (v == std::round(v))
            std::snprintf(buf, sizeof buf, "%.0f", v);
        else
            std::snprintf(buf, sizeof buf, "%.3g", v);
        return buf;
    }
    static const struct {
        double size;
        const char* suffix;
    } units[] = {{1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "k"}};
    // From 1e15 on the T suffix would no longer give a short figure, so the exponent form takes
    // over.
    if (a >= 1e15) {
        std::snprintf(buf, sizeof buf, "%.3g", v);
        return buf;
    }
    // The units run from large to small, so the first that fits is the largest: 2500000 becomes
    // "2.5M" and not "2500k".
    for (const auto& u : units)
        if (a >= u.size) {
            std::snprintf(buf, sizeof buf, "%.3g%s", v / u.size, u.suffix);
            break;
        }
    return buf;
}

}  // namespace

// Works in one pass over the input, so the ampersand of an entity just written is not escaped
// again. Calling it twice on the same text would do that.
std::string XmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            // The cast to unsigned matters where char is signed: the bytes of a multi-byte UTF-8
            // character would be negative, count as control characters and turn into spaces.
            default:
                // Control characters are not allowed in XML 1.0 text.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t')
                    out += ' ';
                else
                    out += c;
        }
    }
    return out;
}

double NiceStep(double range, int target) {
    // The negated test also catches NaN, for which a plain `range <= 0` would be false.
    if (!(range > 0) || !std::isfinite(range)) return 1;
    if (target < 1) target = 1;
    // Splits the raw step into a power of ten and a factor from 1 up to 10. A range of 100 with
    // target 6 gives 16.67, so mag is 10, f is 1.667 and the step becomes 20.
    const double raw = range / target;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    const double f = raw / mag;
    double nice = 10;
    // The small tolerance keeps a factor of 2.0000000001, left by rounding, from jumping to 5. A
    // factor above 5 keeps the default of 10.
    if (f <= 1 + 1e-9)
        nice = 1;
    else if (f <= 2 + 1e-9)
        nice = 2;
    else if (f <= 5 + 1e-9)
        nice = 5;
    return nice * mag;
}

Ticks NiceTicks(double lo, double hi, int target) {
    Ticks t;
    if (!std::isfinite(lo) || !std::isfinite(hi)) lo = 0, hi = 1;
    if (hi < lo) std::swap(lo, hi);
    // A single value gets a range around it, otherwise the axis would have no length: 50 becomes
    // 45 to 55, and 0 becomes -1 to 1.
    if (hi == lo) {
        const double d = lo == 0 ? 1 : std::fabs(lo) * 0.1;
        lo -= d;
        hi += d;
    }
    t.step = NiceStep(hi - lo, target);
    // Rounds the ends outward to multiples of the step; 0 to 97 with step 20 becomes 0 to 100. The
    // tolerance stops an end that already is a multiple, but for rounding, from gaining an extra
    // step.
    t.lo = std::floor(lo / t.step + 1e-9) * t.step;
    t.hi = std::ceil(hi / t.step - 1e-9) * t.step;
    // Counting the steps and computing each tick from its index avoids the error that repeated
    // addition would build up, which could drop the last tick.
    const int n = static_cast<int>(std::lround((t.hi - t.lo) / t.step));
    for (int i = 0; i <= n; ++i) {
        double v = t.lo + i * t.step;
        // Turns a rounding remainder near zero into a true 0.
        if (std::fabs(v) < t.step * 1e-9) v = 0;
        t.values.push_back(v);
    }
    return t;
}

Ticks LogTicks(double lo, double hi) {
    Ticks t;
    // A log axis has no place for zero, negative or NaN ends. The lower end falls back to 1 first,
    // because the upper end may be derived from it.
    if (!(lo > 0) || !std::isfinite(lo)) lo = 1;
    if (!(hi > 0) || !std::isfinite(hi)) hi = lo * 10;
    if (hi < lo) std::swap(lo, hi);
    int e0 = static_cast<int>(std::floor(std::log10(lo) + 1e-9));
    int e1 = static_cast<int>(std::ceil(std::log10(hi) - 1e-9));
    // At least one decade is needed, or the log scale in RenderLineChart would divide by zero.
    if (e1 <= e0) e1 = e0 + 1;
    const int decades = e1 - e0;
    int stride = 1;
    if (decades > 8) {
        // A round stride: 10^0, 10^10, 10^20 reads better than 10^0, 10^39, 10^78.
        for (int candidate : {2, 3, 5, 10, 20, 25, 50, 100}) {
            // Takes the smallest candidate that leaves at most 8 strides. For 20 decades 2 is too
            // small (16) and 3 is enough (24).
            stride = candidate;
            if (decades <= 8 * candidate) break;
        }
        // Labels on multiples of the stride read better (1, 10^3, 10^6 rather than 10^1, 10^4 ...).
        e0 = static_cast<int>(std::floor(static_cast<double>(e0) / stride)) * stride;
        // Dividing as double and rounding outward is right for negative exponents too: -5 with
        // stride 3 goes to -6, where integer division would give -3 and cut off data.
        e1 = static_cast<int>(std::ceil(static_cast<double>(e1) / stride)) * stride;
    }
    // Gold can reach the largest double; 10^309 and beyond are infinite.
    e0 = std::max(e0, -307);
    // After this cut the end need not be a multiple of the stride. From 10^0 to 10^308 the stride
    // is 50, so the last tick is 10^300 while the axis still ends at 10^308.
    e1 = std::min(e1, 308);
    t.lo = std::pow(10.0, e0);
    t.hi = std::pow(10.0, e1);
    // On a log axis the step is a number of decades, not a difference between values, so it is no
    // use as the step for FormatTick.
    t.step = stride;
    for (int e = e0; e <= e1; e += stride) {
        const double p = std::pow(10.0, e);
        t.values.push_back(p);
        // Between 1 and 100 this yields 1, 2, 5, 10, 20, 50, 100. The last power gets no 2x and 5x
        // lines, as they would lie beyond the end of the axis.
        if (decades <= 2 && e < e1) {
            t.values.push_back(2 * p);
            t.values.push_back(5 * p);
        }
    }
    return t;
}

std::string FormatTick(double v, double step) {
    if (!std::isfinite(v)) return "?";
    // Without a usable step the value serves as its own, so the digits follow from the value
    // alone.
    if (step <= 0 || !std::isfinite(step)) step = std::fabs(v) > 0 ? std::fabs(v) : 1;
    // Needed before the exponent form below, which would print a rounding remainder as something
    // like 1e-17.
    if (std::fabs(v) < step * 1e-9) return "0";
    char buf[48];
    const double a = std::fabs(v);
    if (a >= 1e15 || a < 1e-4) {
        std::snprintf(buf, sizeof buf, "%.3g", v);
        return buf;
    }
    struct Unit {
        double size;
        const char* suffix;
    };
    static const Unit units[] = {{1e12, "T"}, {1e9, "G"}, {1e6, "M"}, {1e3, "k"}};
    double scale = 1;
    const char* suffix = "";
    // The unit follows from the value, not from the step, so one axis can carry both 800k and
    // 1.0M.
    if (a >= 1e4)
        for (const Unit& u : units)
            if (a >= u.size) {
                scale = u.size;
                suffix = u.suffix;
                break;
            }
    // The digits are counted in the chosen unit. With step 2500, the value 12500 has the scale
    // 1000 and s = 2.5; the whole-number test below then adds one digit and gives "12.5k".
    const double s = step / scale;
    int decimals = 0;
    if (s < 1) decimals = static_cast<int>(std::ceil(-std::log10(s) - 1e-9));
    // A step of 2.5 or 0.25 needs one more digit than its power of ten says.
    const double shifted = s * std::pow(10.0, decimals);
    if (std::fabs(shifted - std::round(shifted)) > 1e-6) ++decimals;
    decimals = std::min(decimals, 6);
    std::snprintf(buf, sizeof buf, "%.*f%s", decimals, v / scale, suffix);
    return buf;
}

std::string RenderLineChart(const LineChart& chart) {
    std::string svg;
    svg.reserve(16384);
    Header(svg, chart.width, chart.height, chart.title);
    const Frame f{static_cast<double>(kLeft), static_cast<double>(kTop),
                  static_cast<double>(chart.width - kLeft - kRight),
                  static_cast<double>(chart.height - kTop - kBottom)};

    // The bounds start inverted, so if no point is usable xmin stays above xmax, which is how
    // `empty` is found.
    double xmin = std::numeric_limits<double>::infinity(), xmax = -xmin;
    double ymin = xmin, ymax = -xmin;
    for (const Series& s : chart.series)
        for (size_t i = 0; i < s.x.size() && i < s.y.size(); ++i) {
            const double x = s.x[i], y = s.y[i];
            // This filter must match the one in the drawing loops; a point drawn but not counted
            // here could fall outside the axes.
            if (!Usable(x) || !Usable(y) || (chart.logY && !(y > 0))) continue;
            xmin = std::min(xmin, x), xmax = std::max(xmax, x);
            ymin = std::min(ymin, y), ymax = std::max(ymax, y);
        }
    const bool empty = !(xmin <= xmax);
    if (empty) xmin = 0, xmax = 1, ymin = chart.logY ? 1 : 0, ymax = chart.logY ? 10 : 1;
    // The axis is only ever stretched down to zero; data that starts below zero keeps its own
    // start.
    if (chart.xFromZero && xmin > 0) xmin = 0;
    // Comes after the stretch to zero, since that may already have given a width. A lone point at
    // 5 yields 0 to 5, a lone point at 0 needs this line and yields 0 to 1.
    if (xmax == xmin) xmax = xmin + 1;

    Ticks yt;
    // The log axis ignores yFromZero, having no zero. On a linear one zero is taken in from either
    // side, so data that is all negative has it at the top.
    if (chart.logY)
        yt = LogTicks(ymin, ymax);
    else
        yt = NiceTicks(chart.yFromZero ? std::min(0.0, ymin) : ymin,
                       chart.yFromZero ? std::max(0.0, ymax) : ymax, 6);
    // These ticks may reach past the data. The x scale keeps xmin and xmax, so ticks outside them
    // are skipped below, whereas the y scale uses the rounded ends.
    Ticks xt = NiceTicks(xmin, xmax, 8);

    auto px = [&](double x) { return f.x0 + (x - xmin) / (xmax - xmin) * f.w; };
    auto py = [&](double y) {
        double r;
        if (chart.logY)
            r = (std::log10(y) - std::log10(yt.lo)) / (std::log10(yt.hi) - std::log10(yt.lo));
        else
            r = (y - yt.lo) / (yt.hi - yt.lo);
        // Turned over, because larger values belong higher up and pixels count downward.
        return f.y0 + f.h - r * f.h;
    };

    // Grid and tick labels.
    svg += "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    for (double v : yt.values)
        svg += "<path d=\"M" + Num(f.x0) + " " + Num(py(v)) + " H" + Num(f.x0 + f.w) + "\"/>\n";
    for (double v : xt.values)
        if (v >= xmin && v <= xmax)
            svg += "<path d=\"M" + Num(px(v)) + " " + Num(f.y0) + " V" + Num(f.y0 + f.h) + "\"/>\n";
    svg += "</g>\n";
    for (double v : yt.values) {
        if (chart.logY) {
            // Only the powers of ten carry a label when 2x and 5x lines are drawn too.
            const double e = std::log10(v);
            if (std::fabs(e - std::round(e)) < 1e-9)
                LogLabel(svg, f.x0 - 6, py(v) + 4, v);
            else
                Text(svg, f.x0 - 6, py(v) + 4, FormatTick(v, v), "end", 10);
        } else {
            Text(svg, f.x0 - 6, py(v) + 4, FormatTick(v, yt.step), "end");
        }
    }
    for (double v : xt.values)
        if (v >= xmin && v <= xmax) Text(svg, px(v), f.y0 + f.h + 18, FormatTick(v, xt.step), "middle");
    AxisLines(svg, f);
    AxisLabels(svg, f, chart.xLabel, chart.yLabel);
    if (empty) Text(svg, f.x0 + f.w / 2, f.y0 + f.h / 2, "no data", "middle", 14);

    // The series, clipped to the plot area.
    svg += "<defs><clipPath id=\"plot\"><rect x=\"" + Num(f.x0) + "\" y=\"" + Num(f.y0 - 4) + "\" width=\"" +
           Num(f.w + 4) + "\" height=\"" + Num(f.h + 8) + "\"/></clipPath></defs>\n";
    svg += "<g clip-path=\"url(#plot)\">\n";
    int index = 0;
    for (const Series& s : chart.series) {
        // Counts marker series too, before their `continue`, so the colours agree with those the
        // legend works out by position.
        const std::string color = ColorOf(s, index++);
        std::string d;
        // Far outside the picture, so the first marker is not taken for a repeat.
        double lastX = -1e9, lastY = -1e9;
        bool penDown = false;
        const size_t n = std::min(s.x.size(), s.y.size());
        if (s.markers) {
            svg += "<g fill=\"" + color + "\" stroke=\"#ffffff\" stroke-width=\"0.8\">\n";
            for (size_t i = 0; i < n; ++i) {
                const double x = s.x[i], y = s.y[i];
                if (!Usable(x) || !Usable(y) || (chart.logY && !(y > 0))) continue;
                const double X = px(x), Y = py(y);
                // Markers on the same pixel add nothing.
                if (std::fabs(X - lastX) < 1.5 && std::fabs(Y - lastY) < 1.5) continue;
                svg += "<circle cx=\"" + Num(X) + "\" cy=\"" + Num(Y) + "\" r=\"3.2\"/>\n";
                lastX = X, lastY = Y;
            }
            svg += "</g>\n";
            continue;
        }
        for (size_t i = 0; i < n; ++i) {
            const double x = s.x[i], y = s.y[i];
            if (!Usable(x) || !Usable(y) || (chart.logY && !(y > 0))) {
                // Lifting the pen makes the next usable point start with a new M, which leaves a
                // gap instead of a line across the missing values.
                penDown = false;
                continue;
            }
            const double X = px(x), Y = py(y);
            if (!penDown) {
                d += "M" + Num(X) + " " + Num(Y);
                penDown = true;
                lastX = X, lastY = Y;
                continue;
            }
            // Thousands of samples would land on the same pixels; keep the ones that move the line.
            const bool last = i + 1 == n;
            // The distance is measured from the last point written, not the last one read, so a
            // slow drift adds up until it is drawn. The final sample is exempt so that the line
            // reaches its end.
            if (!last && std::fabs(X - lastX) < 0.75 && std::fabs(Y - lastY) < 0.75) continue;
            // A stepped line goes across at the old height and then up or down: from (10, 50) to
            // (20, 30) it appends "H20 V30". With equal heights a straight line is the same.
            if (s.stepped && Y != lastY)
                d += " H" + Num(X) + " V" + Num(Y);
            else
                d += " L" + Num(X) + " " + Num(Y);
            lastX = X, lastY = Y;
        }
        if (!d.empty())
            svg += "<path d=\"" + d + "\" fill=\"none\" stroke=\"" + color +
                   "\" stroke-width=\"2\" stroke-linejoin=\"round\" stroke-linecap=\"round\"/>\n";
    }
    svg += "</g>\n";

    // Legend in the upper left corner of the plot, where rising curves leave room.
    if (!chart.series.empty()) {
        size_t longest = 0;
        for (const Series& s : chart.series) longest = std::max(longest, s.name.size());
        // There is no text measuring here; 7 pixels per byte of the longest name is an estimate.
        // Two series with a longest name of 10 give a box of 110 by 44.
        const double lw = 40 + 7.0 * static_cast<double>(longest), lh = 8 + 18.0 * chart.series.size();
        const double lx = f.x0 + 10, ly = f.y0 + 8;
        svg += "<rect x=\"" + Num(lx) + "\" y=\"" + Num(ly) + "\" width=\"" + Num(lw) + "\" height=\"" +
               Num(lh) + "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#cccccc\"/>\n";
        index = 0;
        for (const Series& s : chart.series) {
            const std::string color = ColorOf(s, index);
            const double y = ly + 16 + 18.0 * index;
            if (s.markers)
                svg += "<circle cx=\"" + Num(lx + 17) + "\" cy=\"" + Num(y - 4) + "\" r=\"3.2\" fill=\"" +
                       color + "\"/>\n";
            else
                svg += "<path d=\"M" + Num(lx + 6) + " " + Num(y - 4) + " H" + Num(lx + 28) + "\" stroke=\"" +
                       color + "\" stroke-width=\"2.5\"/>\n";
            Text(svg, lx + 34, y, s.name, "start");
            ++index;
        }
    }
    svg += "</svg>\n";
    return svg;
}

std::string RenderBarChart(const BarChart& chart) {
    std::string svg;
    svg.reserve(8192);
    const size_t n = chart.labels.size();
    const size_t k = chart.series.size();
    // Makes the value lists fit the labels: a missing, negative or non-finite value reads as 0,
    // and values beyond the last label are not asked for.
    auto valueAt = [&](size_t si, size_t i) {
        const std::vector<double>& v = chart.series[si].values;
        return i < v.size() && Usable(v[i]) ? std::max(0.0, v[i]) : 0.0;
    };
    auto colorAt = [&](size_t si) {
        return chart.series[si].color.empty() ? std::string(kPalette[si % kPaletteSize])
                                              : chart.series[si].color;
    };
    double vmax = 0;
    for (size_t si = 0; si < k; ++si)
        for (size_t i = 0; i < n; ++i) vmax = std::max(vmax, valueAt(si, i));
    // Means no labels or no series. A chart whose values are all zero is not empty and gets an
    // axis from 0 to 1.
    const bool empty = n == 0 || k == 0;

    if (chart.horizontal) {
        size_t longest = 0;
        for (size_t i = 0; i < n; ++i) longest = std::max(longest, chart.labels[i].size());
        // The left margin grows with the longest label, within 78 and 220 pixels: 20 characters
        // give 156, 40 stop at 220.
        const double left = std::min(220.0, std::max(static_cast<double>(kLeft), 16 + 7.0 * longest));
        const double row = 20;
        // Each row gets at least 20 pixels, so a long list makes the picture taller than asked: 30
        // labels need 46 + 58 + 600 = 704.
        const int height = std::max(chart.height, static_cast<int>(kTop + kBottom + row * n));
        Header(svg, chart.width, height, chart.title);
        // The further 40 pixels taken off the width leave room for the value written to the right
        // of the longest bar.
        const Frame f{left, static_cast<double>(kTop), chart.width - left - kRight - 40,
                      height - kTop - kBottom + 0.0};
        const Ticks t = NiceTicks(0, vmax > 0 ? vmax : 1, 6);
        auto px = [&](double v) { return f.x0 + (v - t.lo) / (t.hi - t.lo) * f.w; };
        svg += "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
        for (double v : t.values)
            svg += "<path d=\"M" + Num(px(v)) + " " + Num(f.y0) + " V" + Num(f.y0 + f.h) + "\"/>\n";
        svg += "</g>\n";
        for (double v : t.values) Text(svg, px(v), f.y0 + f.h + 18, FormatTick(v, t.step), "middle");
        const double rh = n ? f.h / n : f.h;
        for (size_t i = 0; i < n && !empty; ++i) {
            const double v = valueAt(0, i);
            const double y = f.y0 + rh * i;
            // The bar fills the middle 70 % of its row, with 15 % free above and below.
            svg += "<rect x=\"" + Num(f.x0) + "\" y=\"" + Num(y + rh * 0.15) + "\" width=\"" +
                   Num(px(v) - f.x0) + "\" height=\"" + Num(rh * 0.7) + "\" fill=\"" + colorAt(0) + "\"/>\n";
            Text(svg, f.x0 - 6, y + rh / 2 + 4, chart.labels[i], "end");
            Text(svg, px(v) + 4, y + rh / 2 + 4, ValueLabel(v), "start", 11);
        }
        if (empty) Text(svg, f.x0 + f.w / 2, f.y0 + f.h / 2, "no data", "middle", 14);
        AxisLines(svg, f);
        AxisLabels(svg, f, chart.xLabel, "");
        // The values run along the bottom in this layout, so the y label is written there, level
        // and not turned.
        if (!chart.yLabel.empty()) Text(svg, f.x0 + f.w / 2, f.y0 + f.h + 44, chart.yLabel, "middle", 13);
        svg += "</svg>\n";
        return svg;
    }

    Header(svg, chart.width, chart.height, chart.title);
    const Frame f{static_cast<double>(kLeft), static_cast<double>(kTop),
                  static_cast<double>(chart.width - kLeft - kRight),
                  static_cast<double>(chart.height - kTop - kBottom)};
    // Head room for the legend above the highest bar.
    const bool legend = k > 1 || (k == 1 && !chart.series[0].name.empty());
    // With a legend a highest bar of 100 is treated as 115, which moves the axis end from 100 to
    // 120.
    const Ticks t = NiceTicks(0, vmax > 0 ? vmax * (legend ? 1.15 : 1.0) : 1, 6);
    auto py = [&](double v) { return f.y0 + f.h - (v - t.lo) / (t.hi - t.lo) * f.h; };
    svg += "<g stroke=\"#e3e3e3\" stroke-width=\"1\">\n";
    for (double v : t.values)
        svg += "<path d=\"M" + Num(f.x0) + " " + Num(py(v)) + " H" + Num(f.x0 + f.w) + "\"/>\n";
    svg += "</g>\n";
    for (double v : t.values) Text(svg, f.x0 - 6, py(v) + 4, FormatTick(v, t.step), "end");
    const double slot = n ? f.w / n : f.w;
    // The bars of a slot share 76 % of it, which leaves 12 % on each side. A slot of 100 with two
    // series has bars of 38 starting at 12 and 50.
    const double barW = k ? slot * 0.76 / k : slot;
    // Labels every few slots so that they do not run into each other.
    size_t longest = 1;
    for (size_t i = 0; i < n; ++i) longest = std::max(longest, chart.labels[i].size());
    // Estimates the label width at 7 pixels per byte plus 8 as a gap. Labels of 10 need 78, so in
    // slots of 30 every third one is written. The lower bound of 1 on the slot keeps very narrow
    // slots from blowing up the quotient.
    const size_t every =
        std::max<size_t>(1, static_cast<size_t>(std::ceil((7.0 * longest + 8) / std::max(1.0, slot))));
    // Beyond 30 bars the figures above them would run together, so they are left out.
    const bool valueLabels = n * k <= 30;
    for (size_t si = 0; si < k && !empty; ++si) {
        svg += "<g fill=\"" + colorAt(si) + "\">\n";
        for (size_t i = 0; i < n; ++i) {
            const double v = valueAt(si, i);
            const double x = f.x0 + slot * i + slot * 0.12 + barW * si;
            // Half a pixel is taken off the width to part neighbouring bars, but at least half a
            // pixel stays so that very thin bars still show.
            svg += "<rect x=\"" + Num(x) + "\" y=\"" + Num(py(v)) + "\" width=\"" +
                   Num(std::max(0.5, barW - 0.5)) + "\" height=\"" + Num(f.y0 + f.h - py(v)) + "\"/>\n";
        }
        svg += "</g>\n";
        if (valueLabels)
            for (size_t i = 0; i < n; ++i)
                Text(svg, f.x0 + slot * i + slot * 0.12 + barW * (si + 0.5), py(valueAt(si, i)) - 4,
                     ValueLabel(valueAt(si, i)), "middle", 10);
    }
    for (size_t i = 0; i < n; ++i)
        if (i % every == 0) Text(svg, f.x0 + slot * (i + 0.5), f.y0 + f.h + 18, chart.labels[i], "middle");
    if (empty) Text(svg, f.x0 + f.w / 2, f.y0 + f.h / 2, "no data", "middle", 14);
    AxisLines(svg, f);
    AxisLabels(svg, f, chart.xLabel, chart.yLabel);
    if (legend) {
        size_t longestName = 0;
        for (const BarSeries& bs : chart.series) longestName = std::max(longestName, bs.name.size());
        const double lw = 40 + 7.0 * static_cast<double>(longestName), lh = 8 + 18.0 * k;
        // Placed from the right edge by its own width, and drawn last so that it lies over the
        // bars and the grid.
        const double lx = f.x0 + f.w - lw - 6, ly = f.y0 + 4;
        svg += "<rect x=\"" + Num(lx) + "\" y=\"" + Num(ly) + "\" width=\"" + Num(lw) + "\" height=\"" +
               Num(lh) + "\" fill=\"#ffffff\" fill-opacity=\"0.85\" stroke=\"#cccccc\"/>\n";
        for (size_t si = 0; si < k; ++si) {
            const double y = ly + 16 + 18.0 * si;
            svg += "<rect x=\"" + Num(lx + 8) + "\" y=\"" + Num(y - 10) +
                   "\" width=\"18\" height=\"10\" fill=\"" + colorAt(si) + "\"/>\n";
            Text(svg, lx + 34, y, chart.series[si].name, "start");
        }
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace runehold::sim::plot
