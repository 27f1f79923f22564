// Spreadsheet number formats: cell values and format codes against the
// text the spreadsheet shows.
#include "import/zqxmlExcelFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FormatCase {
  const char *name, *value, *format, *want;
};

const FormatCase kCases[] = {
    {"Grouped", "1234.5", "#,##0.00", "1,234.50"},
    {"GroupedMillions", "1234567", "#,##0", "1,234,567"},
    {"ZeroPadded", "42", "00000", "00042"},
    {"RoundsDown", "0.125", "0.0", "0.1"},
    {"RoundsHalfUp", "0.15", "0.0", "0.2"},
    {"NegativeAwayFromZero", "-12.7", "0", "-13"},
    {"NegativeHalf", "-0.5", "0", "-1"},
    {"Thousands", "1500", "0.0,", "1.5"},
    {"SecondCommaIsLiteral", "1500000", "0.0,,", "1500.0,"},
    {"HashesAddNoPrecision", "12.345", "0.##", "12."},
    {"Literals", "7", "\"USD \"0\\!", "USD 7!"},
    {"BracketsIgnored", "3.14159", "[Red]0.00", "3.14"},
    {"PaddingIgnored", "5", "_(0_)", "5"},
    {"TextValueUnchanged", "n/a", "0.00", "n/a"},
    // Dates in the 1900 system: 1900 is a leap year, later years Gregorian.
    {"IsoDate", "45000", "yyyy-mm-dd", "2023-03-15"},
    {"FictionalLeapDay", "60", "d mmm yyyy", "29 Feb 1900"},
    {"FirstDayIsSunday", "1", "dddd", "Sunday"},
    {"LongNames", "45000", "dddd d mmmm yy", "Wednesday 15 March 23"},
    {"MonthLetter", "45000", "mmmmm", "M"},
    {"After2100", "73110", "yyyy-mm-dd", "2100-03-01"},
    {"EndOf2100February", "73109", "d/m/yyyy", "28/2/2100"},
    {"LeapDay2024", "45351", "yyyy-mm-dd", "2024-02-29"},
    {"DayZero", "0", "yyyy-mm-dd", "1900-01-00"},
    // Times; "mm" after hours is minutes, elsewhere a month.
    {"Afternoon", "0.75", "h:mm AM/PM", "6:00 PM"},
    {"SpaceMakesMonth", "0.5", "h mm", "12 01"},
    {"Seconds", "0.5000115740740741", "hh:mm:ss", "12:00:01"},
    {"ShortHalfDay", "0.25", "h A/P", "6 A"},
    {"Midnight12", "0.01", "h AM/PM", "12 AM"},
    {"NearestSecond", "0.041666666666666664", "h:mm", "1:00"},
    {"CarryIntoNextDay", "1.999999999", "yyyy-mm-dd hh:mm", "1900-01-02 00:00"},
    // Exponents carry their sign; a mantissa rounded up to 10 is normalised.
    {"Exponent", "1234", "0.00E+00", "1.23E+03"},
    {"ExponentRoundsUp", "9.996", "0.00E+00", "1.00E+01"},
    {"NegativeExponent", "0.0012", "0.0E+00", "1.2E-03"},
    {"MinusFormOnlyNegative", "1234", "0.0E-0", "1.2E3"},
    {"ZeroWithExponent", "0", "0.00E+00", "0.00E+00"},
    {"ValueInExponentForm", "1.5E-07", "0.000000000", "0.000000150"},
    {"ValueInExponentFormUp", "2.5e3", "#,##0", "2,500"},
    {"Percent", "0.125", "0.0%", "12.5%"},
    // Sections: the negative section shows the magnitude.
    {"PositiveSection", "5", "0;(0);\"zero\"", "5"},
    {"NegativeSection", "-5", "0;(0);\"zero\"", "(5)"},
    {"ZeroSection", "0", "0;(0);\"zero\"", "zero"},
    {"TwoSectionsNegative", "-3", "0.0;-0.0", "-3.0"},
    {"TwoSectionsZero", "0", "0.0;-0.0", "0.0"},
    {"QuotEntity", "2", "0&quot; kg&quot;;0", "2 kg"},
    {"NegativeZeroTakesWholeCode", "-0", "0;(0);\"zero\"", "-0;(-0);zero"},
};

