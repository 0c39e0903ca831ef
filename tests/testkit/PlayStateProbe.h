// Test helper: reads the main form's private members, and sets the key mapping and
// the lock. For the form's tests and the soak benchmark.
#pragma once

#include <string>

#include "ui/Unit1.h"

struct PlayStateProbe {
    static void SetKeyMode(TForm1& f, int v) { f.KeyMode = v; }
    static void SetCompleted(TForm1& f, int v) { f.Completed = v; }
    static int SmoothMode(const TForm1& f) { return f.SmoothMode; }
    static int PictureNo(const TForm1& f) { return f.PictureNo; }
    static int Completed(const TForm1& f) { return f.Completed; }
    static int KeyMode(const TForm1& f) { return f.KeyMode; }
    static const std::string& DoneText(const TForm1& f) { return f.DoneText; }
};
