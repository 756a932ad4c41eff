#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QCalendarWidget>
#include <QEnterEvent>
#include <QFile>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include "fake_service/fake_service.h"
#include "platform/translate.h"
#include "support/wait.h"
#include "util/price_helper.h"
#include "view/base/controls/code_picker_widget.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/dialogs/jalali_range_picker.h"
#include "view/base/dialogs/persian_date_picker.h"
#include "view/base/dialogs/time_picker.h"
#include "view/base/frame/side_bar_views.h"
#include "view/base/layout/spinner.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"

using namespace mezalo;
using testing_support::waitUntil;

namespace {

struct Shown {
  explicit Shown(QWidget* w) : widget(w) {
    widget->resize(400, 120);
    widget->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
  }
  std::unique_ptr<QWidget> widget;
};

CustomTextField* field(const CustomTextField::Options& options) { return new CustomTextField(options); }

bool hasPersianLetters(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x0620 && c.unicode() <= 0x06CC) return true;
  return false;
}

}  // namespace

TEST(CustomTextFieldTest, AmountModeGroupsThousandsAsTyped) {
  CustomTextField::Options o;
  o.isAmount = true;
  o.isNumber = true;  // the amount rules win
  o.inputType = CustomTextField::InputType::Text;
  Shown shown(field(o));
  auto* f = static_cast<CustomTextField*>(shown.widget.get());
  QLineEdit* edit = f->lineEdit();
  edit->setFocus();
  QStringList seen;
  for (QChar key : QStringLiteral("1234567")) {
    QTest::keyClick(edit, key.toLatin1());
    seen << edit->text();
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
  }
  EXPECT_EQ(seen, (QStringList{"1", "12", "123", "1,234", "12,345", "123,456", "1,234,567"}));
  EXPECT_TRUE(edit->inputMethodHints() & Qt::ImhDigitsOnly);
  // The text in the field is the shown amount: with rial current the same
  // typing shows the same text (the factor applies only when it is read back).
  PriceHelper::setCurrency(Currency::rial);
  edit->clear();
  QStringList inRial;
  for (QChar key : QStringLiteral("1234567")) {
    QTest::keyClick(edit, key.toLatin1());
    inRial << edit->text();
  }
  PriceHelper::setCurrency(Currency::toman);
  EXPECT_EQ(inRial, seen);

  // Letters, a lone period and a second period are refused; the changes reported match the text.
  QSignalSpy changes(f, &CustomTextField::changed);
  edit->clear();
  QTest::keyClicks(edit, QStringLiteral(".a5.x.2"));
  EXPECT_EQ(edit->text(), QStringLiteral("5.2"));
  ASSERT_FALSE(changes.isEmpty());
  EXPECT_EQ(changes.last().first().toString(), QStringLiteral("5.2"));
  // Deleting everything leaves an empty field.
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  QTest::keyClick(edit, Qt::Key_Backspace);
  EXPECT_EQ(edit->text(), QString());
}

