// The sweep's reading check (support/reading_check.h) on a window of known
// texts: it finds a figure drawn right to left and a figure elided, and
// passes the same values isolated, a name elided at its end and plain times.
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableView>

#include "app/view/view_fixture.h"
#include "support/reading_check.h"
#include "util/bidi_text.h"

namespace reading_check_test {
namespace {

using mezalo::leftToRightRun;
using mezalo::withSignedNumbersLeftToRight;

class ReadingCheck : public view_test::ViewFixture {
protected:
  // The problems of one label showing `text` (its hover `hover`).
  std::vector<testing_support::FitProblem> ofLabel(const QString& text, const QString& hover = {}) {
    auto* label = new QLabel(text, window.get());
    label->setToolTip(hover);
    label->resize(900, 40);
    label->show();
    window->show();
    testing_support::pumpEvents(3);
    auto problems = testing_support::readingProblems(label);
    delete label;
    return problems;
  }
};

TEST_F(ReadingCheck, AFigureDrawnRightToLeftIsFoundAndTheIsolatedOneIsNot) {
  const QString phone = QStringLiteral("+989121112233");
  const struct {
    QString text;
    bool mirrored;
  } cases[] = {
      {QStringLiteral("-50,000"), true},
      {leftToRightRun(QStringLiteral("-50,000")), false},
      {QStringLiteral("جمع تخفیف : -140,250"), true},
      {withSignedNumbersLeftToRight(QStringLiteral("جمع تخفیف : -140,250")), false},
      {QStringLiteral("شماره میز : -1"), true},
      {QStringLiteral("تلفن ") + phone, true},
      {QStringLiteral("تلفن ") + leftToRightRun(phone), false},
      {withSignedNumbersLeftToRight(QStringLiteral("تماس با ") + phone + QStringLiteral(" پیش از ارسال")), false},
      {QStringLiteral("0912 123 4567"), true},
      {leftToRightRun(QStringLiteral("0912 123 4567")), false},
      {QStringLiteral("فایل ذخیره شد در /tmp/mezalo/a4QrCode.pdf"), true},
      {QStringLiteral("فایل ذخیره شد در ") + leftToRightRun(QStringLiteral("/tmp/mezalo/a4QrCode.pdf")), false},
      // Read left to right without help: times, dates, plain amounts.
      {QStringLiteral("ساعت 08:00 تا 19:05"), false},
      {QStringLiteral("1403/05/12"), false},
      {QStringLiteral("12,345,678,901 تومان"), false},
  };
  for (const auto& c : cases) {
    const auto problems = ofLabel(c.text);
    EXPECT_EQ(!problems.empty(), c.mirrored) << c.text.toStdString() << "\n"
                                             << testing_support::describeFit(problems).toStdString();
  }
}

TEST_F(ReadingCheck, AFigureIsNeverElidedAndANameOnlyAtItsEnd) {
  const QChar dots(0x2026);
  const struct {
    QString shown;
    QString whole;
    bool fault;
  } cases[] = {
      {QStringLiteral("12,345,678") + dots, QStringLiteral("12,345,678,901 تومان"), true},
      {QStringLiteral("1403005550001") + dots, QStringLiteral("1403005550001114"), true},
      {dots + QStringLiteral("14030055500"), QStringLiteral("1403005550001114"), true},
      {QStringLiteral("عبدالرحمن شریعتمداری") + dots, QStringLiteral("عبدالرحمن شریعتمداری اصفهانی"), false},
      {dots + QStringLiteral("شریعتمداری اصفهانی"), QStringLiteral("عبدالرحمن شریعتمداری اصفهانی"), true},
  };
  for (const auto& c : cases) {
    const auto problems = ofLabel(c.shown, c.whole);
    EXPECT_EQ(!problems.empty(), c.fault) << c.shown.toStdString() << "\n"
                                          << testing_support::describeFit(problems).toStdString();
  }
}

// A view's cells: a mirrored amount, and a figure its column cuts even with a
// hover; a name cut with its hover is the fit check's to allow.
TEST_F(ReadingCheck, AViewsCellsAreReadAsTheViewDrawsThem) {
  QStandardItemModel model(1, 3);
  model.setItem(0, 0, new QStandardItem(QStringLiteral("-2,500,000")));
  auto* wide = new QStandardItem(QStringLiteral("12,345,678,901 تومان"));
  wide->setToolTip(wide->text());
  model.setItem(0, 1, wide);
  model.setItem(0, 2, new QStandardItem(leftToRightRun(QStringLiteral("-2,500,000"))));
  auto* view = new QTableView(window.get());
  view->setModel(&model);
  view->setColumnWidth(0, 200);
  view->setColumnWidth(1, 40);
  view->setColumnWidth(2, 200);
  view->resize(600, 200);
  window->resize(700, 300);
  window->show();
  testing_support::pumpEvents(3);
  const auto problems = testing_support::readingProblems(view);
  QStringList where;
  for (const auto& p : problems) where << p.widget.section(QLatin1Char('['), 1);
  EXPECT_EQ(where, QStringList({QStringLiteral("0,0]"), QStringLiteral("0,1]")}))
      << testing_support::describeFit(problems).toStdString();
  delete view;
}

}  // namespace
}  // namespace reading_check_test
