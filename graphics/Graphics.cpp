// graphics: tiles and board drawing (filled in by the drawing layer).
