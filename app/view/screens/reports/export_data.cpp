/*
 * Builds the export dialog and passes each choice on to the ReportExportChoice it owns. Data runs
 * in a circle: a widget reports the user's action to the choice, the choice signals a change, and
 * rebuild copies the choice's state back into the widgets. Only the information text is switched
 * by the dialog itself. openFor builds the card, measures it and opens it as a dialog.
 */
#include "view/screens/reports/export_data.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "controllers/orders/order_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/text_label.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

QLabel* exportCaption(const QString& text, int px, bool bold, QWidget* parent) {
  auto* label = textLabel(text, px, bold, parent);
  label->setWordWrap(true);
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
  // At a side of 48 the line is 4 wide and the ring starts 3.84 from the edge, so the outer half
  // of the line, 2 pixels, still falls inside the picture.
  p.drawEllipse(QRectF(side * 0.08, side * 0.08, side * 0.84, side * 0.84));
  p.setPen(Qt::NoPen);
  p.setBrush(grey);
  p.drawEllipse(QPointF(side / 2.0, side * 0.3), side / 15.0, side / 15.0);
  p.drawRoundedRect(QRectF(side * 0.44, side * 0.42, side * 0.12, side * 0.34), side / 20.0, side / 20.0);
  return pm;
}

}  // namespace

ExportData::ExportData(int kind, OrderController& orders, QWidget* parent)
    : FormCard(QStringLiteral("exportData"), parent), choice_(std::make_unique<ReportExportChoice>(kind, orders)) {
  setTitle(choice_->title());
  titleLabel()->setWordWrap(true);
  QWidget* box = fieldColumn()->parentWidget();
  QVBoxLayout* column = fieldColumn();

  info_ = new QToolButton(box);
  info_->setObjectName(QStringLiteral("exportDataInfo"));
  // Drawn at 48 and shown at 24, so it has pixels to spare on a dense screen.
  info_->setIcon(QIcon(infoPicture(48)));
  info_->setIconSize(QSize(24, 24));
  info_->setAutoRaise(true);
  info_->setCheckable(true);
  info_->setFixedSize(30, 30);
  info_->setCursor(Qt::PointingHandCursor);
  info_->setAccessibleName(QStringLiteral("info"));
  titleRow()->addWidget(info_, 0, Qt::AlignTop);
  infoText_ = exportCaption(ReportExportChoice::infoText(), 13, false, box);
  infoText_->setObjectName(QStringLiteral("exportDataInfoText"));
  setTextRole(infoText_, "muted");
  infoText_->hide();
  column->addWidget(infoText_);
  connect(info_, &QToolButton::toggled, this, [this](bool shown) {
    infoText_->setVisible(shown);
    // Showing or hiding the text changes the height the card needs, so the dialog is fitted each
    // time.
    fitDialogHeight();
  });

  period_ = new QComboBox(box);
  period_->setObjectName(QStringLiteral("exportDataPeriod"));
  period_->setPlaceholderText(ReportExportChoice::periodHint());
  for (const QString& label : ReportExportChoice::periodLabels()) period_->addItem(label);
  period_->setFixedHeight(40);
  // activated comes only from the user's own pick, so setCurrentIndex in rebuild does not report
  // back to the choice.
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
  // clicked, unlike toggled, stays silent when rebuild calls setChecked, so showing the state does
  // not choose it again.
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

  // Connected only after all the widgets exist, because rebuild touches nearly every one of them;
  // the call below then fills them for the first time.
  connect(choice_.get(), &ReportExportChoice::changed, this, &ExportData::rebuild);
  rebuild();
}

ExportData* ExportData::openFor(int kind, OrderController& orders, QWidget* parent) {
  auto* card = new ExportData(kind, orders);
  // The constructor has already run rebuild, so the rows that start hidden are settled before
  // naturalHeight measures the card.
  openFormDialog(parent, card, QSize(kCardWidth, card->naturalHeight()), QStringLiteral("exportDataDialog"), 15,
                 TapBeside::Closes);
  return card;
}

void ExportData::rebuild() {
  const int index = choice_->periodIndex();
  if (period_->currentIndex() != index) period_->setCurrentIndex(index);  // -1: the hint, no selection
  // The two buttons exclude each other, and unchecking the checked one has no effect by itself.
  // Going from pdf to excel, this line leaves pdf marked and the next one moves the mark.
  pdf_->setChecked(choice_->fileType() == "pdf");
  excel_->setChecked(choice_->fileType() == "excel");
  date_->setText(choice_->reportDateText());
  file_->setVisible(choice_->offered());
  // Disabled while a file is being written, so a second press cannot start another one.
  file_->setEnabled(!choice_->isWriting());
  // The exact opposite of the file button's condition: one of the two always takes that place,
  // never both.
  nothing_->setVisible(!choice_->offered());
  // Last, since the lines above decide which rows count towards the height.
  fitDialogHeight();
}

void ExportData::pickDate() {
  QPointer<ExportData> self(this);
  uiHost().pickDate(UiHost::DateRequest::formDays(fromJalali(choice_->reportDate())), [self](std::optional<QDate> day) {
    // The guarded pointer covers a dialog closed before the day arrives; no day leaves the date as
    // it was.
    if (self && day) self->choice_->pickDate(toJalali(*day));
  });
}

}  // namespace mezalo
