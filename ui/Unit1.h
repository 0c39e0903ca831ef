// ui: the game window TForm1: its components, its start-up and close, and the event
// handlers of play and of the commands.
#pragma once

#include <array>
#include <string>

#include "core/Board.h"
#include "core/Play.h"
#include "graphics/Scene.h"
#include "platform/controls/Bevel.h"
#include "platform/controls/Button.h"
#include "platform/controls/Label.h"
#include "platform/controls/Memo.h"
#include "platform/controls/StatusBar.h"
#include "platform/drawing/Bitmap.h"
#include "platform/kit/Form.h"
#include "platform/kit/Image.h"
#include "platform/kit/Menu.h"

class DesignBindings;

class TForm1 : public TForm {
  public:
    // Published components, in their declared order; the design fills them.
    TMemo* Memo1 = nullptr;
    TImage* IMG_samp = nullptr;
    TImage* IMG_BaseOrg01 = nullptr;
    TImage* IMG_area = nullptr;
    TSpeedButton* SB_Reset = nullptr;
    TButton* Button1 = nullptr;
    TMainMenu* MainMenu1 = nullptr;
    TMenuItem* MM01 = nullptr;
    TBevel* Bevel1 = nullptr;
    TStatusBar* StatusBar = nullptr;
    TMenuItem* MM_Settings = nullptr;
    TMenuItem* Smooth1 = nullptr;
    TMenuItem* Rapid1 = nullptr;
    TMenuItem* N1 = nullptr;
    TLabel* Label_Sample = nullptr;
    TImage* IMG_BaseOrg02 = nullptr;
    TImage* IMG_BaseOrg03 = nullptr;
    TMenuItem* Image11 = nullptr;
    TMenuItem* Image21 = nullptr;
    TMenuItem* Image31 = nullptr;
    TImage* IMG_BaseOrg04 = nullptr;
    TImage* IMG_BaseOrg05 = nullptr;
    TMenuItem* Image41 = nullptr;
    TMenuItem* N2 = nullptr;
    TMenuItem* About1 = nullptr;
    TMenuItem* Image51 = nullptr;
    TMenuItem* N3 = nullptr;
    TMenuItem* KeyR = nullptr;
    TMenuItem* KeyNormal = nullptr;
    TMenuItem* KeyReverse = nullptr;

    // Published handlers, bound by the design.
    void FormCreate(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void OKDown(TObject* Sender, WORD& Key, TShiftState Shift);
    void ImgA_MD(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void SB_ResetClick(TObject* Sender);
    void Button1Click(TObject* Sender);
    void Img_sample_DC(TObject* Sender);
    void MM01Click(TObject* Sender);
    void MM_S_ON(TObject* Sender);
    void MM_S_Smooth(TObject* Sender);
    void MM_S_Rapid(TObject* Sender);
    void MM_KNormal(TObject* Sender);
    void MM_KReverse(TObject* Sender);
    void Image11Click(TObject* Sender);
    void Image21Click(TObject* Sender);
    void Image31Click(TObject* Sender);
    void Image41Click(TObject* Sender);
    void Image51Click(TObject* Sender);
    void About1Click(TObject* Sender);
    // Bound at start: the system colours changed while the game runs.
    void FormSysColorChange(TObject* Sender);

    explicit TForm1(TComponent* Owner);
    ~TForm1() override;

    // The board operations, on the unit's grids.
    void SetSolved();
    void InitSample();
    void FindBlank(int& column, int& row);
    int IsComplete();
    void Shuffle();

    // The tile set and the board drawing, on the unit's bitmaps and this window.
    void CreateTiles();
    void FreeTiles();
    void DrawAll();
    void ShowPicture();

    // The slides: the tile at (column, row) moves one cell, animated on the play area
    // as SmoothMode says, and the grid records the move.
    void SlideDown(int column, int row);
    void SlideUp(int column, int row);
    void SlideRight(int column, int row);
    void SlideLeft(int column, int row);

  private:
    // Locks the board when it is complete and shows the whole picture, with the status
    // line's text when `announce` is set; unlocks it otherwise. Start-up, RESET and the
    // solve button end with it.
    void LockIfComplete(bool announce);
    // The whole picture on the play area, and with `announce` the status line's text.
    void ShowCompleted(bool announce);
    // The five picture items, picture 1's first.
    std::array<TMenuItem*, graphics::PictureCount> PictureItems() const;
    // What a picture item does: only its own item marked, PictureNo := number, the redraw.
    void ChoosePicture(int number);

    friend struct PlayStateProbe;  // tests read the members below

    void Publish(DesignBindings& bindings);
    void InitView();
    // The unit's bitmaps and this window's image controls, as the drawing sees them.
    graphics::Scene Scene();
    static graphics::Surface SurfaceOf(TImage* view);
    void Slide(core::Direction direction, int column, int row);
    // Carries out what a press or a key asks: its lines, its slide, its completion step,
    // and what a screen reader is told of them.
    void Play(const core::Plan& plan);
    void ExposeBoards();

    int SmoothMode = 0;
    int PictureNo = 0;
    int Completed = 0;
    int KeyMode = 0;
    std::string DoneText;
    // The play area shows the whole picture (ShowPicture), not the tiles.
    bool PictureShown = false;
};

extern TForm1* Form1;

// The titles of the five pictures, the working picture, the black backdrop, the tiles,
// the play field and the sample field.
extern const std::string PicTitle1, PicTitle2, PicTitle3, PicTitle4, PicTitle5;
extern std::unique_ptr<TBitmap> PictureBmp;
extern std::unique_ptr<TBitmap> BackBmp;
extern graphics::TileTable TileBmp;
extern core::Grid Board;
extern core::Grid SampleBoard;
