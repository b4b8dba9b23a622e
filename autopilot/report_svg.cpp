// SVG text for the report's line and bar charts.
#include "autopilot/report_svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tw {

namespace {

// Builds each chart as one string of SVG elements, in paint order: what is appended later covers
// what came before. Both toSvg versions first find the range of their data, let roundTicks widen
// it to round ends, and make a Scale from the first and last tick, so the data fits between the
// axes. From there each value goes through a Scale to a pixel and through num to text. These sizes
// and margins are in pixels and shared by both charts, though the bar chart works out its own
// height and left edge.
constexpr double kWidth = 800, kHeight = 450;
constexpr double kLeft = 80, kRight = 30, kTop = 50, kBottom = 60;

std::string num(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.1f", v);
  return buf;
}

// Tick labels: whole numbers plainly, others with as few decimals as they need.
std::string label(double v) {
  char buf[32];
  // The tolerance lets a tick that is whole but for rounding error print without decimals.
  if (std::abs(v - std::round(v)) < 1e-9) {
    std::snprintf(buf, sizeof buf, "%.0f", v);
  } else {
    std::snprintf(buf, sizeof buf, "%.3g", v);
  }
  return buf;
}

std::string escape(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '&')
      out += "&amp;";
    else if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Only `s` is escaped; `anchor` and `extra` go into the tag as they are, and `extra` must bring
// its own leading space.
std::string text(double x, double y, const std::string& s, const char* anchor = "middle", int size = 12,
                 const char* extra = "") {
  return "<text x=\"" + num(x) + "\" y=\"" + num(y) + "\" font-size=\"" + std::to_string(size) +
         "\" text-anchor=\"" + anchor + "\"" + extra + ">" + escape(s) + "</text>\n";
}

std::string header(const std::string& title, double height) {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(kWidth) + "\" height=\"" + num(height) +
         "\" viewBox=\"0 0 " + num(kWidth) + " " + num(height) + "\" font-family=\"sans-serif\">\n" +
         "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n" +
         text(kWidth / 2, 28, title, "middle", 18);
}

// A filled circle: drawn as a circle element, which every renderer fills the same.
std::string dot(double x, double y, const std::string& color) {
  return "<circle cx=\"" + num(x) + "\" cy=\"" + num(y) + "\" r=\"4\" fill=\"" + color +
         "\" stroke=\"#333\" stroke-width=\"0.5\"/>\n";
}

// Maps a value range linearly onto a pixel range. pixelFrom may be the larger one, which turns the
// axis round, as the line chart's y axis needs because SVG counts y downwards. An empty range
// gives pixelFrom instead of a division by zero.
struct Scale {
  double from, to, pixelFrom, pixelTo;
  double operator()(double v) const {
    return to == from ? pixelFrom : pixelFrom + (v - from) / (to - from) * (pixelTo - pixelFrom);
  }
};

}  // namespace

std::vector<double> roundTicks(double low, double high, int wanted) {
  // The axis takes in zero, and a range without height becomes one unit high, so the logarithm
  // below gets a number above zero.
  low = std::min(low, 0.0);
  if (!(high > low)) high = low + 1;
  const double rough = (high - low) / std::max(wanted, 1);
  const double power = std::pow(10.0, std::floor(std::log10(rough)));
  // Ten times the power is the step when 1, 2 and 5 are all too small. For 0 to 37 with 6 wanted,
  // the rough step is 6.17 and the power 1, so the step is 10 and the ticks are 0, 10, 20, 30, 40.
  double step = power * 10;
  for (double m : {1.0, 2.0, 5.0})
    if (power * m >= rough) {
      step = power * m;
      break;
    }
  std::vector<double> ticks;
  // Starting on a multiple of the step keeps zero among the ticks: a low of -3 with a step of 5
  // starts at -5.
  const double first = std::floor(low / step) * step;
  for (int i = 0;; ++i) {
    // Multiplied out from the first tick, so rounding errors do not add up from tick to tick.
    const double t = first + step * i;
    // A tiny remainder around zero is made exactly zero; a negative one would be labelled "-0".
    ticks.push_back(std::abs(t) < step * 1e-9 ? 0.0 : t);
    // The tolerance prevents an extra tick when rounding leaves the last one a hair below `high`.
    if (t >= high - step * 1e-9) break;
  }
  return ticks;
}

