// The report folder's files: written for a run, read back and summed up for a batch.
#include "autopilot/report_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include "autopilot/report_pacing.h"
#include "autopilot/report_png.h"
#include "autopilot/report_stats.h"
#include "autopilot/report_svg.h"

namespace tw {

namespace {

// Turns one run, a batch of runs or several personas' batches into files in a report folder. A
// run's record becomes a JSON summary and a table of minutes; readRunReport loads these two again,
// and batchSummary reduces many such summaries to spreads, which writePersonaTable sets side by
// side. The charts are drawn from the same summaries and rows, so they agree with the files next
// to them. The column table pairs each name in the CSV with its MinuteRow member, and writing,
// reading and batch spreads all go through it. Failures come back as false with `error` filled in.
struct Column {
  const char* name;
  int MinuteRow::*field;
};

// The timeline's columns, in file order.
constexpr Column kColumns[] = {
    {"minute", &MinuteRow::minute},
    {"cash", &MinuteRow::cash},
    {"cashInPiles", &MinuteRow::cashInPiles},
    {"eggsLaid", &MinuteRow::eggsLaid},
    {"eggsSold", &MinuteRow::eggsSold},
    {"customersServed", &MinuteRow::customersServed},
    {"customersUnpaid", &MinuteRow::customersUnpaid},
    {"livingChickens", &MinuteRow::livingChickens},
    {"locksUnlocked", &MinuteRow::locksUnlocked},
    {"cashEarned", &MinuteRow::cashEarned},
    {"cashSpent", &MinuteRow::cashSpent},
    {"capacity", &MinuteRow::capacity},
};

// The stream is tested after closing, because buffered text may reach the disk only then; the one
// test also catches a file that did not open.
bool writeFile(const std::filesystem::path& file, const std::string& content, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << content;
  out.close();
  if (!out) {
    error = file.string() + ": cannot be written";
    return false;
  }
  return true;
}

// A folder that is already there is fine. The second check catches a path where something other
// than a folder stands.
bool makeDir(const std::filesystem::path& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    error = dir.string() + ": cannot make the report folder" + (ec ? ": " + ec.message() : "");
    return false;
  }
  return true;
}

std::string timelineCsv(const std::vector<MinuteRow>& rows) {
  std::string csv;
  // Comparing addresses with the start of the table finds the first column, the one without a
  // comma before it.
  for (const Column& c : kColumns) csv += std::string(&c == kColumns ? "" : ",") + c.name;
  csv += "\n";
  for (const MinuteRow& row : rows) {
    for (const Column& c : kColumns) csv += (&c == kColumns ? "" : ",") + std::to_string(row.*c.field);
    csv += "\n";
  }
  return csv;
}

std::vector<double> column(const std::vector<MinuteRow>& rows, int MinuteRow::*field) {
  std::vector<double> out;
  for (const MinuteRow& r : rows) out.push_back(r.*field);
  return out;
}

// The name a player reads on the lock, else its path (a report from before names were kept).
std::string lockLabel(const Json& unlock) {
  std::string name = unlock.value("name", std::string());
  if (name.empty()) name = unlock.value("lock", std::string("?"));
  return name + "  $" + std::to_string(unlock.value("price", 0));
}

// Null and anything else that is not a number become "no value", which is how a null in a summary
// turns into a missing bar or an empty cell.
std::optional<double> number(const Json& j) {
  if (!j.is_number()) return std::nullopt;
  return j.get<double>();
}

// One colour per purchase kind, in kPurchaseKinds' order.
const char* kindColor(const std::string& kind) {
  // The index comes from kPurchaseKinds, so this list needs a colour for each of its entries: a
  // kind added there needs one here too.
  constexpr const char* kColors[] = {"#e67e22", "#8e44ad", "#f1c40f", "#16a085", "#7f8c8d", "#c0392b"};
  for (std::size_t i = 0; i < std::size(kPurchaseKinds); ++i)
    if (kind == kPurchaseKinds[i]) return kColors[i];
  return "#333333";
}

// Where the money went: a bar per purchase kind, from the summary's spentOn* figures (plain
// numbers in a run's summary, their `spread` member in a batch's).
BarChart spendingChart(const std::string& title, const Json& figures, const char* spread) {
  BarChart chart{title, "cash spent", "none", {}};
  for (const char* kind : kPurchaseKinds) {
    const std::string name = spendingFigureName(kind);
    std::optional<double> value;
    // `spread` is null for a run's summary, where the figure itself is the number; for a batch it
    // names the member to take, such as "median".
    if (figures.contains(name)) value = number(spread ? figures[name].value(spread, Json()) : figures[name]);
    // A kind without a figure is drawn as zero, so the chart has the same rows in the same order
    // for each run.
    chart.bars.push_back({kind, value.value_or(0), std::nullopt, std::nullopt});
  }
  return chart;
}

// Writes the chart's SVG and a PNG drawn from it beside it. Without ImageMagick the SVG is the
// chart (said once on the error output); a converter that fails on our own SVG fails the report.
bool writeChart(const std::filesystem::path& svgFile, const std::string& svg, std::string& error) {
  if (!writeFile(svgFile, svg, error)) return false;
  std::filesystem::path png = svgFile;
  png.replace_extension(".png");
  std::string pngError;
  switch (svgToPng(svgFile, png, pngError)) {
    case PngResult::Drawn:
      return true;
    case PngResult::NoConverter: {
      // Static, so the warning comes once per process, however many charts and reports are
      // written.
      static bool said = false;
      if (!said) std::fprintf(stderr, "warning: %s; the report has its SVG charts only\n", pngError.c_str());
      said = true;
      return true;
    }
    case PngResult::Failed:
      break;
  }
  error = pngError;
  return false;
}

// A percentile without values is written as null, and `runs` tells how many runs the others rest
// on.
Json spreadJson(const Spread& s) {
  // Interpolated percentiles to a thousandth: 1.3, not 1.2999999999999998.
  auto value = [](const std::optional<double>& v) {
    return v ? Json(std::round(*v * 1000) / 1000) : Json(nullptr);
  };
  return {{"median", value(s.median)}, {"p10", value(s.p10)}, {"p90", value(s.p90)}, {"runs", s.runs}};
}

// A member of a summary, or an empty one: never a temporary to iterate over.
const Json& member(const Json& summary, const char* key, const Json& empty) {
  // The result refers to `summary` or to `empty`, so both must outlive its use; callers keep
  // `empty` in a local variable for this.
  return summary.is_object() && summary.contains(key) ? summary[key] : empty;
}

// The cash line's height at `minute`, between the rows around it.
double cashAt(const std::vector<MinuteRow>& rows, double minute) {
  // The rows must be in rising order of minute. With 100 cash at minute 2 and 160 at minute 3,
  // minute 2.5 gives 130. A time before the first row gets the first row's cash through the clamp,
  // and a time after the last row gets the last row's.
  if (rows.empty()) return 0;
  for (std::size_t i = 1; i < rows.size(); ++i)
    if (rows[i].minute >= minute) {
      const MinuteRow &a = rows[i - 1], &b = rows[i];
      // Two rows of the same minute would divide by zero; the later one is taken instead.
      const double t = b.minute == a.minute ? 1 : (minute - a.minute) / (b.minute - a.minute);
      return a.cash + (b.cash - a.cash) * std::clamp(t, 0.0, 1.0);
    }
  return rows.back().cash;
}

std::optional<double> minutes(const std::optional<double>& seconds) {
  if (!seconds) return std::nullopt;
  return *seconds / 60.0;
}

}  // namespace

