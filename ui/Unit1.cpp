// ui: the game window: construction from its design, start-up, close, and the handlers.
#include "ui/Unit1.h"

#include "core/Shuffle.h"
#include "core/Spoken.h"
#include "graphics/BoardView.h"
#include "graphics/Slide.h"
#include "graphics/Tiles.h"
#include "platform/kit/Accessible.h"
#include "platform/kit/Application.h"
#include "platform/kit/Catalogue.h"
#include "platform/loader/DesignLoader.h"
#include "ui/PictureTitles.h"
#include "ui/Product.h"
#include "ui/Unit2.h"
#include "ui/WindowLayout.h"

TForm1* Form1 = nullptr;

// Built at program start in this order, the titles first; the bitmaps start empty and
// are sized by InitView and deleted by FormClose. Nothing here reads another file's
// statics.
const std::string PicTitle1{PictureTitles[0]};
const std::string PicTitle2{PictureTitles[1]};
const std::string PicTitle3{PictureTitles[2]};
const std::string PicTitle4{PictureTitles[3]};
const std::string PicTitle5{PictureTitles[4]};
std::unique_ptr<TBitmap> PictureBmp = std::make_unique<TBitmap>();
std::unique_ptr<TBitmap> BackBmp = std::make_unique<TBitmap>();
graphics::TileTable TileBmp;

core::Grid Board{};
core::Grid SampleBoard{};

// ---------------------------------------------------------------------------------
// Construction and start-up

TForm1::TForm1(TComponent* Owner) : TForm(Owner) {
    DesignBindings bindings("TForm1");
    Publish(bindings);
    LoadDesign(*this, "Unit1.dfm", bindings);
    // The log's first line costs no more than any other: its fonts are loaded as soon as
    // the window has drawn its first frame.
    Memo1->PrepareFonts(core::LogSample());
    DoneText = "";
}

TForm1::~TForm1() = default;

void TForm1::Publish(DesignBindings& b) {
    b.Field("Memo1", Memo1);
    b.Field("IMG_samp", IMG_samp);
    b.Field("IMG_BaseOrg01", IMG_BaseOrg01);
    b.Field("IMG_area", IMG_area);
    b.Field("SB_Reset", SB_Reset);
    b.Field("Button1", Button1);
    b.Field("MainMenu1", MainMenu1);
    b.Field("MM01", MM01);
    b.Field("Bevel1", Bevel1);
    b.Field("StatusBar", StatusBar);
    b.Field("MM_Settings", MM_Settings);
    b.Field("Smooth1", Smooth1);
    b.Field("Rapid1", Rapid1);
    b.Field("N1", N1);
    b.Field("Label_Sample", Label_Sample);
    b.Field("IMG_BaseOrg02", IMG_BaseOrg02);
    b.Field("IMG_BaseOrg03", IMG_BaseOrg03);
    b.Field("Image11", Image11);
    b.Field("Image21", Image21);
    b.Field("Image31", Image31);
    b.Field("IMG_BaseOrg04", IMG_BaseOrg04);
    b.Field("IMG_BaseOrg05", IMG_BaseOrg05);
    b.Field("Image41", Image41);
    b.Field("N2", N2);
    b.Field("About1", About1);
    b.Field("Image51", Image51);
    b.Field("N3", N3);
    b.Field("KeyR", KeyR);
    b.Field("KeyNormal", KeyNormal);
    b.Field("KeyReverse", KeyReverse);

    b.Handler("FormCreate", this, &TForm1::FormCreate);
    b.Handler("FormClose", this, &TForm1::FormClose);
    b.Handler("OKDown", this, &TForm1::OKDown);
    b.Handler("ImgA_MD", this, &TForm1::ImgA_MD);
    b.Handler("SB_ResetClick", this, &TForm1::SB_ResetClick);
    b.Handler("Button1Click", this, &TForm1::Button1Click);
    b.Handler("Img_sample_DC", this, &TForm1::Img_sample_DC);
    b.Handler("MM01Click", this, &TForm1::MM01Click);
    b.Handler("MM_S_ON", this, &TForm1::MM_S_ON);
    b.Handler("MM_S_Smooth", this, &TForm1::MM_S_Smooth);
    b.Handler("MM_S_Rapid", this, &TForm1::MM_S_Rapid);
    b.Handler("MM_KNormal", this, &TForm1::MM_KNormal);
    b.Handler("MM_KReverse", this, &TForm1::MM_KReverse);
    b.Handler("Image11Click", this, &TForm1::Image11Click);
    b.Handler("Image21Click", this, &TForm1::Image21Click);
    b.Handler("Image31Click", this, &TForm1::Image31Click);
    b.Handler("Image41Click", this, &TForm1::Image41Click);
    b.Handler("Image51Click", this, &TForm1::Image51Click);
    b.Handler("About1Click", this, &TForm1::About1Click);
}

