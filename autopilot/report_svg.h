// Charts of the autopilot's reports as SVG text: a line chart (with shaded bands for a spread
// over runs) and a horizontal bar chart (with whiskers for a spread). Axes get round ticks.
// Self-contained: plain text out, same input, same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tw {

struct ChartLine {
  std::string name;
  std::vector<double> x;
  std::vector<double> y;
  std::string color = "#2e86de";
  bool dashed = false;
};

// A shaded range between two lines over the same x values, in a light colour of its own (solid:
// not every SVG viewer blends).
struct ChartBand {
  std::string name;
  std::vector<double> x;
  std::vector<double> low;
  std::vector<double> high;
  std::string color = "#cfe3f7";
};

// A dot on the chart (a purchase on the cash line); dots of one colour share a legend entry.
struct ChartDot {
  double x = 0;
  double y = 0;
  std::string color = "#e67e22";
  std::string legend;  // the legend's text for its colour; empty: no legend entry
};

// A labelled vertical line across the chart at `x` ("nothing left to buy").
struct ChartMarker {
  double x = 0;
  std::string label;
  std::string color = "#c0392b";
};

struct LineChart {
  std::string title;
  std::string xLabel;
  std::string yLabel;
  std::vector<ChartBand> bands;  // drawn first, under the lines
  std::vector<ChartLine> lines;
  std::vector<ChartDot> dots;        // over the lines
  std::vector<ChartMarker> markers;  // over everything
};

struct ChartBar {
  std::string label;
  std::optional<double> value;  // none: drawn as `missingText`
  std::optional<double> low;    // a whisker from low to high, when both are given
  std::optional<double> high;
};

struct BarChart {
  std::string title;
  std::string valueLabel;
  std::string missingText = "not reached";
  std::vector<ChartBar> bars;
};

std::string toSvg(const LineChart& chart);
std::string toSvg(const BarChart& chart);

// Ticks for an axis from 0 (or below) to `high`: round steps of 1, 2 or 5 times a power of ten,
// the last one at or above `high`; about `wanted` of them.
std::vector<double> roundTicks(double low, double high, int wanted);

}  // namespace tw
