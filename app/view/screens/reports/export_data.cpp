#include "view/screens/reports/export_data.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/active_theme.h"
#include "view/base/app_icons.h"
#include "view/base/custom_button.h"
#include "view/base/rounded_box.h"
#include "view/base/style_roles.h"

namespace mezalo {

namespace {

QLabel* exportCaption(const QString& text, int px, bool bold, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont f = label->font();
  f.setPixelSize(px);
  f.setBold(bold);
  label->setFont(f);
  label->setWordWrap(true);
  setTextRole(label, "secondary");
  return label;
}

// The grey information sign: an "i" in a ring.
QPixmap infoPicture(int side) {
  QPixmap pm(side, side);
  pm.fill(Qt::transparent);
  QPainter p(&pm);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor grey(0x9E, 0x9E, 0x9E);
  p.setPen(QPen(grey, side / 12.0));
  p.drawEllipse(QRectF(side * 0.08, side * 0.08, side * 0.84, side * 0.84));
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawEllipse(QPointF(side / 2.0, side * 0.3), side / 15.0, side / 15.0);
  p.drawRoundedRect(QRectF(side * 0.44, side * 0.42, side * 0.12, side * 0.34), side / 20.0, side / 20.0);
  return pm;
}

}  // namespace

ExportData::ExportData(int kind, QWidget* parent)
    : QDialog(parent), choice_(std::make_unique<ReportExportChoice>(kind, mezalo::find<OrderController>())) {
  setObjectName(QStringLiteral("exportData"));
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_TranslucentBackground);
  setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
  const ThemeData t = activeTheme();

  auto* box = new RoundedBox(this);
  box->setObjectName(QStringLiteral("exportDataCard"));
  box->setFill(QColor(t.card));
  box->setRadius(15);
  card_ = box;
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(24, 20, 24, 20);
  column->setSpacing(14);

  auto* head = new QHBoxLayout;
  info_ = new QToolButton(box);
  info_->setObjectName(QStringLiteral("exportDataInfo"));
  info_->setIcon(QIcon(infoPicture(48)));
  info_->setIconSize(QSize(24, 24));
  info_->setAutoRaise(true);
  info_->setCheckable(true);
  info_->setFixedSize(30, 30);
  info_->setCursor(Qt::PointingHandCursor);
  info_->setAccessibleName(QStringLiteral("info"));
  title_ = exportCaption(choice_->title(), kTitlePx, true, box);
  title_->setObjectName(QStringLiteral("exportDataTitle"));
  head->addWidget(title_, 1);
  head->addWidget(info_, 0, Qt::AlignTop);
  column->addLayout(head);
  infoText_ = exportCaption(ReportExportChoice::infoText(), 13, false, box);
  infoText_->setObjectName(QStringLiteral("exportDataInfoText"));
  setTextRole(infoText_, "muted");
  infoText_->hide();
  column->addWidget(infoText_);
  connect(info_, &QToolButton::toggled, infoText_, &QWidget::setVisible);

  period_ = new QComboBox(box);
  period_->setObjectName(QStringLiteral("exportDataPeriod"));
  period_->setPlaceholderText(ReportExportChoice::periodHint());
  for (const QString& label : ReportExportChoice::periodLabels()) period_->addItem(label);
  period_->setFixedHeight(40);
  connect(period_, &QComboBox::activated, this, [this](int index) { choice_->choosePeriod(index); });
  column->addWidget(period_);

  auto* types = new QHBoxLayout;
  auto* group = new QButtonGroup(this);
  pdf_ = new QRadioButton(QStringLiteral("pdf"), box);
  pdf_->setObjectName(QStringLiteral("exportDataPdf"));
  excel_ = new QRadioButton(QStringLiteral("excel"), box);
  excel_->setObjectName(QStringLiteral("exportDataExcel"));
  group->addButton(pdf_);
  group->addButton(excel_);
  connect(pdf_, &QRadioButton::clicked, this, [this] { choice_->chooseFileType("pdf"); });
  connect(excel_, &QRadioButton::clicked, this, [this] { choice_->chooseFileType("excel"); });
  types->addWidget(pdf_);
  types->addWidget(excel_);
  types->addStretch(1);
  column->addLayout(types);

