// platform: the class library over Qt 6 (filled in by the drawing and window layers).
