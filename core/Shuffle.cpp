// core: the random start arrangement of the board.
#include "core/Shuffle.h"

#include <array>
#include <atomic>
#include <ctime>
#include <random>
#include <utility>

namespace core {

namespace {

std::atomic<SeedSource> seedSource{nullptr};
std::atomic<DealSource> dealSource{nullptr};

}  // namespace

std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

ScopedSeedSource::ScopedSeedSource(SeedSource source) : previous_(seedSource.exchange(source)) {}

ScopedSeedSource::~ScopedSeedSource() {
    seedSource.store(previous_);
}

ScopedDealSource::ScopedDealSource(DealSource source) : previous_(dealSource.exchange(source)) {}

ScopedDealSource::~ScopedDealSource() {
    dealSource.store(previous_);
}

void Shuffle(Grid& grid) {
    if (const DealSource deal = dealSource.load(); deal != nullptr) {
        deal(grid);
        return;
    }
    const SeedSource source = seedSource.load();
    Deal(grid, source != nullptr ? source() : ClockSeed());
}

void Deal(Grid& grid, std::uint32_t seed) {
    std::array<bool, 17> drawn{};  // indexed by number, 1..16
    std::array<std::int32_t, 16> order{};
    std::size_t count = 0;

    std::mt19937 generator(seed);
    while (count < order.size()) {
        const auto v = static_cast<std::int32_t>(generator() % 16) + 1;
        if (drawn[v]) {
            continue;
        }
        drawn[v] = true;
        order[count++] = v;
    }

    for (auto& column : grid) {
        column.fill(0);
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto column = static_cast<std::int32_t>(k % 4) + 1;
        const auto row = static_cast<std::int32_t>(k / 4) + 1;
        grid[column][row] = order[k];
    }

    // Half of all orders cannot be solved by sliding (see IsSolvable). Exchanging two
    // tiles flips the parity of their inversions and leaves the empty cell where it
    // is, so swapping the last two tiles in reading order makes any deal solvable.
    if (!IsSolvable(grid)) {
        Cell cells[2]{};
        int found = 0;
        for (std::int32_t row = 4; row >= 1 && found < 2; --row) {
            for (std::int32_t column = 4; column >= 1 && found < 2; --column) {
                if (grid[column][row] != BlankTile) {
                    cells[found++] = {column, row};
                }
            }
        }
        std::swap(grid[cells[0].column][cells[0].row], grid[cells[1].column][cells[1].row]);
    }
}

}  // namespace core
