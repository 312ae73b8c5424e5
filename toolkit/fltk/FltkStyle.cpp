// Colours, fonts, texts and bitmaps translated for FLTK.
#include "toolkit/fltk/FltkStyle.h"

Fl_Color FlColor(TColor Color) {
  // The button face becomes FLTK's background colour, and every other system colour becomes its
  // foreground colour.
  if (Color == clBtnFace) return FL_BACKGROUND_COLOR;
  if (Color & clSystemColor) return FL_FOREGROUND_COLOR;
  // Splits 0x00BBGGRR into red, green and blue. clOlive (0x008080) gives red 0x80, green 0x80 and
  // blue 0.
  return fl_rgb_color(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

Fl_Font FlFont(const TFont& Font) {
  bool bold = Font.Style.count(fsBold) != 0;
  bool italic = Font.Style.count(fsItalic) != 0;
  // Always Helvetica; only bold and italic carry over.
  return FL_HELVETICA + (bold ? FL_BOLD : 0) + (italic ? FL_ITALIC : 0);
}

// A negative height is a pixel size, so -11 becomes 11. A positive one is scaled by 3/4, so 16
// becomes 12.
int FlFontSize(const TFont& Font) { return Font.Height < 0 ? -Font.Height : Font.Height * 3 / 4; }

std::string FlText(const std::string& Caption) {
  std::string text;
  for (size_t i = 0; i < Caption.size(); ++i) {
    char c = Caption[i];
    if (c == '\r') {
      text += '\n';
      if (i + 1 < Caption.size() && Caption[i + 1] == '\n') ++i;
    } else if (c == '@') {
      text += "@@";
    } else {
      text += c;
    }
  }
  return text;
}

std::unique_ptr<Fl_RGB_Image> FlImage(const TBitmap& Bitmap, bool Transparent) {
  const int w = Bitmap.Width(), h = Bitmap.Height();
  // Four bytes per pixel, in R, G, B, A order.
  auto* data = new uchar[static_cast<size_t>(w) * h * 4];
  const uint32_t clear = Bitmap.TransparentColor();
  uchar* p = data;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint32_t rgb = Bitmap.Pixel(x, y);
      *p++ = (rgb >> 16) & 0xFF;
      *p++ = (rgb >> 8) & 0xFF;
      *p++ = rgb & 0xFF;
      *p++ = Transparent && rgb == clear ? 0 : 255;
    }
  }
  auto image = std::make_unique<Fl_RGB_Image>(data, w, h, 4);
  // The image now owns data and frees it with itself.
  image->alloc_array = 1;
  return image;
}
