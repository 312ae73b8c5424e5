// Pixel storage of the pictures the window draws in code.
#include "toolkit/Graphics.h"

#include <algorithm>

// Negative sizes become 0; the pixels are stored row by row, Width × Height values, all set to
// Fill.
TBitmap::TBitmap(int AWidth, int AHeight, uint32_t Fill)
    : FWidth(std::max(AWidth, 0)), FHeight(std::max(AHeight, 0)), Pixels(static_cast<size_t>(FWidth) * FHeight, Fill) {}

void TBitmap::SetPixel(int X, int Y, uint32_t Rgb) {
  // Writes outside the bitmap are ignored.
  if (X < 0 || Y < 0 || X >= FWidth || Y >= FHeight) return;
  Pixels[static_cast<size_t>(Y) * FWidth + X] = Rgb;
}

TBitmap TBitmap::Columns(int Left, int Width) const {
  // Left is clamped into 0 .. width, and Width to the columns that remain. On a 10-wide bitmap,
  // Columns(8, 5) copies only columns 8 and 9.
  Left = std::clamp(Left, 0, FWidth);
  Width = std::clamp(Width, 0, FWidth - Left);
  TBitmap part(Width, FHeight);
  for (int y = 0; y < FHeight; ++y)
    for (int x = 0; x < Width; ++x) part.SetPixel(x, y, Pixel(Left + x, y));
  return part;
}