// Builds the whole summary in memory without touching the disk; writeRunReport draws its unlock
// and spending charts from the result and then saves it.
Json runSummary(const RunRecord& run) {
  Json unlocks = Json::array();
  for (const UnlockTime& u : run.unlocks)
    unlocks.push_back({{"lock", u.lock},
                       {"price", u.price},
                       {"seconds", u.seconds ? Json(*u.seconds) : Json(nullptr)},
                       {"unlockedBefore", u.unlockedBefore},
                       {"name", u.name},
                       {"area", u.area}});
  Json purchases = Json::array();
  for (const PurchaseMark& p : run.purchases)
    purchases.push_back({{"seconds", p.seconds}, {"kind", p.kind}, {"name", p.name}, {"price", p.price}});
  // The run's own figures come first: a pacing figure is added only when its name is not yet
  // taken.
  Json figures = run.figures;
  const Json pacing = pacingFigures(run);
  for (const auto& [name, value] : pacing.items())
    if (!figures.contains(name)) figures[name] = value;
  return {{"level", run.level}, {"persona", run.persona},         {"seed", run.seed},
          {"fps", run.fps},     {"gameSeconds", run.gameSeconds}, {"figures", figures},
          {"unlocks", unlocks}, {"purchases", purchases},         {"pacing", pacingDetails(run)}};
}

