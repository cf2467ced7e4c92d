// The report's plotting kit: tick values a person would pick, labels, and SVG that an XML reader accepts
// whatever the data (NaN, zeros on a log axis, markup characters in names, no data at all).
#include <gtest/gtest.h>

#ifdef RUNEHOLD_HAVE_SIM
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "sim/SvgPlot.h"

using namespace runehold::sim::plot;

namespace {

// A small XML reader: checks that tags nest and close, attribute values are quoted, entities are
// known, and returns the element names in document order (or an error).
struct XmlCheck {
    bool ok = true;
    std::string error;
    std::vector<std::string> elements;
    // Holds the text as a reader would see it, so titles can be looked up unescaped. Attribute
    // values are checked but not kept.
    std::string text;  // all character data, entities resolved
};

// Walks the text once with a single index and keeps the names of the open elements on a stack, so
// each closing tag has to match the top. The loop ends at the first error.
XmlCheck ParseXml(const std::string& s) {
    XmlCheck r;
    std::vector<std::string> open;
    size_t i = 0;
    // Records only the first error and its position, and does not leave the parser. The code after
    // a call still runs until a loop tests r.ok, so it has to cope with a bad index.
    auto fail = [&](const std::string& why) {
        if (r.ok) r.error = why + " at " + std::to_string(i);
        r.ok = false;
    };
    // Resolves one entity at j and moves j past it. On an unknown one j stays where it is, and the
    // callers' loops end only because they then call fail. Numeric references such as &#160; count
    // as unknown.
    auto entity = [&](size_t& j, std::string& out) {
        static const char* names[][2] = {
            {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}};
        for (auto& n : names)
            if (s.compare(j, std::strlen(n[0]), n[0]) == 0) {
                out += n[1];
                j += std::strlen(n[0]);
                return true;
            }
        return false;
    };
    while (i < s.size() && r.ok) {
        if (s[i] != '<') {
            if (s[i] == '&') {
                if (!entity(i, r.text)) fail("unknown entity");
                continue;
            }
            // Stricter than XML, which allows a bare > in text: the plots are expected to escape
            // it.
            if (s[i] == '>') fail("stray >");
            r.text += s[i++];
            continue;
        }
        // The declaration and comments have to be recognised before tags, since neither ? nor !
        // can begin a name here.
        if (s.compare(i, 5, "<?xml") == 0) {
            const size_t e = s.find("?>", i);
            if (e == std::string::npos) fail("open declaration");
            // If the end was not found, e + 2 wraps around to 1. That does no harm, because the
            // failure above ends the loop.
            i = e + 2;
            continue;
        }
        if (s.compare(i, 4, "<!--") == 0) {
            const size_t e = s.find("-->", i);
            if (e == std::string::npos) fail("open comment");
            i = e + 3;
            continue;
        }
        const bool closing = s.compare(i, 2, "</") == 0;
        i += closing ? 2 : 1;
        size_t nameEnd = i;
        while (nameEnd < s.size() && (std::isalnum(static_cast<unsigned char>(s[nameEnd])) ||
                                      s[nameEnd] == '-' || s[nameEnd] == ':' || s[nameEnd] == '_'))
            ++nameEnd;
        const std::string name = s.substr(i, nameEnd - i);
        if (name.empty()) fail("tag without a name");
        i = nameEnd;
        if (closing) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i >= s.size() || s[i] != '>') fail("bad closing tag");
            // The test for an empty stack comes first, so back() is not called when a closing tag
            // has no partner.
            if (open.empty() || open.back() != name)
                fail("</" + name + "> does not close the open element");
            else
                open.pop_back();
            ++i;
            continue;
        }
        // Recorded before the attributes are read, so self-closing tags are listed as well as
        // opened ones, in document order.
        r.elements.push_back(name);
        // Attributes: name="value" pairs.
        for (;;) {
            while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
            if (i >= s.size()) {
                fail("open tag");
                break;
            }
            // Only a tag that ends in a plain > goes on the stack; one that ends in /> is complete
            // and expects no closing tag.
            if (s[i] == '>') {
                open.push_back(name);
                ++i;
                break;
            }
            if (s.compare(i, 2, "/>") == 0) {
                i += 2;
                break;
            }
            // The name runs up to the equals sign, and a double quote has to follow directly.
            // Spaces around the sign and single-quoted values are refused, although XML allows
            // both.
            size_t a = i;
            while (a < s.size() && s[a] != '=' && !std::isspace(static_cast<unsigned char>(s[a])) &&
                   s[a] != '>')
                ++a;
            if (a == i || a >= s.size() || s[a] != '=' || a + 1 >= s.size() || s[a + 1] != '"') {
                fail("attribute without a quoted value in <" + name + ">");
                break;
            }
            size_t v = a + 2;
            std::string value;
            // An error ends this loop through r.ok; without that test an unknown entity would be
            // tried forever, since v does not move.
            while (v < s.size() && s[v] != '"' && r.ok) {
                if (s[v] == '<') fail("< in an attribute value");
                if (s[v] == '&') {
                    if (!entity(v, value)) fail("unknown entity in an attribute");
                    continue;
                }
                value += s[v++];
            }
            if (v >= s.size()) fail("unterminated attribute");
            i = v + 1;
        }
    }
    // Elements left on the stack were never closed. The last one is named, being the innermost.
    if (r.ok && !open.empty()) fail("<" + open.back() + "> is never closed");
    return r;
}