  auto* dateRow = new QHBoxLayout;
  dateRow->addWidget(exportCaption(ReportExportChoice::dateCaption(), 15, true, box));
  date_ = new QPushButton(box);
  date_->setObjectName(QStringLiteral("exportDataDate"));
  date_->setFixedHeight(40);
  date_->setMinimumWidth(140);
  date_->setCursor(Qt::PointingHandCursor);
  connect(date_, &QPushButton::clicked, this, &ExportData::pickDate);
  dateRow->addWidget(date_);
  dateRow->addStretch(1);
  column->addLayout(dateRow);

  CustomButton::Options press;
  press.label = ReportExportChoice::pressText();
  press.icon = AppIcons::icon(AppIcon::Add, 20, Qt::white);
  press.height = 48;
  file_ = new CustomButton(press, box);
  file_->setObjectName(QStringLiteral("exportDataFile"));
  connect(file_, &QPushButton::clicked, this, [this] { choice_->press(this); });
  column->addWidget(file_);
  nothing_ = exportCaption(ReportExportChoice::nothingText(), 15, false, box);
  nothing_->setObjectName(QStringLiteral("exportDataNothing"));
  nothing_->setAlignment(Qt::AlignCenter);
  setTextRole(nothing_, "error");
  column->addWidget(nothing_);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(10, 10, 10, 10);
  outer->addStretch(1);
  auto* middle = new QHBoxLayout;
  middle->addStretch(1);
  middle->addWidget(box);
  middle->addStretch(1);
  outer->addLayout(middle);
  outer->addStretch(1);

  connect(choice_.get(), &ReportExportChoice::changed, this, &ExportData::rebuild);
  rebuild();
}

ExportData* ExportData::openFor(int kind, QWidget* parent) {
  auto* dialog = new ExportData(kind, parent);
  dialog->window_ = parent ? parent->window() : nullptr;
  if (dialog->window_) dialog->window_->installEventFilter(dialog);
  dialog->cover();
  dialog->open();
  return dialog;
}

void ExportData::cover() {
  if (!window_) {
    resize(kCardWidth + 20, 520);
    card_->setFixedWidth(kCardWidth);
    return;
  }
  // Over the whole window: what lies outside the card is the dimmed window.
  setGeometry(QRect(window_->mapToGlobal(QPoint(0, 0)), window_->size()));
  card_->setFixedWidth(std::min(kCardWidth, window_->width() - 20));
}

bool ExportData::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move)) cover();
  return QDialog::eventFilter(watched, event);
}

void ExportData::rebuild() {
  const int index = choice_->periodIndex();
  if (period_->currentIndex() != index) period_->setCurrentIndex(index);  // -1: the hint, no selection
  pdf_->setChecked(choice_->fileType() == "pdf");
  excel_->setChecked(choice_->fileType() == "excel");
  date_->setText(choice_->reportDateText());
  file_->setVisible(choice_->offered());
  file_->setEnabled(!choice_->isWriting());
  nothing_->setVisible(!choice_->offered());
}

void ExportData::paintEvent(QPaintEvent*) { QPainter(this).fillRect(rect(), QColor(0, 0, 0, 138)); }

void ExportData::mousePressEvent(QMouseEvent* event) {
  // A tap outside the card closes the dialog.
  if (!card_->geometry().contains(event->position().toPoint())) {
    reject();
    return;
  }
  QDialog::mousePressEvent(event);
}

void ExportData::pickDate() {
  QPointer<ExportData> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(choice_->reportDate())), [self](std::optional<QDate> day) {
    if (self && day) self->choice_->pickDate(toJalali(*day));
  });
}

}  // namespace mezalo
