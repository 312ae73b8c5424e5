// Date pictures taken from C locales and the settings tests can fix.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "platform/FormatSettings.h"

namespace {

// One picture and the short date format and separator expected from it.
struct PictureCase {
  const char* Strftime;
  const char* ShortDateFormat;
  char DateSeparator;
  // Prints only the picture, so a failing case is named by its input.
  friend void PrintTo(const PictureCase& C, std::ostream* Out) { *Out << '"' << C.Strftime << '"'; }
};

class PlatformStrftimePicture : public testing::TestWithParam<PictureCase> {};

TEST_P(PlatformStrftimePicture, TranslatesToDayMonthYearLetters) {
  TFormatSettings Settings = FormatSettingsFromStrftime(GetParam().Strftime);
  EXPECT_EQ(Settings.ShortDateFormat, GetParam().ShortDateFormat);
  EXPECT_EQ(Settings.DateSeparator, GetParam().DateSeparator);
}

// %e gives an unpadded day, %D and %F expand to their full pictures, and the O and E modifiers are
// ignored. A picture with only spaces between fields, or an empty one, keeps '/' as the separator,
// and the empty picture falls back to MM/dd/yy.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PlatformStrftimePicture,
    testing::Values(PictureCase{"%d/%m/%Y", "dd/MM/yyyy", '/'}, PictureCase{"%m/%d/%y", "MM/dd/yy", '/'},
                    PictureCase{"%Y-%m-%d", "yyyy-MM-dd", '-'}, PictureCase{"%d.%m.%Y", "dd.MM.yyyy", '.'},
                    PictureCase{"%e/%m/%Y", "d/MM/yyyy", '/'}, PictureCase{"%D", "MM/dd/yy", '/'},
                    PictureCase{"%F", "yyyy-MM-dd", '-'}, PictureCase{"%Od.%Om.%EY", "dd.MM.yyyy", '.'},
                    PictureCase{"%d %B %Y", "dd MMMM yyyy", '/'}, PictureCase{"", "MM/dd/yy", '/'}));

// FormatSettings() returns the shared settings by reference, so a test that changes them must
// restore them, or later tests would see yyyy-MM-dd.
TEST(PlatformFormatSettings, TestsCanFixTheSettings) {
  TFormatSettings Saved = FormatSettings();
  FormatSettings() = {"yyyy-MM-dd", '-'};
  EXPECT_EQ(FormatSettings().ShortDateFormat, "yyyy-MM-dd");
  EXPECT_EQ(FormatSettings().DateSeparator, '-');
  FormatSettings() = Saved;
}

#ifndef _WIN32
// In a fresh process, so the settings are read from the locale for the first time.
TEST(PlatformFormatSettingsDeathTest, FrenchLocaleGivesDayMonthYearAndLeavesTheCLocale) {
  // The probe changes LC_TIME in this process, so it is set back to C at once.
  if (!std::setlocale(LC_TIME, "fr_FR.UTF-8")) GTEST_SKIP() << "fr_FR.UTF-8 is not installed";
  std::setlocale(LC_TIME, "C");
  // The threadsafe style re-runs the test binary for the child, so the settings have not been read
  // there yet.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child exits with 0 only if the French picture is found and reading it left the process
  // locale at C.
  EXPECT_EXIT(
      {
        setenv("LC_ALL", "fr_FR.UTF-8", 1);
        const TFormatSettings& Settings = FormatSettings();
        bool Ok = Settings.ShortDateFormat == "dd/MM/yyyy" && Settings.DateSeparator == '/' &&
                  std::string(std::setlocale(LC_ALL, nullptr)) == "C";
        std::exit(Ok ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