size_t Count(const std::vector<std::string>& v, const std::string& name) {
    size_t n = 0;
    for (const auto& e : v) n += e == name;
    return n;
}

}  // namespace

TEST(NiceTicks, StepsAreOneTwoOrFiveTimesAPowerOfTen) {
    // The step is the first of 1, 2 or 5 times a power of ten that is not below range / target: 97
    // / 5 = 19.4 gives 20, and 86400 / 8 = 10800 gives 20000, not 10000. An empty or negative
    // range gives 1, and a target of 0 counts as 1, so 12 gives 20.
    struct Case {
        double range;
        int target;
        double step;
    } cases[] = {
        {1, 5, 0.2},      {97, 5, 20},     {100, 5, 20}, {10, 5, 2}, {3, 6, 0.5}, {86400, 8, 20000},
        {0.03, 6, 0.005}, {7e12, 6, 2e12}, {1, 1, 1},    {0, 5, 1},  {-4, 5, 1},  {12, 0, 20},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(NiceStep(c.range, c.target), c.step) << c.range << " / " << c.target;
}

TEST(NiceTicks, CoverTheRangeWithRoundEnds) {
    // The ends move outward to multiples of the step. For -7 to 12 with target 5 the step is 19 /
    // 5 = 3.8, raised to 5, so the axis runs from -10 to 15. Both ends carry a tick, which makes
    // 25 / 5 + 1 = 6 values.
    struct Case {
        double lo, hi;
        int target;
        double niceLo, niceHi, step;
        size_t count;
    } cases[] = {
        {0, 97, 5, 0, 100, 20, 6},    {3, 87, 8, 0, 100, 20, 6},   {-7, 12, 5, -10, 15, 5, 6},
        {0.1, 0.93, 5, 0, 1, 0.2, 6}, {5, 5, 6, 4.4, 5.6, 0.2, 7},  // a single value gets room around it
        {0, 0, 6, -1, 1, 0.5, 5},     {40, 10, 3, 10, 40, 10, 4},   // reversed ends
    };
    for (const Case& c : cases) {
        const Ticks t = NiceTicks(c.lo, c.hi, c.target);
        EXPECT_NEAR(t.lo, c.niceLo, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(t.hi, c.niceHi, 1e-9) << c.lo << ".." << c.hi;
        EXPECT_NEAR(t.step, c.step, 1e-12) << c.lo << ".." << c.hi;
        // Fatal, so the checks on spacing below work on a list of the expected length.
        ASSERT_EQ(t.values.size(), c.count) << c.lo << ".." << c.hi;
        EXPECT_LE(t.lo, std::min(c.lo, c.hi));
        EXPECT_GE(t.hi, std::max(c.lo, c.hi));
        for (size_t i = 1; i < t.values.size(); ++i)
            EXPECT_NEAR(t.values[i] - t.values[i - 1], t.step, t.step * 1e-9);
    }
    // Zero is exactly zero, not 1e-17.
    const Ticks t = NiceTicks(-0.3, 0.3, 6);
    bool sawZero = false;
    // Compared exactly on purpose: adding up steps of 0.1 from -0.3 can leave a tiny remainder
    // where zero should be, and that would show in the label.
    for (double v : t.values) sawZero |= v == 0.0;
    EXPECT_TRUE(sawZero);
}

TEST(NiceTicks, LogAxesUseDecades) {
    const Ticks few = LogTicks(3, 70);  // two decades or less: 1, 2, 5, 10, 20, 50, 100
    EXPECT_EQ(few.values, (std::vector<double>{1, 2, 5, 10, 20, 50, 100}));
    // The ends widen to whole powers, 0.1 and 1e6. That is seven decades, too many for the 2s and
    // 5s in between.
    const Ticks some = LogTicks(0.5, 2e5);
    EXPECT_EQ(some.values, (std::vector<double>{0.1, 1, 10, 100, 1e3, 1e4, 1e5, 1e6}));
    // Gold over a long run spans many decades: every k-th power, on multiples of k.
    const Ticks many = LogTicks(1, 3e40);
    ASSERT_GE(many.values.size(), 2u);
    EXPECT_LE(many.values.size(), 10u);
    EXPECT_DOUBLE_EQ(many.values.front(), 1);
    EXPECT_GE(many.values.back(), 3e40);
    // On a log axis with thinned decades, step counts the powers of ten between two ticks. A
    // stride of 5, for instance, would cover 1 to 1e45 with ten ticks.
    const int stride = static_cast<int>(many.step);
    // Rounded before the remainder is taken, because log10 of a power of ten may come out slightly
    // beside the whole number.
    for (double v : many.values) EXPECT_EQ(static_cast<int>(std::lround(std::log10(v))) % stride, 0) << v;
    // Balances near the largest double keep finite ticks.
    const Ticks huge = LogTicks(1, 1.7e308);
    for (double v : huge.values) EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_TRUE(std::isfinite(huge.hi));
    EXPECT_GE(huge.values.size(), 4u);
    // Bad ends do not break it.
    EXPECT_FALSE(LogTicks(0, -5).values.empty());
}

TEST(NiceTicks, LabelsShowWhatTheStepNeeds) {
    // The step decides the decimals and the size of the value decides the suffix. 25000 with a
    // step of 2500 moves by 2.5k and needs "25.0k", while a step of 5000 gets by with "20k". 1200
    // is still written out, and values too large or too small for a suffix use an exponent.
    struct Case {
        double v, step;
        const char* text;
    } cases[] = {
        {0, 0.2, "0"},        {0.4, 0.2, "0.4"},      {2.5, 0.5, "2.5"},     {1200, 200, "1200"},
        {20000, 5000, "20k"}, {25000, 2500, "25.0k"}, {1e6, 2e5, "1.0M"},    {3e9, 1e9, "3G"},
        {-40, 20, "-40"},     {1.25, 0.25, "1.25"},   {2e16, 1e16, "2e+16"}, {1e-9, 1e-9, "1e-09"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatTick(c.v, c.step), c.text) << c.v << " step " << c.step;
}

TEST(SvgPlot, LineChartsAreWellFormedWithTitleAxesAndLegend) {
    LineChart c;
    // Carries the markup characters &, <, > and the double quote, so a missing escape breaks the
    // parse or changes the text read back.
    c.title = "Gold & gems <per> \"day\"";
    c.xLabel = "game time (hours)";
    c.yLabel = "gold";
    c.logY = true;
    Series gold;
    gold.name = "gold <wallet>";
    const double nan = std::numeric_limits<double>::quiet_NaN();
    gold.x = {0, 1, 2, 3, 4, 5};
    gold.y = {0, 10, nan, 1e6, -3, 1e12};  // zero, NaN and negative values cannot sit on a log axis
    Series level;
    level.name = "level";
    level.stepped = true;
    level.x = {0, 2, 5};
    level.y = {1, 5, 9};
    Series falls;
    falls.name = "falls";
    falls.markers = true;
    falls.x = {1, 4};
    falls.y = {100, 1e3};
    // One chart holds all three ways of drawing: a plain line with gaps, a stepped line, and
    // markers.
    c.series = {gold, level, falls};
    const std::string svg = RenderLineChart(c);

    const XmlCheck x = ParseXml(svg);
    ASSERT_TRUE(x.ok) << x.error;
    ASSERT_FALSE(x.elements.empty());
    EXPECT_EQ(x.elements.front(), "svg");
    EXPECT_NE(svg.find("xmlns=\"http://www.w3.org/2000/svg\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"0 0 860 440\""), std::string::npos);
    EXPECT_NE(x.text.find("Gold & gems <per> \"day\""),
              std::string::npos);  // the title, escaped and read back
    EXPECT_NE(x.text.find("game time (hours)"), std::string::npos);
    EXPECT_NE(x.text.find("gold <wallet>"), std::string::npos);  // the legend
    EXPECT_NE(x.text.find("falls"), std::string::npos);
    EXPECT_EQ(Count(x.elements, "circle"), 2u + 1u);  // two markers and the legend's
    // Searches the whole picture, names and titles included, so a test title containing these
    // letters would fail here too.
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // The log axis labels its decades as raised powers of ten.
    EXPECT_GE(Count(x.elements, "tspan"), 3u);
}

TEST(SvgPlot, ALogAxisUpToTheLargestBalanceStaysDrawn) {
    LineChart c;
    c.title = "gold";
    c.logY = true;
    Series s;
    s.name = "gold";
    s.x = {0, 1, 2};
    s.y = {10, 1e200, 1.7e308};
    c.series = {s};
    const std::string svg = RenderLineChart(c);
    EXPECT_TRUE(ParseXml(svg).ok);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
    // The line climbs to the top of the plot rather than lying on the axis: its last point is high up.
    const size_t at = svg.find("stroke-linejoin");
    ASSERT_NE(at, std::string::npos);
    const size_t d = svg.rfind("d=\"", at);
    const std::string path = svg.substr(d + 3, svg.find('"', d + 3) - d - 3);
    // The last L command holds the final point of the line, followed by its x and y.
    const size_t lastL = path.rfind('L');
    ASSERT_NE(lastL, std::string::npos) << path;
    double x = 0, y = 0;
    ASSERT_EQ(std::sscanf(path.c_str() + lastL + 1, "%lf %lf", &x, &y), 2) << path;
    // SVG counts y downward, so a small number is high up.
    EXPECT_LT(y, 60) << path;  // the plot area starts at 46 px from the top
}

TEST(SvgPlot, ThousandsOfPointsAreThinnedToThePixels) {
    LineChart c;
    c.title = "dense";
    Series s;
    s.name = "ramp";
    // 100001 points against a limit of 40000 bytes leaves less than half a byte per point, so the
    // limit can only be met by dropping points.
    for (int i = 0; i <= 100000; ++i) {
        s.x.push_back(i);
        s.y.push_back(i * 0.5);
    }
    c.series = {s};
    const std::string svg = RenderLineChart(c);
    EXPECT_TRUE(ParseXml(svg).ok);
    EXPECT_LT(svg.size(), 40000u);
}

TEST(SvgPlot, BarChartsAreWellFormedInBothDirections) {
    BarChart v;
    v.title = "Days per hour";
    v.xLabel = "hour";
    v.yLabel = "days";
    v.labels = {"1", "2", "3"};
    // The NaN stands among the six bars counted below: it has to keep its rectangle without
    // putting "nan" into a coordinate.
    v.series = {{"new days", {30, 12, std::numeric_limits<double>::quiet_NaN()}, ""},
                {"cleared", {40, 25, 20}, ""}};
    const std::string vs = RenderBarChart(v);
    const XmlCheck vx = ParseXml(vs);
    ASSERT_TRUE(vx.ok) << vx.error;
    // Six bars, the background and the legend's box and two swatches.
    EXPECT_EQ(Count(vx.elements, "rect"), 6u + 1u + 3u);
    EXPECT_NE(vx.text.find("new days"), std::string::npos);
    EXPECT_EQ(vs.find("nan"), std::string::npos);

    BarChart h;
    h.title = "Kills by kind";
    h.horizontal = true;
    // Forty labels test whether the horizontal layout makes room for all of them; the last one is
    // looked up below.
    for (int i = 0; i < 40; ++i) h.labels.push_back("Monster" + std::to_string(i) + " (monster)");
    h.series.push_back({"", std::vector<double>(40, 3.0), "#2ca02c"});
    const std::string hs = RenderBarChart(h);
    const XmlCheck hx = ParseXml(hs);
    ASSERT_TRUE(hx.ok) << hx.error;
    // Forty bars and the background. This single series adds no legend, whose box and swatch would
    // raise the count.
    EXPECT_EQ(Count(hx.elements, "rect"), 40u + 1u);
    EXPECT_NE(hx.text.find("Monster39 (monster)"), std::string::npos);
}

TEST(SvgPlot, NoDataStillGivesAPicture) {
    LineChart c;
    c.title = "empty";
    c.logY = true;
    // A series without points on a log axis leaves no range to take a logarithm of; the bar chart
    // below goes further and has no series at all.
    c.series = {Series{}};
    const XmlCheck a = ParseXml(RenderLineChart(c));
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_NE(a.text.find("no data"), std::string::npos);
    BarChart b;
    b.title = "empty bars";
    const XmlCheck bx = ParseXml(RenderBarChart(b));
    ASSERT_TRUE(bx.ok) << bx.error;
    EXPECT_NE(bx.text.find("no data"), std::string::npos);
}

TEST(SvgPlot, XmlEscapeLeavesNoMarkupOrControlCharacters) {
    // The control character 0x01 may not appear in XML 1.0 even when escaped, so it becomes a
    // space instead of an entity.
    EXPECT_EQ(XmlEscape("a<b>&\"c'\x01"), "a&lt;b&gt;&amp;&quot;c&apos; ");
}

#endif