TEST(CustomTextFieldTest, FiltersHintsFocusAndPassword) {
  // Digits only: phone keyboard and digits-only mode.
  for (bool phoneKeyboard : {true, false}) {
    CustomTextField::Options o;
    o.inputType = phoneKeyboard ? CustomTextField::InputType::Phone : CustomTextField::InputType::Text;
    o.isNumber = !phoneKeyboard;
    Shown shown(field(o));
    auto* f = static_cast<CustomTextField*>(shown.widget.get());
    f->lineEdit()->setFocus();
    QTest::keyClicks(f->lineEdit(), QStringLiteral("+98a1"));
    EXPECT_EQ(f->text(), QStringLiteral("981"));
  }

  // The title is the hint when no hint is given, with or without the title shown.
  for (bool showTitle : {true, false}) {
    CustomTextField::Options o;
    o.title = QStringLiteral("نام");
    o.showTitle = showTitle;
    std::unique_ptr<CustomTextField> f(field(o));
    EXPECT_EQ(f->lineEdit()->placeholderText(), QStringLiteral("نام"));
    EXPECT_EQ(f->titleLabel() != nullptr, showTitle);
  }

  // Submitting with a next field moves the focus there instead of reporting.
  QWidget form;
  auto* second = new QLineEdit(&form);
  CustomTextField::Options o;
  o.nextFocus = second;
  auto* first = new CustomTextField(o, &form);
  CustomTextField::Options last;
  auto* third = new CustomTextField(last, &form);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QApplication::setActiveWindow(&form);
  QSignalSpy firstSubmits(first, &CustomTextField::submitted);
  QSignalSpy thirdSubmits(third, &CustomTextField::submitted);
  first->lineEdit()->setFocus();
  QTest::keyClicks(first->lineEdit(), QStringLiteral("ab"));
  QTest::keyClick(first->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(second->hasFocus());
  EXPECT_EQ(firstSubmits.size(), 0);
  third->lineEdit()->setText(QStringLiteral("x"));
  QTest::keyClick(third->lineEdit(), Qt::Key_Return);
  ASSERT_EQ(thirdSubmits.size(), 1);
  EXPECT_EQ(thirdSubmits[0][0].toString(), QStringLiteral("x"));

  // A password opens hidden; the eye shows and hides it, and the choice stays.
  CustomTextField::Options p;
  p.isPassword = true;
  Shown pw(field(p));
  auto* pf = static_cast<CustomTextField*>(pw.widget.get());
  EXPECT_EQ(pf->lineEdit()->echoMode(), QLineEdit::Password);
  ASSERT_NE(pf->eyeButton(), nullptr);
  QTest::mouseClick(pf->eyeButton(), Qt::LeftButton);
  EXPECT_EQ(pf->lineEdit()->echoMode(), QLineEdit::Normal);
  pf->lineEdit()->setText(QStringLiteral("secret"));
  EXPECT_EQ(pf->lineEdit()->echoMode(), QLineEdit::Normal);
  QTest::mouseClick(pf->eyeButton(), Qt::LeftButton);
  EXPECT_TRUE(pf->obscure());
  EXPECT_EQ(pf->lineEdit()->echoMode(), QLineEdit::Password);
}

TEST(CodePickerTest, SelectionPickAndCancel) {
  CodePickerWidget picker;
  picker.setInitialSelection(QStringLiteral("+98"));
  EXPECT_EQ(picker.selection().code, QStringLiteral("IR"));
  EXPECT_EQ(picker.codeLabel()->text(), QStringLiteral("+98"));
  picker.setInitialSelection(QStringLiteral("de"));
  EXPECT_EQ(picker.dialCode(), QStringLiteral("+49"));
  picker.setInitialSelection(QStringLiteral("Atlantis"));
  EXPECT_EQ(picker.selection(), CountryCodes::countryList().first());

  picker.setInitialSelection(QStringLiteral("IR"));
  picker.setFavorites({QStringLiteral("IR")});
  picker.resize(85, 50);
  picker.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
  QSignalSpy picks(&picker, &CodePickerWidget::changed);

  // Closed without a pick: nothing changes.
  QTest::mouseClick(&picker, Qt::LeftButton);
  ASSERT_NE(picker.openDialog(), nullptr);
  EXPECT_EQ(picker.openDialog()->list()->item(0)->text(), QStringLiteral("ایران  +98"));  // the favourite first
  picker.openDialog()->reject();
  ASSERT_TRUE(waitUntil([&] { return picker.openDialog() == nullptr; }));
  EXPECT_EQ(picks.size(), 0);
  EXPECT_EQ(picker.dialCode(), QStringLiteral("+98"));

  // A pick becomes the selection and is announced.
  picker.showCountryCodePickerDialog();
  picker.openDialog()->search()->setText(QStringLiteral("+49"));
  ASSERT_TRUE(picker.openDialog()->choose(QStringLiteral("DE")));
  ASSERT_EQ(picks.size(), 1);
  EXPECT_EQ(picks[0][0].value<CountryCode>().dialCode, QStringLiteral("+49"));
  EXPECT_EQ(picker.codeLabel()->text(), QStringLiteral("+49"));
  // The same initial selection again keeps the pick.
  picker.setInitialSelection(QStringLiteral("IR"));
  EXPECT_EQ(picker.dialCode(), QStringLiteral("+49"));
}

TEST(CodePickerTest, InsideAPhoneFieldTheCodeOnlyShows) {
  CustomTextField::Options o;
  o.isPhone = true;
  o.inputType = CustomTextField::InputType::Phone;
  o.countryDialCode = QStringLiteral("+98");
  Shown shown(field(o));
  auto* f = static_cast<CustomTextField*>(shown.widget.get());
  CodePickerWidget* picker = f->codePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->size(), QSize(85, 50));
  EXPECT_EQ(picker->dialCode(), QStringLiteral("+98"));
  // Clicks go through the window's hit test, as a pointer's do.
  const QPoint at = picker->mapTo(f, picker->rect().center());
  QTest::mouseClick(f->windowHandle(), Qt::LeftButton, {}, at);
  testing_support::pumpEvents(3);
  EXPECT_EQ(picker->openDialog(), nullptr);
}

