// Benchmark of the tile cutting, the full board redraw and a smooth slide, each beside a
// memcpy of the bytes it must move, in the same run; prints the ratios at the end. The
// views are plain bitmaps whose frames are presented nowhere, and the system colours
// are fixed ones: no Qt is involved.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Board.h"
#include "core/Shuffle.h"
#include "graphics/BoardView.h"
#include "graphics/Slide.h"
#include "graphics/Tiles.h"
#include "platform/drawing/Color.h"

namespace {

constexpr std::size_t Cell = std::size_t{32} * 32 * 4;
constexpr std::size_t View = std::size_t{128} * 128 * 4;
// CutTiles: each of 16 cells copied into the temporary bitmap and out into its tile.
constexpr std::size_t CutBytes = std::size_t{16} * 2 * Cell;
// DrawAll: two clears, the picture load, the cut, and 15 tiles on each view.
constexpr std::size_t DrawAllBytes =
    std::size_t{2} * View + View + CutBytes + std::size_t{2} * 15 * Cell;
// A smooth slide: 33 frames, each a two-cell clear, a tile and the strip onto the view.
constexpr std::size_t SlideBytes = 33 * (std::size_t{2} * Cell + Cell + std::size_t{2} * Cell);

graphics::Surface SurfaceOf(TBitmap& bitmap) {
    return graphics::Surface{bitmap.Canvas(), bitmap.Width(), bitmap.Height(), [] {}};
}

struct Fixture {
    std::array<std::unique_ptr<TBitmap>, 5> holders;
    std::unique_ptr<TBitmap> PictureBmp = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> BackBmp = std::make_unique<TBitmap>();
    graphics::TileTable TileBmp;
    TBitmap Area;
    TBitmap Sample;
    core::Grid Board{};
    core::Grid SampleBoard{};
    graphics::Scene scene{};

    Fixture() {
        for (int p = 1; p <= 5; ++p) {
            holders[p - 1] = std::make_unique<TBitmap>();
            holders[p - 1]->SetSize(128, 128);
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    const auto i = static_cast<std::uint32_t>((x + 3 * y) & 255);
                    holders[p - 1]->ScanLine(y)[x] =
                        0xFF000000u | i << 16 | (255 - i) << 8 | static_cast<std::uint32_t>(p * 40);
                }
            }
            scene.Pictures[p - 1] = holders[p - 1]->Canvas();
        }
        Area.SetSize(128, 128);
        Sample.SetSize(128, 128);
        graphics::SizeBitmaps(*PictureBmp, *BackBmp);
        graphics::FillBackdrop(*BackBmp, 128, 128);
        graphics::CreateTiles(TileBmp);
        core::Deal(Board, 2026u);
        core::SetSolved(SampleBoard);
        scene.PictureBmp = PictureBmp.get();
        scene.BackBmp = BackBmp.get();
        scene.TileBmp = &TileBmp;
        scene.Area = SurfaceOf(Area);
        scene.Sample = SurfaceOf(Sample);
        graphics::LoadPicture(scene, 1);
    }
};

Fixture* fixture = nullptr;

void BM_CutTiles(benchmark::State& state) {
    for (auto _ : state) {
        graphics::CutTiles(fixture->scene);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CutBytes));
}

void BM_DrawAll(benchmark::State& state) {
    for (auto _ : state) {
        graphics::DrawAll(fixture->scene, 1, fixture->Board, fixture->SampleBoard);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DrawAllBytes));
}

// Tile 15 slides right into the empty corner and back, 33 frames each way.
void BM_SmoothSlide(benchmark::State& state) {
    core::Grid board{};
    core::SetSolved(board);
    graphics::CutTiles(fixture->scene);
    bool back = false;
    for (auto _ : state) {
        if (back) {
            graphics::Slide(core::Direction::Left, fixture->scene, board, 4, 4, 1);
            core::ApplySlide(board, core::Cell{4, 4}, core::Direction::Left, 15);
        } else {
            graphics::Slide(core::Direction::Right, fixture->scene, board, 3, 4, 1);
            core::ApplySlide(board, core::Cell{3, 4}, core::Direction::Right, 15);
        }
        back = !back;
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * SlideBytes));
}

void BM_Memcpy(benchmark::State& state) {
    const auto bytes = static_cast<std::size_t>(state.range(0));
    std::vector<char> from(bytes, 1);
    std::vector<char> to(bytes, 0);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

BENCHMARK(BM_CutTiles);
BENCHMARK(BM_Memcpy)->Arg(CutBytes);
BENCHMARK(BM_DrawAll);
BENCHMARK(BM_Memcpy)->Arg(DrawAllBytes);
BENCHMARK(BM_SmoothSlide);
BENCHMARK(BM_Memcpy)->Arg(SlideBytes);

// Prints as the console does and keeps each run's time per iteration.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // A light grey face, a darker shadow and a white highlight.
    SetSystemColorSource([](TColor role) {
        return role == clBtnShadow      ? RGBColor(0xA0, 0xA0, 0xA0)
               : role == clBtnHighlight ? clWhite
                                        : RGBColor(0xEF, 0xEF, 0xEF);
    });
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const std::string& name, std::size_t bytes) {
        const std::string copy = "BM_Memcpy/" + std::to_string(bytes);
        if (reporter.times.count(name) && reporter.times.count(copy)) {
            std::printf("%s / memcpy of %zu bytes: %.2fx\n", name.c_str(), bytes,
                        reporter.times[name] / reporter.times[copy]);
        }
    };
    ratio("BM_CutTiles", CutBytes);
    ratio("BM_DrawAll", DrawAllBytes);
    ratio("BM_SmoothSlide", SlideBytes);
    benchmark::Shutdown();
    return 0;
}
