// platform: TImage, the image control: it holds a bitmap (a stored picture, or one made
// at the first use of its Canvas), paints it unscaled at its top-left corner, and puts
// each frame on the screen at Refresh.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/drawing/Bitmap.h"
#include "platform/drawing/Canvas.h"
#include "platform/kit/Control.h"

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
    // at the control's next paint (or at a Refresh before it); asking for the canvas
    // alone paints nothing.
    TCanvas* Canvas();

    // The held bitmap, or nullptr while there is none.
    TBitmap* Picture() { return LoadedBitmap(); }
    const TBitmap* Picture() const { return LoadedBitmap(); }

    // Replaces the held bitmap by the stored picture at `path`: a file, or a Qt resource
    // (":/pictures/picture1.bmp"), in the Windows bitmap format (ReadBmp in
    // platform/drawing/Bmp.h), at its own size. The file is checked at once; its pixels
    // are read when the bitmap is first asked for (Picture, Canvas, a paint), so that a
    // picture nobody shows costs neither time nor memory. Throws Exception, naming the
    // path and what is wrong, when the picture cannot be read; the held bitmap is then
    // unchanged.
    void LoadFromFile(const std::string& path);

    // Shows one frame: counts it and, only while a bitmap is held, presents it
    // (ShowFrame: paced while its window is visible, repainted at once, on the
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
    // The bitmap, once the stored picture waiting to be read (if any) is read into it.
    TBitmap* LoadedBitmap() const;
    // Makes `bitmap` the held one, its drawings shown at the control's next paint.
    void Hold(std::unique_ptr<TBitmap> bitmap) const;

    mutable std::unique_ptr<TBitmap> bitmap_;
    // A checked picture file not yet read: the bytes of a resource compiled into the
    // program, or of a file, copied.
    mutable std::span<const std::uint8_t> stored_;
    std::vector<std::uint8_t> storedCopy_;
    int refreshCount_ = 0;
    FrameHook frameHook_;
};