// In a right-to-left window a phone field's line still reads left to right:
// the "+" stands at the left of the digits and the first digit is drawn
// leftmost, while the line keeps the form's leading side.
TEST(CustomTextFieldTest, APhoneReadsLeftToRightInARightToLeftForm) {
  CustomTextField::Options o;
  o.isPhone = true;
  o.inputType = CustomTextField::InputType::Phone;
  o.countryDialCode = QStringLiteral("+98");
  auto* f = field(o);
  f->setLayoutDirection(Qt::RightToLeft);
  Shown shown(f);
  QLineEdit* line = f->lineEdit();
  line->setText(QStringLiteral("+982122334455"));
  EXPECT_EQ(line->layoutDirection(), Qt::LeftToRight);
  line->setCursorPosition(0);
  const int first = line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
  line->setCursorPosition(static_cast<int>(line->text().size()));
  EXPECT_LT(first, line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x())
      << "the number is drawn from its right";
  // The leading side of a right-to-left form is its right.
  EXPECT_TRUE(line->alignment() & Qt::AlignRight);
}

// The picker reads hours, then minutes, left to right, also opened over a
// right-to-left window (the time edit used to reverse its sections there).
TEST(TimePickerTest, HoursComeBeforeMinutesOverARightToLeftWindow) {
  // As the program runs: every window right to left.
  const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QWidget window;
  const struct {
    TimeOfDay time;
    const char* shown;
  } cases[] = {{{8, 0}, "08:00"}, {{19, 5}, "19:05"}, {{0, 45}, "00:45"}};
  for (const auto& c : cases) {
    TimePickerDialog picker(c.time, &window);
    QTimeEdit* edit = picker.timeEdit();
    EXPECT_EQ(edit->displayFormat(), QStringLiteral("HH:mm"));
    EXPECT_EQ(edit->text(), QString::fromLatin1(c.shown));
    EXPECT_EQ(edit->sectionAt(0), QDateTimeEdit::HourSection) << c.shown;
    EXPECT_EQ(picker.time(), c.time);
  }
  QApplication::setLayoutDirection(before);
}

