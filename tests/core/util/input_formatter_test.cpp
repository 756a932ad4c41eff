/*
 * Checks how an amount field rewrites its text after each edit: dropping letters, refusing a
 * second period and grouping thousands. The edit functions take the old text and the proposed text
 * and return what the field should hold, so a refusal means the old text comes back. The tests
 * cover the combined edits for decimal and whole amounts, then the separate formatters and the
 * grouping underneath them.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "util/input_formatter.h"

using namespace mezalo;

namespace {

// Types `keys` one character at a time into an amount field, as the field
// does: each edit is the old text with one character appended.
QStringList typeIntoAmount(const QString& keys, QString text = {}) {
  QStringList shown;
  for (QChar key : keys) {
    // The formatted text becomes the old text of the next key, so separators added earlier are
    // part of the input: "1,234" plus 5 arrives as "1,2345" and leaves as "12,345".
    text = formatAmountEdit(text, text + key);
    shown << text;
  }
  return shown;
}

}  // namespace

TEST(AmountInput, TypingGroupsThousandsAtEveryDigit) {
  EXPECT_EQ(typeIntoAmount(QStringLiteral("1234567")),
            (QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"}));
  // A leading zero lasts until another digit follows: "0" plus 1 is "01", shown as "1".
  EXPECT_EQ(typeIntoAmount(QStringLiteral("0012")), (QStringList{"0", "0", "1", "12"}));
  EXPECT_EQ(typeIntoAmount(QStringLiteral("1234.50")),
            (QStringList{"1", "12", "123", "1,234", "1,234.", "1,234.5", "1,234.50"}));
}

TEST(AmountInput, RefusedEditsKeepTheOldText) {
  struct Case {
    const char* name;
    QString oldText;
    QString newText;
    QString kept;
  };
  // A refused period brings back the whole old text, whereas letters are filtered out and the
  // remainder is formatted. That is why "x" over "12" gives an empty field rather than "12".
  const Case cases[] = {
      {"a lone period is no number", "", ".", ""},
      {"a second period", "5.", "5..", "5."},
      {"a period pasted inside", "1,234.5", "1,2.34.5", "1,234.5"},
      {"letters are dropped, the digits stay", "12", "12a3", "123"},
      {"letters in place of the text leave it empty", "12", "x", ""},
      {"deleting the only digit leaves an empty field", "5", "", ""},
      {"a period after a digit", "5", "5.", "5."},
      {"a leading period with digits", "", ".5", "0.5"},
      {"a paste is regrouped", "", "1,234,5678", "12,345,678"},
      {"Persian digits are not ASCII digits", "1", "1۲", "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatAmountEdit(c.oldText, c.newText), c.kept) << c.name;
}

TEST(AmountInput, WholeAmountsRefuseThePeriod) {
  QString text;
  QStringList shown;
  // The refused period leaves "12" in place, so the next key, 5, makes "125" and typing carries on
  // as if the period had not been pressed.
  for (QChar key : QStringLiteral("12.5000")) {
    text = formatWholeAmountEdit(text, text + key);
    shown << text;
  }
  EXPECT_EQ(shown, (QStringList{"1", "12", "12", "125", "1,250", "12,500", "125,000"}));
  // A pasted period refuses the whole edit; the text is neither cut to "12" nor joined to "125".
  EXPECT_EQ(formatWholeAmountEdit(QStringLiteral("1,000"), QStringLiteral("12.5")), QStringLiteral("1,000"));
  EXPECT_EQ(formatWholeAmountEdit(QStringLiteral("12"), QStringLiteral("12a3")), QStringLiteral("123"));
  EXPECT_EQ(formatWholeAmountEdit(QStringLiteral("5"), QString()), QString());
}

TEST(AmountInput, TheTwoFormattersOnTheirOwn) {
  EXPECT_EQ(SinglePeriodEnforcer::format(QStringLiteral("1.2"), QStringLiteral("1.2.")), QStringLiteral("1.2"));
  EXPECT_EQ(SinglePeriodEnforcer::format(QStringLiteral("1"), QStringLiteral("1.")), QStringLiteral("1."));
  // The thousands formatter alone refuses what is no number, letters included.
  EXPECT_EQ(ThousandsSeparatorInputFormatter::format(QStringLiteral("12"), QStringLiteral("12a")),
            QStringLiteral("12"));
  // Empty text is accepted although it is no number; otherwise the last digit could not be
  // deleted.
  EXPECT_EQ(ThousandsSeparatorInputFormatter::format(QStringLiteral("1"), QString()), QString());
  // Digits after the period are kept as typed, never grouped or rounded.
  EXPECT_EQ(ThousandsSeparatorInputFormatter::format({}, QStringLiteral("1000.123456")),
            QStringLiteral("1,000.123456"));
  // The cursor goes to the end of the text, counting the separator: "1,234" has five characters.
  EXPECT_EQ(ThousandsSeparatorInputFormatter::updateCursorPosition(QStringLiteral("1,234")), 5);
}

TEST(AmountInput, GroupingNeverOverflows) {
  // Grouping turns empty text into "0", unlike the edit functions, which let an empty field stay
  // empty.
  EXPECT_EQ(groupThousands(QString()), QStringLiteral("0"));
  EXPECT_EQ(groupThousands(QStringLiteral("000")), QStringLiteral("0"));
  EXPECT_EQ(groupThousands(QStringLiteral("100")), QStringLiteral("100"));
  EXPECT_EQ(groupThousands(QStringLiteral("1000")), QStringLiteral("1,000"));
  // Longer than any whole-number type: grouped digit for digit.
  EXPECT_EQ(groupThousands(QStringLiteral("12345678901234567890123")),
            QStringLiteral("12,345,678,901,234,567,890,123"));
}