// The writes at the end are chained, so the first failure stops the rest and leaves its message in
// `error`. The summary comes last, after the table and all the charts.
bool writeRunReport(const std::filesystem::path& dir, const RunRecord& run, std::string& error) {
  if (!makeDir(dir, error)) return false;
  const Json summary = runSummary(run);

  LineChart cash{"Cash over time (" + run.persona + ", seed " + std::to_string(run.seed) + ")",
                 "game minutes",
                 "cash",
                 {},
                 {},
                 {},
                 {}};
  const std::vector<double> x = column(run.timeline, &MinuteRow::minute);
  cash.lines.push_back({"cash total", x, column(run.timeline, &MinuteRow::cash), "#2e86de", false});
  cash.lines.push_back({"cash earned", x, column(run.timeline, &MinuteRow::cashEarned), "#27ae60", true});
  // Each purchase sits on the cash line at its minute, drawn where the line is then.
  for (const PurchaseMark& p : run.purchases) {
    // Purchases are timed in seconds and the rows in minutes: one at 90 seconds sits at 1.5,
    // halfway between two rows.
    const double minute = p.seconds / 60.0;
    cash.dots.push_back({minute, cashAt(run.timeline, minute), kindColor(p.kind), "bought: " + p.kind});
  }
  // Without a value the run always had something left to buy, and no marker is drawn.
  if (run.nothingLeftSince) cash.markers.push_back({*run.nothingLeftSince / 60.0, "nothing left to buy"});

  BarChart unlocks{"Time to each unlock (" + run.persona + ", seed " + std::to_string(run.seed) + ")",
                   "game minutes from the start",
                   "not reached",
                   {}};
  for (const Json& u : summary["unlocks"]) {
    ChartBar bar{lockLabel(u), minutes(number(u["seconds"])), std::nullopt, std::nullopt};
    // A lock that was open before the run gets a bar at zero, since "not reached" would say the
    // opposite.
    if (u["unlockedBefore"] == true) bar.value = 0.0;
    unlocks.bars.push_back(bar);
  }
  const BarChart spending =
      spendingChart("Cash spent by kind (" + run.persona + ", seed " + std::to_string(run.seed) + ")",
                    summary["figures"], nullptr);
  return writeFile(dir / "timeline.csv", timelineCsv(run.timeline), error) &&
         writeChart(dir / "cash.svg", toSvg(cash), error) &&
         writeChart(dir / "unlocks.svg", toSvg(unlocks), error) &&
         writeChart(dir / "spending.svg", toSvg(spending), error) &&
         writeFile(dir / "summary.json", summary.dump(2) + "\n", error);
}

