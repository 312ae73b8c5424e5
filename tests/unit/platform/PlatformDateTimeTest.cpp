// Calendar encoding, DOS date and time conversion and the local clock.
#include <gtest/gtest.h>

#include "platform/DateTime.h"
#include "platform/Exception.h"
#include "platform/Files.h"
#include "support/TempDir.h"

namespace {

// A calendar date and its day count, where day 0 is 30 December 1899.
struct DateCase {
  int Year, Month, Day;
  double Value;
  // Lets gtest name a failing case by its date instead of its bytes.
  friend void PrintTo(const DateCase& C, std::ostream* Out) { *Out << C.Year << "-" << C.Month << "-" << C.Day; }
};

class PlatformDates : public testing::TestWithParam<DateCase> {};

// Encoding must give exactly the table's count. Decoding must give the same date after a time of
// day is added. For 1-1-1, the value -693593 becomes -693593.75, which must still decode to that
// day.
TEST_P(PlatformDates, EncodeAndDecodeAgree) {
  const DateCase& Case = GetParam();
  TDateTime Value = -1;
  ASSERT_TRUE(TryEncodeDate(Case.Year, Case.Month, Case.Day, Value));
  EXPECT_EQ(Value, Case.Value);
  int Y, M, D;
  // Before day 0 the time of day counts away from zero.
  DecodeDate(Value >= 0 ? Value + 0.75 : Value - 0.75, Y, M, D);
  EXPECT_EQ(Y, Case.Year);
  EXPECT_EQ(M, Case.Month);
  EXPECT_EQ(D, Case.Day);
}

// 1900-01-01 is 2 because day 0 is 30 December 1899. 1900-03-01 is 2 + 31 + 28 = 61, since 1900
// has no 29 February.
INSTANTIATE_TEST_SUITE_P(Days, PlatformDates,
                         testing::Values(DateCase{1899, 12, 30, 0}, DateCase{1900, 1, 1, 2}, DateCase{1900, 3, 1, 61},
                                         DateCase{2000, 2, 29, 36585}, DateCase{2025, 4, 14, 45761},
                                         DateCase{1, 1, 1, -693593}, DateCase{9999, 12, 31, 2958465}));

// Each refused date returns false and leaves Value at 123. The cases are 29 February in non-leap
// years (1900 among them), a day past the month's end, month or day 0, and years 0 and 10000
// outside 1 to 9999.
TEST(PlatformDateTime, InvalidDatesAreRefused) {
  struct {
    int Y, M, D;
  } Invalid[] = {{2001, 2, 29}, {1900, 2, 29}, {2000, 4, 31}, {2000, 13, 1},
                 {2000, 0, 1},  {2000, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
  for (auto [Y, M, D] : Invalid) {
    TDateTime Value = 123;
    EXPECT_FALSE(TryEncodeDate(Y, M, D, Value)) << Y << "-" << M << "-" << D;
    EXPECT_EQ(Value, 123);
  }
}

// The walk covers 1700, 1800 and 1900, which are not leap years, and 2000, which is.
TEST(PlatformDateTime, EveryDayOfFourCenturiesRoundTrips) {
  TDateTime First, Last;
  ASSERT_TRUE(TryEncodeDate(1700, 1, 1, First));
  ASSERT_TRUE(TryEncodeDate(2100, 12, 31, Last));
  // The previous date starts at the day before First, so the first step is checked too.
  int PrevY = 1699, PrevM = 12, PrevD = 31;
  for (TDateTime Day = First; Day <= Last; ++Day) {
    int Y, M, D;
    DecodeDate(Day, Y, M, D);
    // The next date may be the next day, the first of the next month, or 1 January of the next
    // year. A month that ends on the wrong day is caught because that date then fails to re-encode
    // to the same count.
    bool NextDay = (Y == PrevY && M == PrevM && D == PrevD + 1) || (Y == PrevY && M == PrevM + 1 && D == 1) ||
                   (Y == PrevY + 1 && M == 1 && D == 1);
    ASSERT_TRUE(NextDay) << Y << "-" << M << "-" << D << " after " << PrevY << "-" << PrevM << "-" << PrevD;
    TDateTime Again;
    ASSERT_TRUE(TryEncodeDate(Y, M, D, Again));
    ASSERT_EQ(Again, Day);
    PrevY = Y, PrevM = M, PrevD = D;
  }
}

// The count -693594 is one day before 1-1-1, so decoding sets all three fields to 0 and their sum
// is 0.
TEST(PlatformDateTime, OutOfRangeDecodesToZeros) {
  int Y = 1, M = 1, D = 1;
  DecodeDate(-693594, Y, M, D);
  EXPECT_EQ(Y + M + D, 0);
}

TEST(PlatformDateTime, LeapYears) {
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_TRUE(IsLeapYear(2024));
  EXPECT_FALSE(IsLeapYear(1900));
  EXPECT_FALSE(IsLeapYear(2023));
}

// A time is the fraction of a day: 12:00 is 0.5. An hour of 24 or a minute of 60 throws Exception.
TEST(PlatformDateTime, EncodeTimeIsTheFractionOfADay) {
  EXPECT_DOUBLE_EQ(EncodeTime(12, 0, 0, 0), 0.5);
  EXPECT_DOUBLE_EQ(EncodeTime(6, 30, 15, 500), (6 * 3600 + 30 * 60 + 15.5) / 86400);
  EXPECT_THROW(EncodeTime(24, 0, 0, 0), Exception);
  EXPECT_THROW(EncodeTime(0, 60, 0, 0), Exception);
}

TEST(PlatformDateTime, DosDateTimeConvertsBothWays) {
  const int32_t Dos = static_cast<int32_t>(0x5A8E6C9Du);  // 14 April 2025 13:36:58
  // Day 45761 is 14 April 2025 in the date table, the same day the DOS value names.
  TDateTime Expected = 45761 + EncodeTime(13, 36, 58, 0);
  EXPECT_DOUBLE_EQ(DosDateTimeToDateTime(Dos), Expected);
  EXPECT_EQ(DateTimeToDosDateTime(Expected), Dos);
  // DOS times count seconds in steps of two, so one second more writes the same value.
  EXPECT_EQ(DateTimeToDosDateTime(Expected + 1.0 / 86400), Dos) << "odd seconds round down";
  EXPECT_EQ(DateTimeToDosDateTime(0), 0) << "1899 has no DOS form";
  EXPECT_THROW(DosDateTimeToDateTime(0), Exception);                                  // month 0, day 0
  EXPECT_THROW(DosDateTimeToDateTime(static_cast<int32_t>(0x5A8EC000u)), Exception);  // hour 24
}

// A file written just now must carry a time within 60 seconds of Now, so Now and the file's time
// are both local time. Date is Now with its fraction dropped, and CurrentYear is the year of the
// file's time.
TEST(PlatformDateTime, NowIsTheLocalClockOfTheFileSystem) {
  test::TempDir Dir;
  TDateTime Written = 0;
  ASSERT_TRUE(FileAgeDateTime(Dir.Write("now.txt", "x"), Written));
  EXPECT_NEAR(Now(), Written, 60.0 / 86400);
  EXPECT_EQ(Date(), static_cast<double>(static_cast<int64_t>(Now())));
  int Year, Month, Day;
  DecodeDate(Written, Year, Month, Day);
  EXPECT_EQ(CurrentYear(), Year);
}

}  // namespace
