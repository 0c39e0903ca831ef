// platform: TImage, the image control: it holds a bitmap (a stored picture, or one made
// at the first use of its Canvas), paints it unscaled at its top-left corner, and puts
// each frame on the screen at Refresh.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/Bitmap.h"
#include "platform/Canvas.h"
#include "platform/Control.h"

class TImage : public TControl {
  public:
    // Receives the image's bitmap at a Refresh.
    using FrameHook = std::function<void(const TBitmap& frame)>;

    // Starts at the class library's default size, 105×105.
    explicit TImage(TComponent* Owner = nullptr);
    ~TImage() override;

    // The canvas of the held bitmap. With none held, the first call creates one of the
    // control's Width()×Height() at that moment (white), which the image then keeps:
    // later changes of the control's size do not resize it. What is drawn there shows
    // at the control's next paint.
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

    // Shows one frame: counts it, calls the presenter and then the frame hook, each if
    // set and only while a bitmap is held. The presenter, unless replaced, waits while
    // its window is visible until one frame interval (FrameInterval) has passed since
    // the previous frame, then repaints the control and returns once the frame has
    // reached the display server. It takes no queued input meanwhile.
    void Refresh() override;

    // The number of Refresh calls so far.
    int RefreshCount() const { return refreshCount_; }

    // Replaces the function that puts the held bitmap on the screen.
    void SetPresenter(FrameHook presenter) { presenter_ = std::move(presenter); }

    // For tests: observes every frame (nullptr: none).
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // Design properties: Picture.File names a stored picture among the resources;
    // ShowHint and ParentShowHint are read and ignored: the class library has no hints.
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    void Present();

    std::unique_ptr<TBitmap> bitmap_;
    int refreshCount_ = 0;
    FrameHook presenter_;
    FrameHook frameHook_;
};

// Turns the pacing of Refresh on or off. It is on unless a test turns it off; the
// program never does.
void SetFramePacing(bool on);

// The time between two paced frames on a screen refreshing `refreshHz` times a second:
// the refresh interval divided by the whole number n >= 1 that brings it nearest 6 ms
// (60 Hz: 5.56 ms; 144 Hz: 6.94 ms; 240 Hz: 4.17 ms). A rate below 1 Hz, which a screen
// that does not know its rate reports, counts as 60 Hz.
std::chrono::nanoseconds FrameInterval(double refreshHz);