std::string toSvg(const LineChart& chart) {
  // Starting from zero keeps the origin on both axes. No smallest x is kept, since the x axis
  // starts at zero.
  double xMax = 0, yMax = 0, yMin = 0;
  auto extend = [&](const std::vector<double>& xs, const std::vector<double>& ys) {
    for (double x : xs) xMax = std::max(xMax, x);
    for (double y : ys) {
      yMax = std::max(yMax, y);
      yMin = std::min(yMin, y);
    }
  };
  for (const ChartBand& b : chart.bands) {
    extend(b.x, b.low);
    extend(b.x, b.high);
  }
  for (const ChartLine& l : chart.lines) extend(l.x, l.y);
  for (const ChartDot& d : chart.dots) extend({d.x}, {d.y});
  // A marker has no height, so it can widen the x axis but leaves the y axis alone.
  for (const ChartMarker& m : chart.markers) extend({m.x}, {});
  const std::vector<double> xTicks = roundTicks(0, xMax, 8), yTicks = roundTicks(yMin, yMax, 6);
  const Scale sx{xTicks.front(), xTicks.back(), kLeft, kWidth - kRight};
  // The lowest tick lands on the bottom edge (450 - 60 = 390) and the highest on the top edge at
  // 50.
  const Scale sy{yTicks.front(), yTicks.back(), kHeight - kBottom, kTop};

  std::string svg = header(chart.title, kHeight);
  for (double t : yTicks) {
    svg += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(sy(t)) + "\" x2=\"" + num(kWidth - kRight) +
           "\" y2=\"" + num(sy(t)) + "\" stroke=\"#e0e0e0\"/>\n";
    svg += text(kLeft - 8, sy(t) + 4, label(t), "end");
  }
  for (double t : xTicks) svg += text(sx(t), kHeight - kBottom + 18, label(t));
  svg += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(kHeight - kBottom) + "\" x2=\"" +
         num(kWidth - kRight) + "\" y2=\"" + num(kHeight - kBottom) + "\" stroke=\"#333\"/>\n";
  svg += "<line x1=\"" + num(kLeft) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(kLeft) + "\" y2=\"" +
         num(kHeight - kBottom) + "\" stroke=\"#333\"/>\n";
  svg += text((kLeft + kWidth - kRight) / 2, kHeight - 18, chart.xLabel);
  svg += text(kLeft, kTop - 10, chart.yLabel, "middle");

  for (const ChartBand& b : chart.bands) {
    // Lists of unequal length are cut to the shortest, so no index runs past an end.
    const std::size_t n = std::min({b.x.size(), b.low.size(), b.high.size()});
    if (n == 0) continue;
    std::string points;
    // The outline runs left to right along the high edge, then back right to left along the low
    // one, so the polygon closes without crossing itself.
    for (std::size_t i = 0; i < n; ++i) points += num(sx(b.x[i])) + "," + num(sy(b.high[i])) + " ";
    for (std::size_t i = n; i-- > 0;) points += num(sx(b.x[i])) + "," + num(sy(b.low[i])) + " ";
    svg += "<polygon points=\"" + points + "\" fill=\"" + b.color + "\" stroke=\"none\"/>\n";
  }
  // Lines, bands and dots move this down in turn, so their entries stack in one legend without
  // overlapping.
  double legendY = kTop + 8;
  for (const ChartLine& l : chart.lines) {
    // A path of explicit moves and lines, no trailing separator: one reading for every renderer.
    const std::size_t n = std::min(l.x.size(), l.y.size());
    std::string path;
    for (std::size_t i = 0; i < n; ++i)
      path += std::string(i == 0 ? "M" : " L") + num(sx(l.x[i])) + " " + num(sy(l.y[i]));
    // A line without points draws no path but still gets its legend entry.
    if (n > 0)
      svg += "<path d=\"" + path + "\" fill=\"none\" stroke=\"" + l.color + "\" stroke-width=\"2\"" +
             (l.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    svg += "<line x1=\"" + num(kLeft + 12) + "\" y1=\"" + num(legendY) + "\" x2=\"" + num(kLeft + 36) +
           "\" y2=\"" + num(legendY) + "\" stroke=\"" + l.color + "\" stroke-width=\"2\"" +
           (l.dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
    svg += text(kLeft + 42, legendY + 4, l.name, "start");
    legendY += 18;
  }
  for (const ChartBand& b : chart.bands) {
    svg += "<rect x=\"" + num(kLeft + 12) + "\" y=\"" + num(legendY - 6) +
           "\" width=\"24\" height=\"12\" fill=\"" + b.color + "\"/>\n";
    svg += text(kLeft + 42, legendY + 4, b.name, "start");
    legendY += 18;
  }
  std::vector<std::string> legendColors;
  for (const ChartDot& d : chart.dots) {
    svg += dot(sx(d.x), sy(d.y), d.color);
    // The first dot of a colour that has a legend text names the colour; later dots of that colour
    // are drawn without an entry of their own.
    if (d.legend.empty() ||
        std::find(legendColors.begin(), legendColors.end(), d.color) != legendColors.end())
      continue;
    legendColors.push_back(d.color);
    svg += dot(kLeft + 24, legendY, d.color);
    svg += text(kLeft + 42, legendY + 4, d.legend, "start");
    legendY += 18;
  }
  for (const ChartMarker& m : chart.markers) {
    svg += "<line x1=\"" + num(sx(m.x)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(sx(m.x)) + "\" y2=\"" +
           num(kHeight - kBottom) + "\" stroke=\"" + m.color + "\" stroke-width=\"1.5\"/>\n";
    // The label ends just left of its line, in the line's colour.
    svg += text(sx(m.x) - 4, kTop + 12, m.label, "end", 12, (" fill=\"" + m.color + "\"").c_str());
  }
  return svg + "</svg>\n";
}

std::string toSvg(const BarChart& chart) {
  constexpr double kLabelWidth = 200, kRowHeight = 34;
  double vMax = 0;
  for (const ChartBar& b : chart.bars) {
    if (b.value) vMax = std::max(vMax, *b.value);
    if (b.high) vMax = std::max(vMax, *b.high);
  }
  const std::vector<double> ticks = roundTicks(0, vMax, 6);
  const double left = kLabelWidth + 20, right = kWidth - kRight;
  const Scale sv{ticks.front(), ticks.back(), left, right};
  // The picture grows with its rows: three bars put the bottom at 50 + 3 * 34 = 152 and make the
  // picture 212 high. An empty chart keeps the room of one row.
  const double bottom = kTop + kRowHeight * static_cast<double>(std::max<std::size_t>(chart.bars.size(), 1));

  std::string svg = header(chart.title, bottom + kBottom);
  for (double t : ticks) {
    svg += "<line x1=\"" + num(sv(t)) + "\" y1=\"" + num(kTop) + "\" x2=\"" + num(sv(t)) + "\" y2=\"" +
           num(bottom) + "\" stroke=\"#e0e0e0\"/>\n";
    svg += text(sv(t), bottom + 18, label(t));
  }
  svg += text((left + right) / 2, bottom + 42, chart.valueLabel);
  for (std::size_t i = 0; i < chart.bars.size(); ++i) {
    const ChartBar& b = chart.bars[i];
    const double y = kTop + kRowHeight * static_cast<double>(i);
    svg += text(left - 10, y + kRowHeight / 2 + 4, b.label, "end");
    // A missing value gets its text in place of a bar, while a value of zero still gets a bar of
    // no width and its number.
    if (!b.value) {
      svg += text(left + 6, y + kRowHeight / 2 + 4, chart.missingText, "start", 12, " fill=\"#888\"");
      continue;
    }
    svg += "<rect x=\"" + num(left) + "\" y=\"" + num(y + 6) + "\" width=\"" + num(sv(*b.value) - left) +
           "\" height=\"" + num(kRowHeight - 12) + "\" fill=\"#27ae60\"/>\n";
    if (b.low && b.high) {
      const double mid = y + kRowHeight / 2;
      svg += "<line x1=\"" + num(sv(*b.low)) + "\" y1=\"" + num(mid) + "\" x2=\"" + num(sv(*b.high)) +
             "\" y2=\"" + num(mid) + "\" stroke=\"#333\" stroke-width=\"2\"/>\n";
      for (double end : {*b.low, *b.high})
        svg += "<line x1=\"" + num(sv(end)) + "\" y1=\"" + num(mid - 6) + "\" x2=\"" + num(sv(end)) +
               "\" y2=\"" + num(mid + 6) + "\" stroke=\"#333\" stroke-width=\"2\"/>\n";
    }
    // The number stands beyond the whisker's high end when there is one, so the whisker does not
    // strike through it. It is rounded to a tenth: 12.34 reads 12.3.
    svg += text(sv(b.high.value_or(*b.value)) + 6, y + kRowHeight / 2 + 4,
                label(std::round(*b.value * 10) / 10), "start");
  }
  return svg + "</svg>\n";
}

}  // namespace tw