// The summary is read before the timeline, so `summary` may already be filled when the timeline
// fails. Callers should use neither unless the result is true.
bool readRunReport(const std::filesystem::path& dir, Json& summary, std::vector<MinuteRow>& timeline,
                   std::string& error) {
  std::ifstream in(dir / "summary.json");
  if (!in) {
    error = (dir / "summary.json").string() + ": missing";
    return false;
  }
  try {
    summary = Json::parse(in);
  } catch (const Json::parse_error& e) {
    error = (dir / "summary.json").string() + ": " + e.what();
    return false;
  }
  std::ifstream csv(dir / "timeline.csv");
  std::string line;
  // An empty file has no header line and counts as missing too.
  if (!csv || !std::getline(csv, line)) {
    error = (dir / "timeline.csv").string() + ": missing";
    return false;
  }
  // Columns by name, so a timeline with more or fewer columns still reads.
  std::vector<int MinuteRow::*> fields;
  std::stringstream header(line);
  for (std::string name; std::getline(header, name, ',');) {
    // An unknown name keeps its place as a null pointer, so the columns after it still line up
    // with their cells.
    int MinuteRow::*field = nullptr;
    for (const Column& c : kColumns)
      if (name == c.name) field = c.field;
    fields.push_back(field);
  }
  timeline.clear();
  while (std::getline(csv, line)) {
    if (line.empty()) continue;
    MinuteRow row;
    std::stringstream cells(line);
    std::size_t i = 0;
    // Cells under an unknown column or beyond the header are skipped. A column the file lacks
    // leaves its member as MinuteRow set it.
    for (std::string cell; std::getline(cells, cell, ','); ++i)
      if (i < fields.size() && fields[i]) row.*fields[i] = std::stoi(cell);
    timeline.push_back(row);
  }
  return true;
}

// Level, persona, frame rate and length are taken from the first run alone, so the runs passed in
// should share them.
Json batchSummary(const std::vector<BatchRun>& runs) {
  Json out = Json::object();
  out["runs"] = runs.size();
  // A batch of no runs has just its count, since there is no first run to describe it.
  if (runs.empty()) return out;
  const Json& first = runs.front().summary;
  for (const char* key : {"level", "persona", "fps", "gameSeconds"})
    out[key] = first.value(key, Json(nullptr));
  Json seeds = Json::array();
  for (const BatchRun& r : runs) seeds.push_back(r.summary.value("seed", Json(nullptr)));
  out["seeds"] = seeds;

  const Json noObject = Json::object(), noArray = Json::array();
  // Every figure any run has, in the summaries' (sorted) order.
  std::map<std::string, std::vector<std::optional<double>>> figures;
  // The first pass only collects names; naming the entry creates its empty list. The second pass
  // then gives each list one entry per run.
  for (const BatchRun& r : runs)
    for (const auto& [name, value] : member(r.summary, "figures", noObject).items()) figures[name];
  for (auto& [name, values] : figures)
    for (const BatchRun& r : runs) {
      const Json& f = member(r.summary, "figures", noObject);
      // A run without the figure adds an empty entry, which spreadOf leaves out: with the figure
      // in 3 of 5 runs, the percentiles rest on 3 values and `runs` says 3.
      values.push_back(f.contains(name) ? number(f[name]) : std::nullopt);
    }
  Json spreads = Json::object();
  for (const auto& [name, values] : figures) spreads[name] = spreadJson(spreadOf(values));
  out["figures"] = spreads;

  Json unlocks = Json::array();
  // The first run's list decides which locks appear and in what order. Other runs are matched by
  // the lock's path, not by position, so their lists may be ordered differently.
  for (const Json& u : member(first, "unlocks", noArray)) {
    std::vector<std::optional<double>> seconds;
    for (const BatchRun& r : runs)
      for (const Json& v : member(r.summary, "unlocks", noArray))
        if (v.value("lock", std::string()) == u.value("lock", std::string()))
          seconds.push_back(number(v["seconds"]));
    unlocks.push_back({{"lock", u["lock"]},
                       {"name", u.value("name", std::string())},
                       {"area", u.value("area", false)},
                       {"price", u["price"]},
                       {"seconds", spreadJson(spreadOf(seconds))}});
  }
  out["unlocks"] = unlocks;

  Json perRun = Json::array();
  // Each run is listed with its folder's name alone, without the path leading to it.
  for (const BatchRun& r : runs)
    perRun.push_back({{"seed", r.summary.value("seed", Json(nullptr))},
                      {"report", r.dir.filename().string()},
                      {"figures", member(r.summary, "figures", noObject)}});
  out["perRun"] = perRun;
  return out;
}

