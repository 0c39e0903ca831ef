// platform: the system colours of the drawing kit, read from the application's palette.
#pragma once

// Makes the drawing kit read every system colour from the application's current
// palette at the moment it is drawn (the active colour group): Window (an edit box's
// background) is the palette's Base, button face its Button, shadow its Dark and
// highlight its Light. The application object calls it at start.
void UsePaletteForSystemColors();