void TForm1::FormCreate(TObject*) {
    // TRANSLATORS: The status line's text when the picture is whole again; the screen
    // reader says it too. In bold, in a status bar about 130 pixels wide: about 16
    // letters at most.
    DoneText = Translate("You did it!!");
    // TRANSLATORS: The program's title in the task bar and on its message boxes.
    Application->SetTitle(Translate("Puzzle!!"));
    Font()->SetSize(9);
    Form1->SetCaption(ProductName);
    TBorderIcons icons = BorderIcons();
    SetBorderIcons(icons >> biMaximize);
    InitView();
    ExposeBoards();
    CreateTiles();
    Shuffle();
    InitSample();
    DrawAll();
    LockIfComplete(false);  // a dealt solved board: no text
    SetOnSysColorChange([this](TObject* sender) { FormSysColorChange(sender); });
}

// The tiles' bevels are drawn in the system colours when the tiles are cut: new colours
// (the desktop turned dark or light) cut them again, and the boards show them at once.
void TForm1::FormSysColorChange(TObject*) {
    if (TileBmp[1] == nullptr || PictureBmp == nullptr) {
        return;  // no tiles: closed
    }
    graphics::Recolour(Scene(), Board, SampleBoard, PictureShown);
}

void TForm1::InitView() {
    SmoothMode = 1;
    PictureNo = 1;
    KeyMode = 0;
    Image11->SetCaption(PicTitle1);
    Image21->SetCaption(PicTitle2);
    Image31->SetCaption(PicTitle3);
    Image41->SetCaption(PicTitle4);
    Image51->SetCaption(PicTitle5);
    IMG_samp->SetWidth(graphics::BoardSize);
    IMG_samp->SetHeight(graphics::BoardSize);
    IMG_area->SetWidth(graphics::BoardSize);
    IMG_area->SetHeight(graphics::BoardSize);
    graphics::SizeBitmaps(*PictureBmp, *BackBmp);
    SB_Reset->SetWidth(graphics::BoardSize);
    const TClientSize client =
        GameClientSize(IMG_area->Left(), IMG_samp->Top(), StatusBar->Height());
    Form1->SetClientWidth(client.width);
    Form1->SetClientHeight(client.height);
    graphics::FillBackdrop(*BackBmp, IMG_area->Width(), IMG_area->Height());
}

// What screen readers learn of the window: the play area and the sample view as grids
// of named cells (a cell of the play area pressed as the mouse presses its centre), the
// log's own lines kept from them (each move is told as one sentence instead), and a name
// for the log, which has none of its own.
void TForm1::ExposeBoards() {
    constexpr int cell = graphics::TileSize;
    const auto areaName = [this] {
        if (PictureShown) {
            // TRANSLATORS: The screen reader's name of the play area once the whole
            // picture shows.
            return Translate("Puzzle, solved");
        }
        // TRANSLATORS: The screen reader's name of the play area while the tiles are in
        // play.
        return Translate("Puzzle");
    };
    ExposeCells(IMG_area, TCellGrid{4, 4, cell, cell, areaName,
                                    [](int column, int row) {
                                        return core::CellName(Board, {column, row});
                                    },
                                    [this](int column, int row) {
                                        ImgA_MD(IMG_area, mbLeft, {},
                                                (column - 1) * cell + cell / 2,
                                                (row - 1) * cell + cell / 2);
                                    }});
    // TRANSLATORS: The screen reader's name of the small view of the solved picture,
    // which the label above it names too.
    ExposeCells(IMG_samp, TCellGrid{4, 4, cell, cell, [] { return Translate("Sample"); },
                                    [](int column, int row) {
                                        return core::CellName(SampleBoard, {column, row});
                                    },
                                    nullptr});
    QuietTowardScreenReaders(Memo1);
    // TRANSLATORS: The screen reader's name of the game's log, the text box beside the
    // board.
    SetAccessibleName(Memo1, Translate("Log"));
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    // The tiles, then the backdrop, then the picture. No handler runs after this.
    FreeTiles();
    BackBmp.reset();
    PictureBmp.reset();
}

