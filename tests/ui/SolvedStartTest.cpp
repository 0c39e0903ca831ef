// The start-up when the shuffle deals the solved board: the start-up takes the branch
// of a board that is complete from the start.
#include "ProgramFixture.h"
#include "core/Shuffle.h"

namespace {

using SolvedStart = ProgramTest;

TEST_F(SolvedStart, LocksTheBoardAndShowsTheWholePictureSilently) {
    core::SetDealSource([](core::Grid& grid) { core::SetSolved(grid); });
    int result = Run([] {
        EXPECT_EQ(TForm1Inspector::Completed(*Form1), 1);
        // The whole picture, bottom-right cell and unbevelled edges included.
        const TBitmap* area = Form1->IMG_area->Picture();
        for (int y = 0; y < 128; ++y) {
            for (int x = 0; x < 128; ++x) {
                ASSERT_EQ(area->ScanLine(y)[x], PictureBmp->ScanLine(y)[x]) << x << "," << y;
            }
        }
        EXPECT_NE(area->ScanLine(120)[120] & 0xFFFFFFu, 0u) << "the corner is not the backdrop";
        EXPECT_EQ(Form1->StatusBar->SimpleText(), "");
        EXPECT_EQ(Form1->Memo1->Lines()->Count(), 1);
        Form1->Close();
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
