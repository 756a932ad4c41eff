// A minus that opens a number gets a left-to-right mark before it; other
// dashes (dates, ranges, words) and marked text stay as they are.
#include <gtest/gtest.h>

#include "util/bidi_text.h"

namespace {

using mezalo::withSignedNumbersLeftToRight;

TEST(BidiText, AMinusThatOpensANumberIsMarked) {
  const QString m(QChar(mezalo::kLeftToRightMark));
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QStringLiteral("-1"), m + QStringLiteral("-1")},
      {QStringLiteral("-120,000"), m + QStringLiteral("-120,000")},
      {QString::fromUtf8("بدهی قبلی : -120,000 تومان"),
       QString::fromUtf8("بدهی قبلی : ") + m + QStringLiteral("-120,000") + QString::fromUtf8(" تومان")},
      {QString::fromUtf8("از -5 تا -7"),
       QString::fromUtf8("از ") + m + QStringLiteral("-5") + QString::fromUtf8(" تا ") + m + QStringLiteral("-7")},
      {QString(QChar(0x2212)) + QStringLiteral("3"), m + QChar(0x2212) + QStringLiteral("3")},
      {QString::fromUtf8("-۱۲"), m + QString::fromUtf8("-۱۲")},  // Persian digits too
      // A plus that opens a number: a phone typed in a note.
      {QString::fromUtf8("تماس با +989121112233 پیش از ارسال"),
       QString::fromUtf8("تماس با ") + m + QStringLiteral("+989121112233") + QString::fromUtf8(" پیش از ارسال")},
      {QStringLiteral("2+3"), QStringLiteral("2+3")},
      // Left as they are: no number after the dash, a dash between digits or
      // after a letter, and text marked already.
      {QStringLiteral("1403-12-23"), QStringLiteral("1403-12-23")},
      {QString::fromUtf8("میز - بالکن"), QString::fromUtf8("میز - بالکن")},
      {QStringLiteral("A-1"), QStringLiteral("A-1")},
      {QStringLiteral("-"), QStringLiteral("-")},
      {QString(), QString()},
      {m + QStringLiteral("-1"), m + QStringLiteral("-1")},
  };
  for (const auto& c : cases) EXPECT_EQ(withSignedNumbersLeftToRight(c.in), c.out) << c.in.toStdString();
}

}  // namespace

namespace {

using mezalo::leftToRightRun;
using mezalo::withoutDirectionMarks;

// A phone, a signed amount, a time or a path is one run between a
// left-to-right isolate and its closing mark; the marks come off again.
TEST(BidiText, AValueBecomesOneIsolatedLeftToRightRun) {
  const QString lri(QChar(mezalo::kLeftToRightIsolate));
  const QString pdi(QChar(mezalo::kPopDirectionalIsolate));
  const QString path = QString::fromUtf8("/home/مدیر/.cache/mezalo/a4QrCode.pdf");
  for (const QString& value :
       {QStringLiteral("+989125551041"), QStringLiteral("-12,500,006"), QStringLiteral("8:05 AM"), path}) {
    const QString run = leftToRightRun(value);
    EXPECT_EQ(run, lri + value + pdi) << value.toStdString();
    EXPECT_EQ(leftToRightRun(run), run) << "isolated once: " << value.toStdString();
    EXPECT_EQ(withoutDirectionMarks(QString::fromUtf8("در ") + run), QString::fromUtf8("در ") + value);
  }
  EXPECT_EQ(leftToRightRun(QString()), QString());
  // A marked minus inside a run loses its mark with the run's.
  EXPECT_EQ(withoutDirectionMarks(mezalo::withSignedNumbersLeftToRight(leftToRightRun(QStringLiteral("-5")))),
            QStringLiteral("-5"));
}

}  // namespace

namespace {

// Typed text (an order's note): each phone or signed number that the line's
// direction would reorder becomes one isolated run; numbers that read right
// already, words and marked text stay as they are.
TEST(BidiText, NumbersInTypedTextThatWouldBeReorderedAreIsolated) {
  const auto run = [](const char* value) { return mezalo::leftToRightRun(QString::fromUtf8(value)); };
  const struct {
    QString in;
    QString out;
  } cases[] = {
      {QString::fromUtf8("با +989121112233 تماس بگیرید"),
       QString::fromUtf8("با ") + run("+989121112233") + QString::fromUtf8(" تماس بگیرید")},
      {QString::fromUtf8("شماره 0912 111 2233 زنگ"),
       QString::fromUtf8("شماره ") + run("0912 111 2233") + QString::fromUtf8(" زنگ")},
      {QString::fromUtf8("-5 و +2"), run("-5") + QString::fromUtf8(" و ") + run("+2")},
      {QString::fromUtf8("بدهی -1,250,000.5 تومان"),
       QString::fromUtf8("بدهی ") + run("-1,250,000.5") + QString::fromUtf8(" تومان")},
      // Left as they are: digits alone or with separators, a dash inside a
      // word or after a digit, a sign with no digit, text isolated already.
      {QString::fromUtf8("تحویل 12:30 روز 1403/05/01 به 09121112233"),
       QString::fromUtf8("تحویل 12:30 روز 1403/05/01 به 09121112233")},
      {QStringLiteral("A-1 and 3-4"), QStringLiteral("A-1 and 3-4")},
      {QString::fromUtf8("بدون پیاز - سس جدا +"), QString::fromUtf8("بدون پیاز - سس جدا +")},
      {QString::fromUtf8("2 عدد 3"), QString::fromUtf8("2 عدد 3")},
      {run("+989121112233"), run("+989121112233")},
      {QString(), QString()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(mezalo::withNumbersLeftToRight(c.in), c.out) << c.in.toStdString();
    EXPECT_EQ(mezalo::withNumbersLeftToRight(c.out), c.out) << "twice: " << c.in.toStdString();
    EXPECT_EQ(mezalo::withoutDirectionMarks(mezalo::withNumbersLeftToRight(c.in)), mezalo::withoutDirectionMarks(c.in));
  }
}

}  // namespace