// ---------------------------------------------------------------------------------
// Board operations

void TForm1::SetSolved() {
    core::SetSolved(Board);
}

void TForm1::InitSample() {
    core::SetSolved(SampleBoard);
}

void TForm1::FindBlank(int& column, int& row) {
    core::FindBlank(Board, column, row);
}

int TForm1::IsComplete() {
    return core::IsComplete(Board);
}

void TForm1::Shuffle() {
    core::Shuffle(Board);
}

// ---------------------------------------------------------------------------------
// Tiles and drawing

graphics::Scene TForm1::Scene() {
    // Only the picture in play: a stored picture is read when first asked for, and the
    // others may never be.
    const std::array<TImage*, graphics::PictureCount> holders = {
        IMG_BaseOrg01, IMG_BaseOrg02, IMG_BaseOrg03, IMG_BaseOrg04, IMG_BaseOrg05};
    const int index = graphics::PictureIndex(PictureNo);
    graphics::PictureHolders pictures{};
    pictures[index] = holders[index]->Canvas();
    return graphics::Scene{PictureBmp.get(), BackBmp.get(),       &TileBmp,
                           pictures,         SurfaceOf(IMG_area), SurfaceOf(IMG_samp)};
}

graphics::Surface TForm1::SurfaceOf(TImage* view) {
    return graphics::Surface{view->Canvas(), view->Width(), view->Height(),
                             [view] { view->Refresh(); }};
}

void TForm1::CreateTiles() {
    graphics::CreateTiles(TileBmp);
}

void TForm1::FreeTiles() {
    graphics::FreeTiles(TileBmp);
}

void TForm1::DrawAll() {
    graphics::DrawAll(Scene(), PictureNo, Board, SampleBoard);
    PictureShown = false;
    CellsChanged(IMG_area);
}

void TForm1::ShowPicture() {
    graphics::ShowPicture(Scene());
    PictureShown = true;
    CellsChanged(IMG_area);
}

// ---------------------------------------------------------------------------------
// Slides

// The grid records the move only after its last frame: the cell left := BlankTile, then
// the target := the tile.
void TForm1::Slide(core::Direction direction, int column, int row) {
    const int tile = Board[column][row];
    graphics::Slide(direction, Scene(), Board, column, row, SmoothMode);
    core::ApplySlide(Board, core::Cell{column, row}, direction, tile);
    PictureShown = false;
    CellsChanged(IMG_area);
}

void TForm1::SlideDown(int column, int row) {
    Slide(core::Direction::Down, column, row);
}

void TForm1::SlideUp(int column, int row) {
    Slide(core::Direction::Up, column, row);
}

void TForm1::SlideRight(int column, int row) {
    Slide(core::Direction::Right, column, row);
}

void TForm1::SlideLeft(int column, int row) {
    Slide(core::Direction::Left, column, row);
}

// ---------------------------------------------------------------------------------
// Play input

void TForm1::Play(const core::Plan& plan) {
    for (const std::string& line : plan.lines) {
        Memo1->Lines()->Add(line);
    }
    std::string spoken = core::PlanSentence(Board, plan);
    if (plan.move) {
        const core::Cell from = plan.move->from;
        // Through the four named slides, not Slide(direction) itself: they are the form's
        // entry points for a move, which the form's users (and its tests) call, so play
        // runs exactly what they do.
        switch (plan.move->direction) {
            case core::Direction::Left:
                SlideLeft(from.column, from.row);
                break;
            case core::Direction::Right:
                SlideRight(from.column, from.row);
                break;
            case core::Direction::Up:
                SlideUp(from.column, from.row);
                break;
            case core::Direction::Down:
                SlideDown(from.column, from.row);
                break;
        }
    }
    if (plan.completion) {
        const core::Completion step = core::CompletionStep(Board);
        for (const std::string& line : step.lines) {
            Memo1->Lines()->Add(line);
        }
        if (step.complete) {
            ShowCompleted(true);  // the board stays playable
            // TRANSLATORS: Spoken by the screen reader when a move completes the picture:
            // %1$s is the move's sentence ("Tile 15 moved left, now row 4, column 4"),
            // %2$s the status line's "You did it!!".
            const std::string both = Translate("%1$s. %2$s");
            spoken = spoken.empty() ? DoneText : Fill(both, spoken.c_str(), DoneText.c_str());
        }
    }
    if (!spoken.empty()) {
        Announce(this, spoken);
    }
}