namespace {

// Whether a text holds a Persian or Arabic-Indic digit.
bool hasEasternDigits(const QString& text) {
  for (const QChar c : text)
    if ((c.unicode() >= 0x06F0 && c.unicode() <= 0x06F9) || (c.unicode() >= 0x0660 && c.unicode() <= 0x0669))
      return true;
  return false;
}

// A calendar cell drawn by `delegate` with the cell's option in `locale`.
QImage drawnCell(const QAbstractItemDelegate& delegate, const QTableView& grid, const QModelIndex& index,
                 const QLocale& locale) {
  QStyleOptionViewItem option;
  option.initFrom(&grid);
  option.rect = QRect(0, 0, 48, 32);
  option.locale = locale;
  option.displayAlignment = Qt::AlignCenter;
  QImage image(48, 32, QImage::Format_ARGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  delegate.paint(&painter, option, index);
  painter.end();
  return image;
}

}  // namespace

TEST(DatePickersTest, BothPickersWriteTheSameDigits) {
  const Qt::LayoutDirection before = QGuiApplication::layoutDirection();
  QApplication::setLayoutDirection(Qt::RightToLeft);
  QWidget window;
  // 1403/1/16 within 1402/1/1 .. 1450/9/1.
  const QDate day(2024, 4, 4);
  PersianDatePicker single(day, QDate(2023, 3, 21), QDate(2071, 11, 22), &window);
  JalaliRangePicker range(day, QDate(2023, 3, 21), QDate(2071, 11, 22), &window);

  // What each shows in words and numbers: the same Latin digits.
  auto* year = single.calendar()->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
  ASSERT_NE(year, nullptr);
  EXPECT_EQ(year->text(), QStringLiteral("1403"));
  EXPECT_EQ(single.titleLabel()->text(), QStringLiteral("16 فروردین 1403"));
  EXPECT_EQ(range.monthLabel()->text(), QStringLiteral("فروردین 1403"));
  for (const QString& text : {year->text(), single.titleLabel()->text(), range.monthLabel()->text()})
    EXPECT_FALSE(hasEasternDigits(text)) << text.toStdString();

  // The day numbers of the single picker's grid are drawn as the range
  // picker draws its own (Latin), whatever the calendar's Persian locale
  // would give; the weekdays keep their Persian names.
  auto* grid = single.calendar()->findChild<QTableView*>();
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->locale().language(), QLocale::Persian);
  QModelIndex sixteen;
  for (int row = 1; row < grid->model()->rowCount() && !sixteen.isValid(); ++row)
    for (int col = 0; col < grid->model()->columnCount(); ++col)
      if (grid->model()->index(row, col).data() == QVariant(16)) sixteen = grid->model()->index(row, col);
  ASSERT_TRUE(sixteen.isValid());
  QItemDelegate plain;
  const QImage drawn = drawnCell(*grid->itemDelegate(), *grid, sixteen, grid->locale());
  EXPECT_EQ(drawn, drawnCell(plain, *grid, sixteen, QLocale::c()));
  EXPECT_NE(drawn, drawnCell(plain, *grid, sixteen, grid->locale()));
  const QModelIndex weekday = grid->model()->index(0, 0);
  EXPECT_TRUE(hasPersianLetters(weekday.data().toString())) << weekday.data().toString().toStdString();
  QApplication::setLayoutDirection(before);
}

TEST(CustomButtonTest, LoadingIgnoresPressesAndSaysSo) {
  setTranslationLookup(
      [](const QString& key) { return key == QStringLiteral("loading") ? QStringLiteral("در حال بارگذاری") : key; });
  Shown shown(new CustomButton(CustomButton::Options{QStringLiteral("ورود"), {}, 1170, 50, 5, true}));
  auto* button = static_cast<CustomButton*>(shown.widget.get());
  QSignalSpy presses(button, &QPushButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses.size(), 1);
  EXPECT_TRUE(button->labelWidget()->isVisible());
  EXPECT_EQ(button->sizeHint(), QSize(1170, 50));
  EXPECT_EQ(button->maximumWidth(), 1170);

  button->setLoading(true);
  QTest::mouseClick(button, Qt::LeftButton);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(presses.size(), 1);
  EXPECT_FALSE(button->labelWidget()->isVisible());
  EXPECT_TRUE(button->loadingLabel()->isVisible());
  EXPECT_EQ(button->loadingLabel()->text(), QStringLiteral("در حال بارگذاری"));
  EXPECT_EQ(button->spinner()->size(), QSize(15, 15));

  button->setLoading(false);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(presses.size(), 2);
  setTranslationLookup({});
}

// Turned off, the button is drawn in the disabled colour; busy, it keeps
// the primary colour under its spinner.
TEST(CustomButtonTest, ADisabledButtonLooksDisabled) {
  Shown shown(new CustomButton(CustomButton::Options{QStringLiteral("ثبت نام"), {}, 300, 50, 5, true}));
  auto* button = static_cast<CustomButton*>(shown.widget.get());
  const ThemeData t = activeTheme();
  const auto fill = [button] {
    const QImage image = button->grab().toImage();
    return QColor(image.pixel(QPoint(6, image.height() / 2))).name();
  };
  const struct {
    const char* state;
    bool enabled, loading;
    QString colour;
  } cases[] = {{"enabled", true, false, QColor(t.schemePrimary).name()},
               {"disabled", false, false, QColor(t.disabled).name()},
               {"busy", true, true, QColor(t.schemePrimary).name()}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    button->setLoading(c.loading);
    if (!c.loading) button->setEnabled(c.enabled);
    EXPECT_EQ(fill(), c.colour);
  }
}

