// tallix-designer as its page uses it, through HTTP in this process:
// - a change received (a button moved, as a drag sends it) to the new state sent with its face
//   as PNG, on the demo disc and on a disc of 1,000 buttons. Floor: encoding the same face as
//   PNG, the one step of the answer that no faster designer can leave out. Goal: 30 ms on the
//   demo disc, which is eight times the floor on the machine it was set on (a 2-core AMD EPYC,
//   floor 3.5 ms); the 1,000-button disc has none of its own, beyond opening in time.
// - the 1,000-button disc opened: the session made (the file read, checked and drawn) and the
//   first state fetched with its face. Floor: the launcher's own window made on the disc and
//   its face read back. Goal: within 2 s, which is six times the floor on the machine it was
//   set on (floor 0.32 s).
// - a move on the 1,000-button disc against the same move on the demo disc, in one run: the
//   floor is the demo disc's move. Goal: within 2 times it, and 30 faces a second or more for a
//   drag there (time at most 33 ms).
// Each iteration times the floor and then the operation, so that both see the same load (the
// last row: the demo disc's moves first, then the 1,000-button disc's). The changes are made on
// discs whose files have settled, as an author's have while the disc is designed; the disc
// opened is the freshly written one, as before.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <memory>
#include <string>

#include "bench_discs.h"
#include "face_renderer.h"
#include "floor_report.h"
#include "preview.h"
#include "running_designer.h"

namespace {

using tallix::bench::ReportAgainstFloor;
using tallix::designer::testing::RunningDesigner;

constexpr double kChangeGoalRatio = 8;
constexpr double kManyMoveGoalRatio = 2;
constexpr double kOpenGoalRatio = 6;

double Milliseconds(const std::chrono::steady_clock::time_point& since) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// The times of a benchmark's iterations, each its floor and then its operation.
struct Tally {
  double floor = 0, time = 0, worst = 0;

  void CountFloor(const std::chrono::steady_clock::time_point& since) { floor += Milliseconds(since); }
  // The operation's time, when its answer came with a face; false (the benchmark skipped) when not.
  bool Count(benchmark::State& state, const std::chrono::steady_clock::time_point& since, const httplib::Result& answer) {
    const double took = Milliseconds(since);
    if (!answer || answer->status != 200 || answer->body.find("data:image/png;base64,") == std::string::npos) {
      state.SkipWithError("the answer came without a face");
      return false;
    }
    time += took;
    worst = std::max(worst, took);
    state.SetIterationTime(took / 1000);
    return true;
  }
  // `goal`: the ratio to the floor the time should stay within; 0 for none.
  void Report(benchmark::State& state, double goal) const {
    const double runs = static_cast<double>(state.iterations());
    if (goal > 0) {
      ReportAgainstFloor(state, time / runs, floor / runs, goal, "ms");
    } else {
      state.counters["time_ms"] = time / runs;
      state.counters["floor_ms"] = floor / runs;
      state.counters["ratio"] = time / floor;
    }
    state.counters["worst_ms"] = worst;
  }
};

// The launcher's face of the disc, as its own window draws it.
tallix::check::FacePicture LauncherFacePicture(tallix::designer::PlatformThread& platform, const DiscLocation& disc) {
  return platform.Run([&] {
    tallix::check::FacePicture picture;
    const tallix::check::LauncherFace face(disc);
    if (!face.CaptureNormal(&picture)) throw std::runtime_error("no face");
    return picture;
  });
}

void ChangeToFace(benchmark::State& state, const tallix::bench::ScratchDisc& disc, double goal) {
  RunningDesigner designer(disc.folder.string());
  const tallix::check::FacePicture face = LauncherFacePicture(designer.platform(), disc.location);
  const std::unique_ptr<httplib::Client> page = designer.Page();
  // The page asks for the state (the first drawing) as soon as it opens, before any change.
  if (!page->Get("/api/state")) return state.SkipWithError("no state");
  Tally tally;
  int x = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(tallix::designer::FacePng(face));
    tally.CountFloor(start);
    // One drag: a step of one pixel each time, all merged into one step of the history.
    const std::string change = R"({"op":"move","item":"button1","x":)" + std::to_string(40 + (++x % 8)) +
                               R"(,"y":160,"merge":"drag"})";
    start = std::chrono::steady_clock::now();
    if (!tally.Count(state, start, page->Post("/api/change", change, "application/json"))) return;
  }
  tally.Report(state, goal);
}

