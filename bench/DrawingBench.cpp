// Benchmark of the tile cutting and the full board redraw, each beside a memcpy of the
// bytes it must move, in the same run; prints the ratios at the end. Refresh is off: the
// image controls have no presenter and no frame hook, so Refresh only counts.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/Board.h"
#include "core/Shuffle.h"
#include "graphics/BoardView.h"
#include "graphics/Tiles.h"

namespace {

constexpr std::size_t Cell = std::size_t{32} * 32 * 4;
constexpr std::size_t View = std::size_t{128} * 128 * 4;
// CutTiles: each of 16 cells copied into the temporary bitmap and out into its tile.
constexpr std::size_t CutBytes = std::size_t{16} * 2 * Cell;
// DrawAll: two clears, the picture load, the cut, and 15 tiles on each view.
constexpr std::size_t DrawAllBytes =
    std::size_t{2} * View + View + CutBytes + std::size_t{2} * 15 * Cell;

struct Scene {
    QTemporaryDir dir;
    std::array<std::unique_ptr<TImage>, 5> holders;
    std::unique_ptr<TBitmap> PictureBmp = std::make_unique<TBitmap>();
    std::unique_ptr<TBitmap> BackBmp = std::make_unique<TBitmap>();
    graphics::TileTable TileBmp;
    TImage Area;
    TImage Sample;
    core::Grid Board{};
    core::Grid SampleBoard{};
    graphics::TileSet set{};

    Scene() {
        for (int p = 1; p <= 5; ++p) {
            QImage picture(128, 128, QImage::Format_Indexed8);
            picture.setColorCount(256);
            for (int i = 0; i < 256; ++i) {
                picture.setColor(i, qRgb(i, 255 - i, p * 40));
            }
            for (int y = 0; y < 128; ++y) {
                for (int x = 0; x < 128; ++x) {
                    picture.setPixel(x, y, static_cast<uint>((x + 3 * y) & 255));
                }
            }
            const QString path = dir.filePath(QString("p%1.bmp").arg(p));
            picture.save(path, "BMP");
            holders[p - 1] = std::make_unique<TImage>();
            holders[p - 1]->LoadFromFile(path.toStdString());
            set.Pictures[p - 1] = holders[p - 1].get();
        }
        for (TImage* view : {&Sample, &Area}) {
            view->SetWidth(128);
            view->SetHeight(128);
        }
        graphics::SizeBitmaps(*PictureBmp, *BackBmp);
        graphics::FillBackdrop(*BackBmp, 128, 128);
        graphics::CreateTiles(TileBmp);
        core::Deal(Board, 2026u);
        core::SetSolved(SampleBoard);
        set.PictureBmp = PictureBmp.get();
        set.BackBmp = BackBmp.get();
        set.TileBmp = &TileBmp;
        graphics::LoadPicture(set, 1);
    }
};

Scene* scene = nullptr;

void BM_CutTiles(benchmark::State& state) {
    for (auto _ : state) {
        graphics::CutTiles(scene->set);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * CutBytes));
}

void BM_DrawAll(benchmark::State& state) {
    const graphics::BoardViews views{&scene->Area, &scene->Sample};
    for (auto _ : state) {
        graphics::DrawAll(scene->set, views, 1, scene->Board, scene->SampleBoard);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DrawAllBytes));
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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Scene s;
    scene = &s;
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
    benchmark::Shutdown();
    return 0;
}