bool writeBatchReport(const std::filesystem::path& dir, const std::vector<BatchRun>& runs,
                      std::string& error) {
  if (!makeDir(dir, error)) return false;
  const Json summary = batchSummary(runs);
  const std::string persona = summary.value("persona", std::string("?"));
  const std::string title = " (" + persona + ", " + std::to_string(runs.size()) + " runs)";

  // Minute by minute, over the runs that lasted that long.
  std::size_t minutesLong = 0;
  // The longest run sets the number of rows; shorter runs drop out of the later minutes and no
  // longer count in their spreads.
  for (const BatchRun& r : runs) minutesLong = std::max(minutesLong, r.timeline.size());
  std::string csv = "minute";
  for (const Column& c : kColumns)
    if (c.field != &MinuteRow::minute)
      csv += std::string(",") + c.name + "_median," + c.name + "_p10," + c.name + "_p90";
  csv += "\n";
  ChartBand band{"cash total, p10 to p90", {}, {}, {}, "#cfe3f7"};
  ChartLine median{"cash total, median", {}, {}, "#2e86de", false};
  ChartLine earned{"cash earned, median", {}, {}, "#27ae60", true};
  // A missing value becomes an empty cell, which a reader can tell from a real zero.
  auto fmt = [](const std::optional<double>& v) {
    if (!v) return std::string();
    std::ostringstream s;
    s << *v;
    return s.str();
  };
  for (std::size_t m = 0; m < minutesLong; ++m) {
    csv += std::to_string(m);
    for (const Column& c : kColumns) {
      // The minute is the row's index and has been written already, so it gets no spread of its
      // own.
      if (c.field == &MinuteRow::minute) continue;
      std::vector<std::optional<double>> values;
      for (const BatchRun& r : runs)
        if (m < r.timeline.size()) values.push_back(r.timeline[m].*c.field);
      const Spread s = spreadOf(values);
      csv += "," + fmt(s.median) + "," + fmt(s.p10) + "," + fmt(s.p90);
      // The chart's lists are filled while the table is written, so the curves and the CSV come
      // from the same spreads. The three percentiles come from one list, so a median means that
      // p10 and p90 are there as well.
      if (c.field == &MinuteRow::cash && s.median) {
        band.x.push_back(static_cast<double>(m));
        band.low.push_back(*s.p10);
        band.high.push_back(*s.p90);
        median.x.push_back(static_cast<double>(m));
        median.y.push_back(*s.median);
      }
      if (c.field == &MinuteRow::cashEarned && s.median) {
        earned.x.push_back(static_cast<double>(m));
        earned.y.push_back(*s.median);
      }
    }
    csv += "\n";
  }
  LineChart cash{"Cash over time" + title, "game minutes", "cash", {band}, {median, earned}, {}, {}};
  // Each unlock at its median time, on the median cash line; the runs' purchases of other kinds
  // are too many to draw over one another.
  std::vector<MinuteRow> medianRows;
  // The median curve is put back into rows so that cashAt can place the unlock dots on it, as it
  // places a run's purchases. Only minute and cash are filled in, the two members cashAt reads.
  for (std::size_t i = 0; i < median.x.size(); ++i) {
    MinuteRow row;
    row.minute = static_cast<int>(median.x[i]);
    row.cash = static_cast<int>(median.y[i]);
    medianRows.push_back(row);
  }
  for (const Json& u : summary["unlocks"])
    if (const std::optional<double> seconds = number(u["seconds"]["median"])) {
      // Only areas and locks are told apart here; the kind picks the same colours as in a single
      // run's chart.
      const std::string kind = u.value("area", false) ? "area" : "lock";
      cash.dots.push_back(
          {*seconds / 60, cashAt(medianRows, *seconds / 60), kindColor(kind), "unlocked (median): " + kind});
    }
  // Nothing left to buy, when every run ran out.
  const Json nothingLeft = summary["figures"].value("nothingLeftToBuySeconds", Json::object());
  // With the figure in 4 of 5 runs no marker is drawn, because the median would hide the run that
  // still had something to buy. A summary without the figure counts as 0 runs.
  if (nothingLeft.value("runs", 0) == static_cast<int>(runs.size()))
    if (const std::optional<double> at = number(nothingLeft.value("median", Json())))
      cash.markers.push_back({*at / 60, "nothing left to buy (median)"});

  BarChart unlocks{"Time to each unlock" + title + ": median, p10 to p90",
                   "game minutes from the start",
                   "not reached",
                   {}};
  // The bar is the median and the whisker runs from p10 to p90, over the runs that opened the
  // lock. A lock no run opened has nulls here and reads "not reached".
  for (const Json& u : summary["unlocks"]) {
    const Json& s = u["seconds"];
    unlocks.bars.push_back(
        {lockLabel(u), minutes(number(s["median"])), minutes(number(s["p10"])), minutes(number(s["p90"]))});
  }
  const BarChart spending =
      spendingChart("Cash spent by kind" + title + ", median", summary["figures"], "median");
  return writeFile(dir / "timeline.csv", csv, error) && writeChart(dir / "cash.svg", toSvg(cash), error) &&
         writeChart(dir / "unlocks.svg", toSvg(unlocks), error) &&
         writeChart(dir / "spending.svg", toSvg(spending), error) &&
         writeFile(dir / "summary.json", summary.dump(2) + "\n", error);
}