// The key is read, never cleared, so it goes on to the control with the focus.
void TForm1::OKDown(TObject*, WORD& Key, TShiftState) {
    core::Cell blank{0, 0};
    FindBlank(blank.column, blank.row);
    Play(core::PlanKey(Board, blank, Completed, KeyMode, Key));
}

// Every button acts alike; the second press of a double-click is a press of its own.
void TForm1::ImgA_MD(TObject*, TMouseButton, TShiftState, int X, int Y) {
    Play(core::PlanPress(Board, Completed, X, Y));
}

// ---------------------------------------------------------------------------------
// Commands. None of them writes to the log.

void TForm1::ShowCompleted(bool announce) {
    ShowPicture();
    if (announce) {
        StatusBar->SetSimpleText(DoneText);
    }
}

void TForm1::LockIfComplete(bool announce) {
    if (IsComplete() == 1) {
        Completed = 1;
        ShowCompleted(announce);
    } else {
        Completed = 0;
    }
}

void TForm1::SB_ResetClick(TObject*) {
    Shuffle();
    DrawAll();
    StatusBar->SetSimpleText("");
    LockIfComplete(true);
    Announce(this, core::NewPuzzleSentence());
}

// Reached only from the keyboard: the button lies outside the visible client area.
void TForm1::Button1Click(TObject*) {
    SetSolved();
    DrawAll();
    LockIfComplete(true);  // the status line is not emptied first
    if (!StatusBar->SimpleText().empty()) {
        Announce(this, StatusBar->SimpleText());
    }
}

void TForm1::Img_sample_DC(TObject*) {
    // TRANSLATORS: The status line's text after a double click on the small view of the
    // solved picture. In bold, in a status bar about 130 pixels wide: about 16 letters
    // at most.
    StatusBar->SetSimpleText(Translate("Don't touch!!"));
}

void TForm1::MM01Click(TObject*) {
    Close();
}

// Runs as the Settings drop-down opens, before it shows: the marks follow the members.
// The picture mark is only ever set here; the picture items clear the other four.
void TForm1::MM_S_ON(TObject*) {
    Smooth1->SetChecked(SmoothMode == 1);
    Rapid1->SetChecked(SmoothMode != 1);
    KeyNormal->SetChecked(KeyMode == 0);
    KeyReverse->SetChecked(KeyMode != 0);
    // A number outside 1..5 marks picture 1, the one it shows.
    const bool known = PictureNo >= 1 && PictureNo <= graphics::PictureCount;
    PictureItems()[known ? PictureNo - 1 : 0]->SetChecked(true);
}

// Speed and key mapping: the member only; the marks follow at the next opening.
void TForm1::MM_S_Smooth(TObject*) {
    SmoothMode = 1;
}

void TForm1::MM_S_Rapid(TObject*) {
    SmoothMode = 0;
}

void TForm1::MM_KNormal(TObject*) {
    KeyMode = 0;
}

void TForm1::MM_KReverse(TObject*) {
    KeyMode = 1;
}

std::array<TMenuItem*, graphics::PictureCount> TForm1::PictureItems() const {
    return {Image11, Image21, Image31, Image41, Image51};
}

// The board, Completed and the status line stay: the game goes on in the same
// arrangement with the new picture's tiles.
void TForm1::ChoosePicture(int number) {
    const auto items = PictureItems();
    for (int n = 1; n <= graphics::PictureCount; ++n) {
        items[n - 1]->SetChecked(n == number);
    }
    PictureNo = number;
    DrawAll();
}

void TForm1::Image11Click(TObject*) {
    ChoosePicture(1);
}

void TForm1::Image21Click(TObject*) {
    ChoosePicture(2);
}

void TForm1::Image31Click(TObject*) {
    ChoosePicture(3);
}

void TForm1::Image41Click(TObject*) {
    ChoosePicture(4);
}

void TForm1::Image51Click(TObject*) {
    ChoosePicture(5);
}

void TForm1::About1Click(TObject*) {
    Form2->ShowModal();
}
