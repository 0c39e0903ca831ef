// platform: TImage, the image control: it holds a bitmap (a stored picture, or one made
// at the first use of its Canvas), paints it unscaled at its top-left corner, and puts
// each frame on the screen at Refresh.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/Control.h"
#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"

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

    // Shows one frame: counts it and, only while a bitmap is held, presents it
    // (PresentFrame: paced while its window is visible, repainted at once, on the
    // display server when this returns; no queued input is taken meanwhile) and then
    // shows it to the frame hook, if set.
    void Refresh() override;

    // The number of Refresh calls so far.
    int RefreshCount() const { return refreshCount_; }

    // For tests: observes every frame (nullptr: none).
    void SetFrameHook(FrameHook hook) { frameHook_ = std::move(hook); }

    // Design properties: Picture.File names a stored picture among the resources;
    // ShowHint and ParentShowHint are read and ignored: the class library has no hints.
    bool SetProperty(const std::string& name, const DesignValue& value) override;

  private:
    std::unique_ptr<TBitmap> bitmap_;
    int refreshCount_ = 0;
    FrameHook frameHook_;
};
