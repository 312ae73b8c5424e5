// Stored-name code page conversions, and the memory reading the decoder relies on.
#include <gtest/gtest.h>

#include "platform/CodePage.h"
#include "platform/Memory.h"

namespace {

// Expected texts are written as literals: the build compiles them to the platform's ANSI code page.
TEST(PlatformCodePage, OemNamesBecomeAnsi) {
  EXPECT_EQ(OemToAnsi("r\x82sum\x82.txt"), "résumé.txt");
  EXPECT_EQ(OemToAnsi("\x81\x87\x8A"), "üçè");
  EXPECT_EQ(OemToAnsi("plain/ascii.txt"), "plain/ascii.txt");
  EXPECT_EQ(OemToAnsi(""), "");
}

// The name rule leaves ASCII names out of the conversions on this ground.
TEST(PlatformCodePage, AsciiReadsTheSameInEveryConversion) {
  for (int b = 1; b < 128; ++b) {
    const std::string text = std::string("a") + char(b) + "z";
    EXPECT_EQ(OemToAnsi(text), text) << b;
    EXPECT_EQ(Utf8ToAnsi(text), text) << b;
  }
}

TEST(PlatformCodePage, Utf8NamesBecomeAnsi) {
  EXPECT_EQ(Utf8ToAnsi("r\xC3\xA9sum\xC3\xA9.txt"), "résumé.txt");
  EXPECT_EQ(Utf8ToAnsi("plain.txt"), "plain.txt");
  EXPECT_EQ(Utf8ToAnsi(""), "");
}

TEST(PlatformCodePage, AnsiTextBecomesUtf8) {
  EXPECT_EQ(AnsiToUtf8("résumé à"), "r\xC3\xA9sum\xC3\xA9 \xC3\xA0");
  EXPECT_EQ(Utf8ToAnsi(AnsiToUtf8("déjà")), "déjà");
  EXPECT_EQ(AnsiToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
  EXPECT_EQ(AnsiToUtf8(""), "");
}

TEST(PlatformMemory, AvailablePhysicalMemoryIsReported) { EXPECT_GT(AvailablePhysicalMemory(), 1024u * 1024u); }

}  // namespace