TEST(CustomHoverButtonTest, WidensWhileHoveredAndReportsTaps) {
  CustomHoverButton::Options o;
  o.icon = PaintedIcons::lock(Qt::black);
  o.label = QStringLiteral("حذف");
  o.background = Qt::white;
  o.hoverBackground = Qt::red;
  o.foreground = Qt::red;
  o.hoverForeground = Qt::white;
  o.size = 40;
  o.duration = 30;
  // Pointer moves go through the window, as a real pointer's do.
  auto* area = new QWidget;
  auto* button = new CustomHoverButton(o, area);
  button->move(200, 10);
  Shown shown(area);
  EXPECT_EQ(button->boxWidth(), 40);
  EXPECT_FALSE(button->hovered());

  QTest::mouseMove(area, QPoint(210, 20));
  ASSERT_TRUE(waitUntil([&] { return button->hovered(); }));
  ASSERT_TRUE(waitUntil([&] { return button->boxWidth() == 150 && button->labelOpacity() == 1.0; }));
  QTest::mouseMove(area, QPoint(20, 100));
  ASSERT_TRUE(waitUntil([&] { return !button->hovered(); }));
  ASSERT_TRUE(waitUntil([&] { return button->boxWidth() == 40 && button->labelOpacity() == 0.0; }));
  QSignalSpy taps(button, &QAbstractButton::clicked);
  QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(taps.size(), 1);
}

TEST(CustomImageTest, PlaceholderUntilAPictureArrives) {
  fake::FakeService service;
  ASSERT_NE(service.start(), 0);
  QImage red(8, 4, QImage::Format_RGB32);
  red.fill(Qt::red);
  QByteArray png;
  {
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
  }
  service.route("GET", QStringLiteral("/storage/food.png"), [png](const fake::RecordedRequest&) {
    fake::Reply r;
    r.body = png;
    r.contentType = "image/png";
    return r;
  });

  struct Case {
    const char* name;
    QString address;
    bool shows;
  };
  const Case cases[] = {
      {"no address", QString(), false},
      {"a missing file", service.baseUrl().toString() + QStringLiteral("/storage/none.png"), false},
      {"no server there", QStringLiteral("http://127.0.0.1:1/x.png"), false},
      {"a picture", service.baseUrl().toString() + QStringLiteral("/storage/food.png"), true},
  };
  for (const Case& c : cases) {
    CustomImage image(c.address, 60, 40);
    EXPECT_EQ(image.size(), QSize(60, 40)) << c.name;
    EXPECT_TRUE(image.showsPlaceholder()) << c.name;
    if (!c.address.isEmpty()) {
      QSignalSpy done(&image, &CustomImage::loaded);
      ASSERT_TRUE(waitUntil([&] { return !done.isEmpty(); })) << c.name;
      EXPECT_EQ(done[0][0].toBool(), c.shows) << c.name;
    }
    EXPECT_EQ(!image.showsPlaceholder(), c.shows) << c.name;
    // What is drawn: the picture covers the box; the placeholder is grey.
    const QImage drawn = image.grab().toImage();
    EXPECT_EQ(drawn.size(), QSize(60, 40));
    EXPECT_EQ(QColor(drawn.pixel(1, 1)) == QColor(Qt::red), c.shows) << c.name;
  }
}

// A picked file is fitted whole into its box, never cropped nor enlarged; no
// file or a file that is not a picture leaves the placeholder.
TEST(CustomFileImageTest, FitsAPickedPictureOrShowsThePlaceholder) {
  QTemporaryDir dir;
  const QString wide = dir.filePath(QStringLiteral("wide.png"));
  QImage blue(400, 100, QImage::Format_RGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(blue.save(wide));
  const QString small = dir.filePath(QStringLiteral("small.png"));
  QImage green(20, 20, QImage::Format_RGB32);
  green.fill(Qt::green);
  ASSERT_TRUE(green.save(small));
  const QString text = dir.filePath(QStringLiteral("notes.png"));
  {
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
  }

  CustomFileImage image;
  EXPECT_EQ(image.size(), QSize(200, 200));
  EXPECT_TRUE(image.showsPlaceholder());

  image.setFile(text);
  EXPECT_TRUE(image.showsPlaceholder());

  // 400 × 100 becomes 200 × 50 in the middle: the rows above and below stay clear.
  image.setFile(wide);
  ASSERT_FALSE(image.showsPlaceholder());
  QImage drawn = image.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(100, 100)), QColor(Qt::blue));
  EXPECT_EQ(QColor(drawn.pixel(1, 100)), QColor(Qt::blue));
  EXPECT_NE(QColor(drawn.pixel(100, 20)), QColor(Qt::blue));

  // A small picture keeps its size.
  image.setFile(small);
  drawn = image.grab().toImage();
  EXPECT_EQ(QColor(drawn.pixel(100, 100)), QColor(Qt::green));
  EXPECT_NE(QColor(drawn.pixel(80, 100)), QColor(Qt::green));
}

