// The shuffle: every deal is a full, solvable arrangement with a clear border, the
// deal is a pure function of its seed, and the seed comes from the clock by default.
#include "core/Shuffle.h"

#include <gtest/gtest.h>

#include <ctime>
#include <set>

namespace {

using core::Grid;

std::uint32_t FixedSeed() {
    return 20261218;
}

using ShuffleSeed = ::testing::Test;

void ExpectFullArrangement(const Grid& g, std::uint32_t seed) {
    std::set<std::int32_t> seen;
    for (int column = 0; column <= 5; ++column) {
        for (int row = 0; row <= 5; ++row) {
            const bool play = column >= 1 && column <= 4 && row >= 1 && row <= 4;
            if (play) {
                seen.insert(g[column][row]);
            } else {
                ASSERT_EQ(g[column][row], 0) << "seed " << seed;
            }
        }
    }
    ASSERT_EQ(seen.size(), 16u) << "seed " << seed;
    ASSERT_EQ(*seen.begin(), 1) << "seed " << seed;
    ASSERT_EQ(*seen.rbegin(), 16) << "seed " << seed;
}

TEST(Deal, EverySeedGivesASolvablePermutationWithAZeroBorder) {
    std::set<int> blankCells;
    for (std::uint32_t seed = 0; seed < 20000; ++seed) {
        Grid g;
        for (auto& column : g) {
            column.fill(-1);  // the deal must overwrite the border as well
        }
        core::Deal(g, seed);
        ExpectFullArrangement(g, seed);
        ASSERT_TRUE(core::IsSolvable(g)) << "seed " << seed;
        std::int32_t column = 0;
        std::int32_t row = 0;
        core::FindBlank(g, column, row);
        blankCells.insert(column * 10 + row);
    }
    // The empty cell is not forced to the corner: it lands in every cell.
    EXPECT_EQ(blankCells.size(), 16u);
}

TEST(Deal, SameSeedSameDeal) {
    for (std::uint32_t seed : {0u, 1u, 1766000000u, 4294967295u}) {
        Grid a{};
        Grid b{};
        core::Deal(a, seed);
        core::Deal(b, seed);
        EXPECT_EQ(a, b) << "seed " << seed;
    }
    Grid a{};
    Grid b{};
    core::Deal(a, 1);
    core::Deal(b, 2);
    EXPECT_NE(a, b);
}

// Exact boards for a few seeds, written as rows of play cells. The generator is
// std::mt19937, whose sequence the C++ standard fixes, so these hold everywhere.
struct PinnedDeal {
    std::uint32_t seed;
    std::array<std::array<std::int32_t, 4>, 4> rows;
};

class PinnedDeals : public ::testing::TestWithParam<PinnedDeal> {};

TEST_P(PinnedDeals, DealExactly) {
    Grid g{};
    core::Deal(g, GetParam().seed);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            EXPECT_EQ(g[c + 1][r + 1], GetParam().rows[r][c]) << "cell " << c + 1 << "," << r + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Seeds, PinnedDeals,
    ::testing::Values(
        // Drawn as ... 11 2 15 14, which cannot be solved: the last two tiles swap.
        PinnedDeal{0u, {{{13, 16, 6, 1}, {4, 12, 8, 10}, {3, 5, 7, 9}, {11, 2, 14, 15}}}},
        // Drawn solvable: laid out exactly as drawn.
        PinnedDeal{42u, {{{7, 4, 13, 15}, {11, 8, 5, 10}, {3, 6, 2, 12}, {14, 16, 1, 9}}}},
        // Drawn as ... 15 11 4 16: the exchange skips the empty cell in the corner.
        PinnedDeal{1766000000u,
                   {{{12, 14, 3, 10}, {8, 13, 5, 6}, {9, 1, 2, 7}, {15, 4, 11, 16}}}}));

TEST_F(ShuffleSeed, TakesItsSeedFromTheSource) {
    const core::ScopedSeedSource fixed(&FixedSeed);
    Grid shuffled{};
    core::Shuffle(shuffled);
    Grid dealt{};
    core::Deal(dealt, FixedSeed());
    EXPECT_EQ(shuffled, dealt);
}

TEST_F(ShuffleSeed, DefaultsToTheClockInWholeSeconds) {
    { const core::ScopedSeedSource fixed(&FixedSeed); }  // back to the clock
    // Two shuffles within the same second deal the same board; retry if the clock
    // ticked over between them.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Grid first{};
        Grid second{};
        core::Shuffle(first);
        core::Shuffle(second);
        const std::time_t after = std::time(nullptr);
        if (before != after) {
            continue;
        }
        Grid expected{};
        core::Deal(expected, static_cast<std::uint32_t>(before));
        EXPECT_EQ(first, expected);
        EXPECT_EQ(second, expected);
        return;
    }
    FAIL() << "the clock kept ticking over";
}

int seedsTaken = 0;
std::uint32_t CountedSeed() {
    ++seedsTaken;
    return FixedSeed();
}

TEST_F(ShuffleSeed, ADealSourceDealsItsArrangementWithoutTakingASeed) {
    const core::ScopedSeedSource counted(&CountedSeed);
    Grid shuffled{};
    {
        const core::ScopedDealSource solvedDeal([](Grid& grid) { core::SetSolved(grid); });
        seedsTaken = 0;
        shuffled[0][0] = 7;  // the source writes the border too
        core::Shuffle(shuffled);
        Grid solved{};
        core::SetSolved(solved);
        EXPECT_EQ(shuffled, solved);
        EXPECT_EQ(seedsTaken, 0);
    }
    // Without it, the shuffle deals from the seed again.
    core::Shuffle(shuffled);
    Grid dealt{};
    core::Deal(dealt, FixedSeed());
    EXPECT_EQ(shuffled, dealt);
    EXPECT_EQ(seedsTaken, 1);
}

}  // namespace