// Writes one row per figure and three columns per persona, from summaries shaped like those of
// batchSummary.
bool writePersonaTable(const std::filesystem::path& dir, const std::vector<PersonaBatch>& batches,
                       std::string& error) {
  if (!makeDir(dir, error)) return false;
  std::vector<std::string> names;  // every figure any persona has, in the summaries' order
  const Json noObject = Json::object();
  for (const PersonaBatch& b : batches)
    for (const auto& [name, spread] : member(b.summary, "figures", noObject).items())
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  // Names were added batch by batch, so a figure only a later persona has would stand at the end:
  // "a", "c" and then "b" become "a", "b", "c".
  std::sort(names.begin(), names.end());
  std::string csv = "figure";
  for (const PersonaBatch& b : batches)
    for (const char* part : {"median", "p10", "p90"}) csv += "," + b.persona + "_" + part;
  csv += "\n";
  for (const std::string& name : names) {
    csv += name;
    for (const PersonaBatch& b : batches) {
      const Json& figures = member(b.summary, "figures", noObject);
      // A persona without this figure gets the empty object, so its three cells stay empty and the
      // columns after them keep their places.
      const Json& spread = member(figures, name.c_str(), noObject);
      for (const char* part : {"median", "p10", "p90"}) {
        // A null percentile ends up as an empty cell as well, never as a zero.
        const std::optional<double> v =
            spread.is_object() ? number(spread.value(part, Json())) : std::nullopt;
        std::ostringstream cell;
        if (v) cell << *v;
        csv += "," + cell.str();
      }
    }
    csv += "\n";
  }
  return writeFile(dir / "personas.csv", csv, error);
}

}  // namespace tw
