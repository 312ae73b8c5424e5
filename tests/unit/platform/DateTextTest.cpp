// Dates read and written as text in the locale's short format.
#include <gtest/gtest.h>

#include "platform/DateText.h"

namespace {

// Each setting pairs a short format with its separator. The reader takes the field order from the
// format, so American reads the month first and Iso reads the year first.
const TFormatSettings French{"dd/MM/yyyy", '/'};
const TFormatSettings American{"M/d/yyyy", '/'};
const TFormatSettings Iso{"yyyy-MM-dd", '-'};
const TFormatSettings German{"dd.MM.yyyy", '.'};

// Expected values come through TryEncodeDate; if it refuses a date, the test fails and 0 is
// returned.
TDateTime Day(int Year, int Month, int Day) {
  TDateTime value = 0;
  EXPECT_TRUE(TryEncodeDate(Year, Month, Day, value));
  return value;
}

// One text, the settings to read it with, and the calendar date it must give.
struct TReadCase {
  const char* Text;
  const TFormatSettings* Settings;
  int Year, Month, Day;
};

class DateTextRead : public testing::TestWithParam<TReadCase> {};

TEST_P(DateTextRead, ReadsTheDate) {
  const TReadCase& c = GetParam();
  // The third argument, 2024, is the year given to texts with only day and month. The table's
  // two-digit window starts at 1974, so "74" reads as 1974 and "73" as 2073.
  EXPECT_EQ(StrToDate(c.Text, *c.Settings, 2024), Day(c.Year, c.Month, c.Day)) << c.Text;
}

// One- and two-digit years go through the window, so "0" gives 2000 and "05" gives 2005. A year of
// three or more digits is taken as written, so "005" is year 5. Blanks around fields are accepted,
// as is one trailing separator with blanks after it. Year 1 and year 9999 are both in range.
INSTANTIATE_TEST_SUITE_P(
    Table, DateTextRead,
    testing::Values(TReadCase{"19/06/2024", &French, 2024, 6, 19}, TReadCase{"6/19/2024", &American, 2024, 6, 19},
                    TReadCase{"2024-06-19", &Iso, 2024, 6, 19}, TReadCase{"19.06.2024", &German, 2024, 6, 19},
                    TReadCase{"19/06/05", &French, 2005, 6, 19},  // inside the window that starts at 1974
                    TReadCase{"19/06/80", &French, 1980, 6, 19},
                    TReadCase{"19/06/74", &French, 1974, 6, 19},  // the window's first year
                    TReadCase{"19/06/73", &French, 2073, 6, 19},
                    TReadCase{"05-06-19", &Iso, 2005, 6, 19},  // two-digit year first
                    TReadCase{"19/06/005", &French, 5, 6, 19},
                    TReadCase{"19/06/0", &French, 2000, 6, 19},  // three digits are a year as written
                    TReadCase{"19/06", &French, 2024, 6, 19},    // two numbers: day and month, this year
                    TReadCase{"6/19", &American, 2024, 6, 19},
                    TReadCase{"06-19", &Iso, 2024, 6, 19},           // month first outside day-month-year
                    TReadCase{"19/06/2024/", &French, 2024, 6, 19},  // one trailing separator
                    TReadCase{"19/06/2024  ", &French, 2024, 6, 19}, TReadCase{"19/06/2024 / ", &French, 2024, 6, 19},
                    TReadCase{" 19 / 06 / 2024", &French, 2024, 6, 19}, TReadCase{"29/02/2024", &French, 2024, 2, 29},
                    TReadCase{"01/01/0001", &French, 1, 1, 1}, TReadCase{"31/12/9999", &French, 9999, 12, 31}));

class DateTextRefuse : public testing::TestWithParam<const char*> {};

// Every refused text must raise EConvertError with the reader's French message quoting the text.
// FAIL is reached only if StrToDate returns.
TEST_P(DateTextRefuse, FailsWithTheReadersText) {
  const std::string text = GetParam();
  try {
    StrToDate(text, French, 2024);
    FAIL() << "read " << text;
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message, "'" + text + "' n'est pas une date correcte");
  }
}

// Refused texts include the empty text, a lone number, a leading separator, a time part, trailing
// letters, two trailing separators, days that do not exist, a wrong separator, a five-digit year
// and a tab inside a field.
INSTANTIATE_TEST_SUITE_P(Table, DateTextRefuse,
                         testing::Values("", "0", "19", "19/", "/06/2024", "19/06/2024 12:00", "19/06/2024x",
                                         "19/06/2024//", "31/02/2024", "29/02/2023", "00/06/2024", "19/13/2024",
                                         "19-06-2024", "<html><head>", "19/06/12345", "19\t/06/2024", "19/06/10000"));

