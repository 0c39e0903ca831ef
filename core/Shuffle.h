// core: the random start arrangement of the board.
#pragma once

#include <cstdint>

#include "core/Board.h"

namespace core {

// Where a shuffle takes its seed from. The default is the calendar clock in whole
// seconds; tests replace it to pin a deal.
using SeedSource = std::uint32_t (*)();

// The current calendar time in whole seconds since 1970-01-01 00:00:00 UTC.
std::uint32_t ClockSeed();

// Tests: while one lives, every Shuffle takes its seed from `source` (nullptr: the
// clock); its end gives back the source that was in use before it.
class ScopedSeedSource {
  public:
    explicit ScopedSeedSource(SeedSource source);
    ~ScopedSeedSource();
    ScopedSeedSource(const ScopedSeedSource&) = delete;
    ScopedSeedSource& operator=(const ScopedSeedSource&) = delete;

  private:
    SeedSource previous_;
};

// What a shuffle deals instead of a seeded deal: the source writes the whole grid,
// border included, and no seed is taken. Tests use it to pin an arrangement that no
// seed deals, the solved board among them.
using DealSource = void (*)(Grid& grid);

// Tests: while one lives, every Shuffle hands its grid to `source` (nullptr: deals from
// the seed source); its end gives back the deal source that was in use before it.
class ScopedDealSource {
  public:
    explicit ScopedDealSource(DealSource source);
    ~ScopedDealSource();
    ScopedDealSource(const ScopedDealSource&) = delete;
    ScopedDealSource& operator=(const ScopedDealSource&) = delete;

  private:
    DealSource previous_;
};

// Deals a random arrangement into the grid, seeding the generator afresh from the
// seed source (or hands the grid to the deal source, when one is set). Two shuffles
// that take the same seed deal the same board.
void Shuffle(Grid& grid);

// The deal for one seed: numbers 1..16 drawn until each has come once (repeats are
// discarded), laid out row by row, then made solvable. The border ends up all 0.
void Deal(Grid& grid, std::uint32_t seed);

}  // namespace core
