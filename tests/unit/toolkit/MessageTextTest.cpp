// Message box text: cut, wrapped, its lines capped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/MessageText.h"

namespace {

// The build's text: UTF-8 natively, a single-byte code page (CP1252) in the Windows builds.
const bool Utf8Text = std::string("é").size() == 2;

// One pixel a character of the build's text.
int CharacterWidth(const std::string& Text) {
  int width = 0;
  // A byte counts as one pixel unless the build's text is UTF-8 and the byte has the form
  // 10xxxxxx, a UTF-8 continuation byte. So "é" (two bytes in UTF-8) counts one pixel, and in
  // CP1252 every byte, 0xBB included, counts one.
  for (char c : Text) width += !(Utf8Text && (static_cast<unsigned char>(c) & 0xC0) == 0x80);
  return width;
}

// One MessageLines case: the text, the box's width in pixels, its line cap and the lines expected.
struct TLinesCase {
  const char* Name;
  std::string Text;
  int MaxWidth;
  int MaxLines;
  std::vector<std::string> Lines;
};

class MessageLinesTest : public testing::TestWithParam<TLinesCase> {};

TEST_P(MessageLinesTest, FitsTheBox) {
  const TLinesCase& c = GetParam();
  EXPECT_EQ(MessageLines(c.Text, c.MaxWidth, c.MaxLines, CharacterWidth), c.Lines);
}

const std::string E = "é";
// Under CP1252 each "»" is a whole character of its own, so five of them at width 2 give lines of
// 2, 2 and 1. This fails if the continuation-byte rule were applied in that build.
const std::string Q = "»";  // 0xBB in CP1252, a continuation byte in UTF-8

// Each case is named by its Name field. For example, in EllipsisStaysWithinTheWidth (width 5, cap
// 2) the second line "fghij" loses its last character, so that "fghi…" still takes five pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageLinesTest,
    testing::Values(TLinesCase{"ShortTextAsItIs", "Erreur", 10, 5, {"Erreur"}},
                    TLinesCase{"EveryBreakEndsALine", "a\r\nb\rc\nd\n\ne", 10, 9, {"a", "b", "c", "d", "", "e"}},
                    TLinesCase{
                        "WrapsAfterTheLastFittingSpace", "un deux trois quatre", 9, 9, {"un deux", "trois", "quatre"}},
                    TLinesCase{"CutsAWordLongerThanALine", "abcdefghijkl mn", 5, 9, {"abcde", "fghij", "kl mn"}},
                    TLinesCase{"KeepsACharacterWhole", "a" + E + E + E + "b", 2, 9, {"a" + E, E + E, "b"}},
                    TLinesCase{"WrapsEveryLetterOfTheCodePage", Q + Q + Q + Q + Q, 2, 9, {Q + Q, Q + Q, Q}},
                    TLinesCase{"NulShownAsASpace", std::string("'ab\0cd'", 7), 20, 9, {"'ab cd'"}},
                    TLinesCase{"TooManyLinesEndWithAnEllipsis", "1\n2\n3\n4", 5, 2, {"1", "2…"}},
                    TLinesCase{"EllipsisStaysWithinTheWidth", "abcde\nfghij\nk", 5, 2, {"abcde", "fghi…"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// A 300 KB line without a break: the box gets at most the limit and "…", each line in width.
TEST(MessageText, HugeLineIsCutAndWrapped) {
  // No break and a width of 80, so the text must come back as MessageTextLimit x's and "…". The
  // test expects the text limit to end the text, not the 1000-line cap.
  const std::vector<std::string> lines = MessageLines(std::string(300000, 'x'), 80, 1000, CharacterWidth);
  std::string shown;
  for (const std::string& line : lines) {
    EXPECT_LE(CharacterWidth(line), 80);
    shown += line;
  }
  // Joining the lines drops the wrap points, so this checks the content only; the loop above
  // checks each line's width.
  EXPECT_EQ(shown, std::string(MessageTextLimit, 'x') + "…");
}

TEST(MessageText, CutNeverSplitsACharacter) {
  // The leading "x" shifts every two-byte "é" by one byte, so in UTF-8 a cut by byte count can
  // land inside one.
  const std::string text = "x" + [] {
    std::string many;
    for (size_t i = 0; i < MessageTextLimit; ++i) many += "é";
    return many;
  }();
  std::string shown;
  // A width of one million and ten lines keep wrapping from cutting anything, so only the length
  // limit shortens the text.
  for (const std::string& line : MessageLines(text, 1000000, 10, CharacterWidth)) shown += line;
  const std::string ellipsis = "…";
  ASSERT_GT(shown.size(), ellipsis.size());
  EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis);
  // The bytes right before the ellipsis must be a whole "é".
  EXPECT_EQ(shown.substr(shown.size() - ellipsis.size() - E.size(), E.size()), E) << "a character was split";
  // The shown text is at most the limit in bytes plus the ellipsis's own bytes.
  EXPECT_LE(shown.size(), MessageTextLimit + ellipsis.size());
}

TEST(MessageText, WidthFitsSmallAndLargeScreens) {
  for (int screen : {320, 1024, 3840}) {
    // For each screen width, the text width stays within the screen and above 100 pixels.
    EXPECT_LE(MessageTextWidth(screen), screen) << screen;
    EXPECT_GT(MessageTextWidth(screen), 100) << screen;
  }
}

}  // namespace
