// Cutting and wrapping a message box's text to the screen, shared by both backends.
#include "toolkit/MessageText.h"

#include <algorithm>

#include "platform/CodePage.h"

namespace {

// The "…" that ends a text cut at MessageTextLimit or a last line cut to fit MaxLines.
const std::string Ellipsis = "…";

// The start of the character that holds the byte at At, which lies inside Text.
size_t CharacterStart(const std::string& Text, size_t At) {
  // Walks the text from its start, one character at a time, and keeps the last character start
  // that is not past At. A byte inside a multi-byte character therefore maps back to where that
  // character begins.
  size_t start = 0;
  for (size_t next = 0; next <= At; next = NextCharacter(Text, next)) start = next;
  return start;
}

std::string Shortened(const std::string& Text) {
  // The limit counts bytes of Text. The cut falls at the start of the character holding byte
  // MessageTextLimit, so no character is split. A 3005-byte text keeps at most 3000 bytes, then
  // "…".
  std::string text =
      Text.size() > MessageTextLimit ? Text.substr(0, CharacterStart(Text, MessageTextLimit)) + Ellipsis : Text;
  std::replace(text.begin(), text.end(), '\0', ' ');
  return text;
}

// Starts with one empty paragraph, so an empty text yields one empty line, and a trailing break
// yields a trailing empty paragraph. For example, "a\r\nb\n" gives {"a", "b", ""}.
std::vector<std::string> Paragraphs(const std::string& Text) {
  std::vector<std::string> paragraphs(1);
  for (size_t i = 0; i < Text.size(); ++i) {
    const char c = Text[i];
    if (c != '\r' && c != '\n') {
      paragraphs.back() += c;
      continue;
    }
    // "\r\n" is one break; a lone "\r" or "\n" is one break each.
    if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    paragraphs.emplace_back();
  }
  return paragraphs;
}

// Greedy: each line takes as many characters as fit, then gives back the word it cut.
void Wrap(const std::string& Paragraph, int MaxWidth, const std::function<int(const std::string&)>& Width,
          std::vector<std::string>& Lines) {
  std::string line;
  for (size_t at = 0; at < Paragraph.size();) {
    const size_t next = NextCharacter(Paragraph, at);
    const std::string character = Paragraph.substr(at, next - at);
    // An empty line always takes the character, even one wider than MaxWidth. Each pass therefore
    // either advances or flushes a line, and the loop always ends.
    if (line.empty() || Width(line + character) <= MaxWidth) {
      line += character;
      at = next;
      continue;
    }
    // A space at position 0 gives no word to carry over, so the whole line is flushed instead. If
    // "ab cd" fits but "ab cde" does not, "ab" is pushed, "cd" is kept, and "e" is tried again on
    // the new line.
    const size_t space = line.find_last_of(' ');
    if (space != std::string::npos && space > 0) {
      Lines.push_back(line.substr(0, space));
      line = line.substr(space + 1);
    } else {
      Lines.push_back(line);
      line.clear();
    }
    // Only a space that does not fit on a fresh line is dropped, so no line starts with a space.
    // Any other character is retried without advancing.
    if (character == " " && line.empty()) at = next;
  }
  // Pushed even when empty, so a blank paragraph still shows as a blank line.
  Lines.push_back(line);
}

// Drops whole characters from the end until the line plus "…" fits, or the line is empty. "…" is
// added either way.
void EndWithEllipsis(std::string& Line, int MaxWidth, const std::function<int(const std::string&)>& Width) {
  while (!Line.empty() && Width(Line + Ellipsis) > MaxWidth) Line.erase(CharacterStart(Line, Line.size() - 1));
  Line += Ellipsis;
}

}  // namespace

// Half the screen, kept between 120 and 600 pixels: 1920 gives 600, 200 gives 120, and 800 gives
// 400.
int MessageTextWidth(int ScreenWidth) { return std::clamp(ScreenWidth / 2, 120, 600); }

std::vector<std::string> MessageLines(const std::string& Text, int MaxWidth, int MaxLines,
                                      const std::function<int(const std::string&)>& Width) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : Paragraphs(Shortened(Text))) Wrap(paragraph, MaxWidth, Width, lines);
  // A MaxLines of zero or less still allows one line.
  MaxLines = std::max(MaxLines, 1);
  if (static_cast<int>(lines.size()) <= MaxLines) return lines;
  // Extra lines are dropped and the last kept line is shortened to end with "…".
  lines.resize(static_cast<size_t>(MaxLines));
  EndWithEllipsis(lines.back(), MaxWidth, Width);
  return lines;
}