namespace {

// The first and last columns of a widget's rendering that it painted over a
// ground of a colour no theme uses.
std::pair<int, int> inkColumns(QWidget& widget) {
  const QRgb ground = qRgb(255, 0, 255);
  QImage image(widget.size(), QImage::Format_ARGB32);
  image.fill(ground);
  widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  int first = image.width(), last = -1;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != ground) {
        first = std::min(first, x);
        last = std::max(last, x);
      }
  return {first, last};
}

}  // namespace

// A painter over a right-to-left widget turns a plain "right" into the left:
// the titles painted by hand must still start on the reading side.
TEST(PaintedTitlesTest, ATitleStartsOnTheReadingSide) {
  auto sideBarRow = [] {
    auto* row = new SideBarRow(QStringLiteral("تیکت ها"), 30);
    SideBarRow::Look look;
    look.text = Qt::black;
    look.indent = 32;
    row->setLook(look);
    return row;
  };
  auto heading = [] {
    auto* title = new HeadingTitle;
    title->setContent(QStringLiteral("مبلغ"), false);
    return title;
  };
  const struct {
    const char* what;
    std::function<QWidget*()> make;
    int startGap;  // at most this far from the start edge
  } cases[] = {
      {"side bar row", sideBarRow, 12 + 32 + 2},
      {"table heading", heading, 2},
  };
  for (const auto& c : cases) {
    for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
      SCOPED_TRACE(std::string(c.what) + (direction == Qt::RightToLeft ? " right to left" : " left to right"));
      std::unique_ptr<QWidget> widget(c.make());
      widget->setLayoutDirection(direction);
      widget->resize(300, 30);
      const auto [first, last] = inkColumns(*widget);
      ASSERT_GE(last, first) << "no text drawn";
      if (direction == Qt::RightToLeft)
        EXPECT_GE(last, 300 - 1 - c.startGap) << "ends at " << last;
      else
        EXPECT_LE(first, c.startGap) << "starts at " << first;
    }
  }
}

namespace {

// Where the chevron drawn dark on a light `image` points: -1 left ("<": its
// tip, the ink farthest left, at mid height), +1 right (">"), 0 for no ink.
int chevronPointing(const QImage& image) {
  int tipRow = -1;
  int least = image.width();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128 && x < least) {
        least = x;
        tipRow = y;
      }
  if (tipRow < 0) return 0;
  // A "<" is farthest left at its middle, a ">" at its two ends.
  return std::abs(tipRow - image.height() / 2) < image.height() / 6 ? -1 : +1;
}

}  // namespace

// The page arrows point along the reading of the widget they are drawn for,
// whatever the application's direction: right to left the previous page
// points right and the next points left.
TEST(PagerArrowsTest, PointAlongTheReadingDirection) {
  const Qt::LayoutDirection was = QApplication::layoutDirection();
  for (const Qt::LayoutDirection direction : {Qt::RightToLeft, Qt::LeftToRight}) {
    QApplication::setLayoutDirection(direction == Qt::RightToLeft ? Qt::LeftToRight : Qt::RightToLeft);
    for (const AppIcon icon : {AppIcon::PreviousPage, AppIcon::NextPage}) {
      QImage image(20, 20, QImage::Format_ARGB32);
      image.fill(Qt::white);
      QPainter painter(&image);
      painter.drawPixmap(0, 0, AppIcons::pixmap(icon, 20, Qt::black, direction));
      painter.end();
      const bool forward = icon == AppIcon::NextPage;
      const int expected = (direction == Qt::RightToLeft) == forward ? -1 : +1;
      EXPECT_EQ(chevronPointing(image), expected)
          << (direction == Qt::RightToLeft ? "right to left, " : "left to right, ") << (forward ? "next" : "previous");
    }
  }
  QApplication::setLayoutDirection(was);
}