void BM_DesignerChangeToFaceDemoDisc(benchmark::State& state) {
  static const std::unique_ptr<tallix::bench::ScratchDisc> disc = tallix::bench::Settled(tallix::bench::DemoDisc());
  ChangeToFace(state, *disc, kChangeGoalRatio);
  state.counters["within_30ms"] = state.counters["time_ms"] <= 30 ? 1 : 0;
}

void BM_DesignerChangeToFaceThousandButtons(benchmark::State& state) {
  static const std::unique_ptr<tallix::bench::ScratchDisc> disc = tallix::bench::Settled(tallix::bench::ManyButtonDisc());
  ChangeToFace(state, *disc, 0);
}

// The mean time of `moves` one-pixel moves of a drag on the disc, its designer made first.
double MeanMove(const tallix::bench::ScratchDisc& disc, int moves, double* worst) {
  RunningDesigner designer(disc.folder.string());
  const std::unique_ptr<httplib::Client> page = designer.Page();
  if (!page->Get("/api/state")) throw std::runtime_error("no state");
  double total = 0;
  for (int x = 1; x <= moves; ++x) {
    const std::string change = R"({"op":"move","item":"button1","x":)" + std::to_string(40 + x % 8) +
                               R"(,"y":160,"merge":"drag"})";
    const auto start = std::chrono::steady_clock::now();
    const httplib::Result answer = page->Post("/api/change", change, "application/json");
    const double took = Milliseconds(start);
    if (!answer || answer->status != 200) throw std::runtime_error("a move was refused");
    total += took;
    *worst = std::max(*worst, took);
  }
  return total / moves;
}

void BM_DesignerMoveThousandButtonsAgainstDemoDisc(benchmark::State& state) {
  static const std::unique_ptr<tallix::bench::ScratchDisc> demo = tallix::bench::Settled(tallix::bench::DemoDisc());
  static const std::unique_ptr<tallix::bench::ScratchDisc> many = tallix::bench::Settled(tallix::bench::ManyButtonDisc());
  double demoTotal = 0, manyTotal = 0, worst = 0, ignored = 0;
  try {
    for (auto _ : state) {
      const double demoMove = MeanMove(*demo, 20, &ignored);
      const double manyMove = MeanMove(*many, 10, &worst);
      demoTotal += demoMove;
      manyTotal += manyMove;
      state.SetIterationTime(manyMove / 1000);
    }
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const double runs = static_cast<double>(state.iterations());
  ReportAgainstFloor(state, manyTotal / runs, demoTotal / runs, kManyMoveGoalRatio, "ms");
  state.counters["faces_per_second"] = 1000 / (manyTotal / runs);
  state.counters["worst_ms"] = worst;
}

void BM_DesignerOpenThousandButtons(benchmark::State& state) {
  static const std::unique_ptr<tallix::bench::ScratchDisc> disc = tallix::bench::ManyButtonDisc();
  Tally tally;
  for (auto _ : state) {
    tallix::designer::PlatformThread platform([] { tallix::check::host::UsePreviewDisplay(); });
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(LauncherFacePicture(platform, disc->location));
    tally.CountFloor(start);

    start = std::chrono::steady_clock::now();
    const RunningDesigner designer(disc->folder.string());
    if (!tally.Count(state, start, designer.Page()->Get("/api/state"))) return;
  }
  tally.Report(state, kOpenGoalRatio);
  state.counters["within_2s"] = tally.worst <= 2000 ? 1 : 0;
}

}  // namespace

BENCHMARK(BM_DesignerChangeToFaceDemoDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DesignerChangeToFaceThousandButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_DesignerOpenThousandButtons)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DesignerMoveThousandButtonsAgainstDemoDisc)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);