// Where the short format does not read a text, the ISO form still does; what it read stays.
TEST(DateTextIso, ReadWhereTheShortFormatFails) {
  // This format shares the ISO separator. "05-12-2026" reads as 5 December, which shows the short
  // format is tried before the ISO form.
  const TFormatSettings dayFirstDashes{"dd-MM-yyyy", '-'};
  const struct {
    const char* Text;
    const TFormatSettings* Settings;
    TDateTime Expected;
  } cases[] = {
      {"2026-12-13", &French, Day(2026, 12, 13)},
      {"2026-12-13", &American, Day(2026, 12, 13)},
      {"2026-12-05", &German, Day(2026, 12, 5)},
      {"2026-12-05", &dayFirstDashes, Day(2026, 12, 5)},
      {"0001-01-01", &French, Day(1, 1, 1)},
      {"2024-02-29", &American, Day(2024, 2, 29)},
      {"05-12-2026", &dayFirstDashes, Day(2026, 12, 5)},  // the short format first
      {"05-06-19", &Iso, Day(2005, 6, 19)},               // as before: a two-digit year first
      {"2026-12-05", &Iso, Day(2026, 12, 5)},
  };
  for (const auto& c : cases) EXPECT_EQ(StrToDate(c.Text, *c.Settings, 2024), c.Expected) << c.Text;
}

// TryIsoStrToDate reads only a four-digit year, two-digit month and two-digit day joined by
// dashes, with nothing before or after. Year 0000 and impossible days are refused. German settings
// are used so that the short format cannot read these texts either, and StrToDate must throw.
TEST(DateTextIso, OnlyTheExactFormIsRead) {
  for (const char* text : {"2024-02-30", "2023-02-29", "2024-13-01", "2024-00-10", "2024-06-00", "0000-06-19",
                           "2024-6-19", "2024-06-1", "24-06-19x", " 2024-06-19", "2024-06-19 12:00", "2024/06/19x",
                           "+2024-06-19", "2024-06-19\r", "2024_06_19", "20240619"}) {
    TDateTime value = 0;
    EXPECT_FALSE(TryIsoStrToDate(text, value)) << text;
    EXPECT_THROW(StrToDate(text, German, 2024), EConvertError) << text;
  }
}

// For each date from year 1 to 9999, the ISO text must read back to the same value. Year 999 must
// therefore be written with four digits, since the ISO reader takes no fewer.
TEST(DateTextIso, WritesWhatItReads) {
  for (const TDateTime date : {Day(1, 1, 1), Day(999, 9, 9), Day(2026, 12, 13), Day(9999, 12, 31)}) {
    TDateTime back = 0;
    ASSERT_TRUE(TryIsoStrToDate(DateToIsoStr(date), back)) << DateToIsoStr(date);
    EXPECT_EQ(back, date);
  }
  // The time fraction, 0.75 here, is dropped from the written date.
  EXPECT_EQ(DateToIsoStr(Day(2005, 6, 5) + 0.75), "2005-06-05");
}

// Without settings, StrToDate reads with the settings that FormatSettings() returns by reference.
// Assigning Iso changes them for every caller, so the saved copy is put back at the end.
TEST(DateTextSettings, ReadsWithTheGlobalFormatSettings) {
  TFormatSettings saved = FormatSettings();
  FormatSettings() = Iso;
  EXPECT_EQ(StrToDate("2024-06-19"), Day(2024, 6, 19));
  // Under Iso settings, a day-first slash text is read by neither the short format nor the ISO
  // form.
  EXPECT_THROW(StrToDate("19/06/2024"), EConvertError);
  FormatSettings() = saved;
}

struct TWriteCase {
  TFormatSettings Settings;
  const char* Expected;
};

class DateTextWrite : public testing::TestWithParam<TWriteCase> {};

TEST_P(DateTextWrite, WritesTheDatePartOnly) {
  const TWriteCase& c = GetParam();
  // The 0.5 of noon must not change the day that is written.
  const TDateTime noonOfTheFifth = Day(2005, 6, 5) + 0.5;
  EXPECT_EQ(DateToStr(noonOfTheFifth, c.Settings), c.Expected);
}

// Single letters write without padding and "yy" writes two digits. A '/' in the format becomes the
// settings' separator, so "d/M/yy" with '-' gives "5-6-05". Text in single or double quotes is
// copied as it stands.
INSTANTIATE_TEST_SUITE_P(Table, DateTextWrite,
                         testing::Values(TWriteCase{French, "05/06/2005"}, TWriteCase{American, "6/5/2005"},
                                         TWriteCase{Iso, "2005-06-05"}, TWriteCase{German, "05.06.2005"},
                                         TWriteCase{{"d/M/yy", '-'}, "5-6-05"},
                                         TWriteCase{{"'jour' d \"mois\" M yyyy", '/'}, "jour 5 mois 6 2005"}));

// The date 1999-12-31 is written with a four-digit year in all four formats, so reading it back
// does not depend on the two-digit window.
TEST(DateTextRoundTrip, ReadsBackWhatItWrote) {
  for (const TFormatSettings& settings : {French, American, Iso, German}) {
    const TDateTime date = Day(1999, 12, 31);
    EXPECT_EQ(StrToDate(DateToStr(date, settings), settings, 2024), date) << settings.ShortDateFormat;
  }
}

// "MMM" writes a month name, which the reader does not take as a month, so the text it wrote
// throws when read back.
TEST(DateTextRoundTrip, MonthNamesCannotBeReadBack) {
  const TFormatSettings named{"dd MMM yyyy", '/'};
  const std::string text = DateToStr(Day(2005, 6, 5), named);
  EXPECT_NE(text.find("05 "), std::string::npos);
  EXPECT_THROW(StrToDate(text, named, 2024), EConvertError);
}

}  // namespace