class ExcelFormat : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ExcelFormat, ShowsWhatTheSpreadsheetShows) {
  const FormatCase &c = GetParam();
  EXPECT_EQ(c.want, std::string(excelNumFormatter(c.value, c.format).Format().utf8_str()));
}

INSTANTIATE_TEST_SUITE_P(Table, ExcelFormat, ::testing::ValuesIn(kCases),
                         [](const auto &i) { return std::string(i.param.name); });

TEST(ExcelFormatDefault, NoFormatIsTheLocaleShortDate) {
  // The tests run under the C locale, whose short date is "%m/%d/%y".
  EXPECT_EQ(std::string("m/d/yyyy"), excelNumFormatter::DefaultDateFormat());
  EXPECT_EQ("1/1/1900", excelNumFormatter("1", nullptr).Format());
  EXPECT_EQ("3/15/2023", excelNumFormatter("45000", "").Format());
}

TEST(ExcelFormatSection, PicksBySignAndCount) {
  struct {
    const char *value, *format, *want;
    int section;
  } cases[] = {
      {"1", "a;b", "a", 0},   {"-1", "a;b", "b", 1},  {"0", "a;b", "a", 0},
      {"-0", "a;b", "b", 1},  {"x", "a;b;c", "a;b;c", -1}, {"x", "a;b;c;d;e", "d;e", 3},
      {"0", "a;b;c;d", "c", 2}, {"2", "a;;c", "a", 0}, {"-2", "a;;c", "a;;c", -1},
  };
  for (const auto &c : cases) {
    int section = 9;
    EXPECT_EQ(c.want, excelNumFormatter::GetFormatSection(c.value, c.format, &section))
        << c.value << " " << c.format;
    EXPECT_EQ(c.section, section) << c.value << " " << c.format;
  }
  int section;
  EXPECT_EQ(99u, excelNumFormatter::GetFormatSection("1", std::string(150, '0').c_str(),
                                                     &section).size());
}

TEST(ExcelFormatNames, EnglishAndOutOfRange) {
  EXPECT_EQ("Jan", excelFormatSpec::MonthShortName(1));
  EXPECT_EQ("December", excelFormatSpec::MonthLongName(12));
  EXPECT_EQ("Sat", excelFormatSpec::WeekdayShortName(6));
  EXPECT_EQ("WeekdayShortName(7)", excelFormatSpec::WeekdayShortName(7));
  EXPECT_EQ("WeekdayLongName(-1)", excelFormatSpec::WeekdayLongName(-1));
}

TEST(ExcelNumValue, ShiftsAndRoundsDigitStrings) {
  excelNumValue v;
  ASSERT_TRUE(v.Parse("1234.5"));
  v.AdjustMantissa();
  EXPECT_EQ("1", v.intPart);
  EXPECT_EQ("2345", v.fracPart);
  EXPECT_EQ(3, v.exponent);

  ASSERT_TRUE(v.Parse("0.0012"));
  v.AdjustMantissa();
  EXPECT_EQ("0001", v.intPart);
  EXPECT_EQ(-3, v.exponent);

  ASSERT_TRUE(v.Parse("99.95"));
  v.Round(1);
  EXPECT_EQ("100", v.intPart);
  EXPECT_EQ("0", v.fracPart);

  // Exponents no spreadsheet value has are refused rather than shifted.
  EXPECT_FALSE(v.Parse("1E999999"));
  EXPECT_EQ("1E999999", excelNumFormatter("1E999999", "0").Format());
  EXPECT_FALSE(v.Parse(" - "));
  EXPECT_TRUE(v.Parse(" -.5 "));
  EXPECT_TRUE(v.negative);
}

TEST(ExcelNumValue, DatesOutsideTheSystemAreErrors) {
  EXPECT_EQ("##Error##", excelNumFormatter("-1", "yyyy").Format());
  EXPECT_EQ("##Error##", excelNumFormatter("99999999", "yyyy").Format());
  EXPECT_EQ("9999-12-31", excelNumFormatter("2958465", "yyyy-mm-dd").Format());
}

}  // namespace
