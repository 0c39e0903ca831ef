// platform: TImage, the image control: it holds a bitmap (a stored picture, or one made
// at the first use of its Canvas) and shows it at each Refresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"

// Stand-in for the control geometry until the window layer's TControl takes its place
// as TImage's base; TImage's drawing reads only Width() and Height() from it.
class TImageGeometry {
  public:
    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int left) { left_ = left; }
    void SetTop(int top) { top_ = top; }
    void SetWidth(int width) { width_ = width; }
    void SetHeight(int height) { height_ = height; }

  private:
    int left_ = 0;
    int top_ = 0;
    int width_ = 105;
    int height_ = 105;
};

class TImage : public TImageGeometry {
  public:
    // Receives the image's bitmap at a Refresh.
    using FrameHook = std::function<void(const TBitmap& frame)>;

    TImage();
    ~TImage();
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;

    // The canvas of the held bitmap. With none held, the first call creates one of the
    // control's Width()×Height() at that moment (white), which the image then keeps:
    // later changes of the control's size do not resize it.
    TCanvas* Canvas();

    // The held bitmap, or nullptr while there is none.
    TBitmap* Picture() { return bitmap_.get(); }
    const TBitmap* Picture() const { return bitmap_.get(); }

    // Replaces the held bitmap by the stored picture at `path`: a file, or a Qt resource
    // (":/pictures/picture1.bmp"). Any format Qt's image reader decodes (the game's are
    // 8-bit and 4-bit BMP) is converted into the bitmap's 32-bit format at its own size.
    // Throws Exception, naming the path, when the picture cannot be read; the held
    // bitmap is then unchanged.
    void LoadFromFile(const std::string& path);

    // Shows one frame: counts it, calls the window layer's presenter (which paints the
    // control on the screen before returning) and then the frame hook, each if set and
    // only while a bitmap is held. Not virtual: the window layer extends it through
    // SetPresenter.
    void Refresh();

    // The number of Refresh calls so far.
    int RefreshCount() const { return refreshCount_; }

    // For the window layer: the function that puts the held bitmap on the screen.
    void SetPresenter(FrameHook presenter) { presenter_ = std::move(presenter); }

    // For tests: observes every frame (nullptr: none).
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

  private:
    std::unique_ptr<TBitmap> bitmap_;
    int refreshCount_ = 0;
    FrameHook presenter_;
    FrameHook frameHook_;
};
