#include "view/screens/club/crm_config_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/compose/side_bar_items.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/venue/crm_settings.h"
#include "platform/registry.h"
#include "routes/page_ids.h"
#include "view/base/active_theme.h"
#include "view/base/custom_text_field.h"
#include "view/base/durvan_scaffold.h"
#include "view/base/durvan_switch.h"
#include "view/base/fitted_label.h"
#include "view/base/loading.h"
#include "view/base/page_factory.h"
#include "view/base/painted_icons.h"
#include "view/base/side_bar.h"
#include "view/base/style_roles.h"
#include "view/base/text_label.h"
#include "view/screens/club/plan_screen.h"
#include "view/screens/club/smses_page.h"

namespace mezalo {

namespace {

QString objectKey(const std::string& key) { return QString::fromStdString(key); }

QLabel* rowLabel(const QString& text, QWidget* parent) {
  auto* label = styledText(new FittedLabel(text, parent), 14, false);
  label->setMinimumWidth(60);
  // At the row's start (the right), its control at the end.
  label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  return label;
}

}  // namespace

CrmConfig::CrmConfig(QWidget* parent)
    : QWidget(parent), settings_(std::make_unique<CrmSettings>(mezalo::find<RestaurantController>().club())) {
  setObjectName(QStringLiteral("crmConfig"));
  stack_ = new QStackedWidget;
  loading_ = new Loading(stack_);
  loading_->setObjectName(QStringLiteral("crmConfigLoading"));
  stack_->addWidget(loading_);
  scroll_ = new QScrollArea(stack_);
  scroll_->setObjectName(QStringLiteral("crmConfigScroll"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setRole(scroll_->viewport(), "transparent");
  stack_->addWidget(scroll_);

  frame_ = new DurvanScaffold(stack_, new SideBarPanel(SideBar::selectionForPage(PageId::CrmConfig)), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  connect(settings_.get(), &CrmSettings::changed, this, &CrmConfig::refresh);
  refresh();
  // After the first frame: the creation post, or the fields filled.
  QTimer::singleShot(0, this, [this] {
    settings_->open();
    refresh();
  });
}

CrmConfig::~CrmConfig() = default;

bool CrmConfig::showsLoading() const { return stack_->currentWidget() == loading_; }

DurvanSwitch* CrmConfig::switchFor(const std::string& key) const {
  const auto it = switches_.find(key);
  return it == switches_.end() ? nullptr : it->second;
}
QPushButton* CrmConfig::timeBoxFor(const std::string& key) const {
  const auto it = times_.find(key);
  return it == times_.end() ? nullptr : it->second;
}
QComboBox* CrmConfig::typeBoxFor(const std::string& key) const {
  const auto it = types_.find(key);
  return it == types_.end() ? nullptr : it->second;
}
CustomTextField* CrmConfig::fieldFor(const std::string& key) const {
  const auto it = fields_.find(key);
  return it == fields_.end() ? nullptr : it->second;
}

void CrmConfig::buildContent() {
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(14);

  title_ = new FittedLabel(CrmSettings::title(), body);
  title_->setObjectName(QStringLiteral("crmConfigTitle"));
  QFont tf = title_->font();
  tf.setPixelSize(20);
  tf.setBold(true);
  title_->setFont(tf);
  setTextRole(title_, "secondary");
  column->addWidget(title_);

  plans_ = new PlanScreen(body);
  column->addWidget(plans_);

  auto* countCard = new QFrame(body);
  setRole(countCard, "card");
  auto* countRow = new QHBoxLayout(countCard);
  countRow->setContentsMargins(16, 10, 16, 10);
  countRow->addWidget(rowLabel(QStringLiteral("تعداد پیامک باقی مانده"), countCard), 1);
  smsCount_ = rowLabel({}, countCard);
  smsCount_->setObjectName(QStringLiteral("crmSmsCount"));
  countRow->addWidget(smsCount_);
  column->addWidget(countCard);

  const ThemeData t = activeTheme();
  for (const CrmCard& card : CrmSettings::cards()) {
    auto* frame = new QFrame(body);
    frame->setObjectName(QStringLiteral("crmCard_") + objectKey(card.campaign));
    setRole(frame, "card");
    auto* rows = new QVBoxLayout(frame);
    rows->setContentsMargins(16, 10, 16, 10);
    rows->setSpacing(6);
    for (const CrmRow& r : card.rows) {
      auto* row = new QHBoxLayout;
      row->setSpacing(10);
      row->addWidget(rowLabel(r.label, frame), 1);
      const std::string key = r.key;
      QWidget* control = nullptr;
      switch (r.control) {
        case CrmControl::Switch: {
          auto* s = new DurvanSwitch(settings_->isOn(key), frame);
          connect(s, &DurvanSwitch::changeRequested, this, [this, key] { settings_->toggle(key); });
          switches_[key] = s;
          control = s;
          break;
        }
        case CrmControl::SendTime: {
          auto* b = new QPushButton(frame);
          b->setIcon(QIcon(PaintedIcons::clock(18, QColor(t.schemeSecondary))));
          b->setCursor(Qt::PointingHandCursor);
          b->setMinimumWidth(110);
          b->setToolTip(CrmSettings::sendTimeLabel());
          setRole(b, "timeBox");
          connect(b, &QPushButton::clicked, this, [this, key] { settings_->pickSendTime(key); });
          times_[key] = b;
          control = b;
          break;
        }
        case CrmControl::Type: {
          auto* box = new QComboBox(frame);
          box->addItems(CrmSettings::typeItems());
          box->setPlaceholderText(CrmSettings::typeHint());
          box->setMinimumWidth(110);
          connect(box, &QComboBox::activated, this, [this, key](int index) { settings_->setType(key, index); });
          types_[key] = box;
          control = box;
          break;
        }
        case CrmControl::Whole:
        case CrmControl::Decimal: {
          CustomTextField::Options o;
          o.title = r.label;
          o.hintText = r.hint;
          // Amounts keep their decimal point ("20.0"); the other numbers take digits only.
          o.isDecimal = r.control == CrmControl::Decimal;
          o.isNumber = r.control == CrmControl::Whole;
          o.inputType = CustomTextField::InputType::Number;
          o.showTitle = false;
          // Outlined: the field's fill is the card's own colour.
          o.showBorder = true;
          o.height = 40;
          o.fontSize = 14;
          auto* field = new CustomTextField(o, frame);
          field->setFixedWidth(kFieldWidth);
          connect(field->lineEdit(), &QLineEdit::textEdited, this,
                  [this, key](const QString& text) { settings_->setFieldText(key, text); });
          fields_[key] = field;
          control = field;
          break;
        }
      }
      control->setObjectName(QStringLiteral("crm_") + objectKey(key));
      row->addWidget(control, 0, Qt::AlignVCenter);
      rows->addLayout(row);
    }
    column->addWidget(frame);
  }

  send_ = new QPushButton(QStringLiteral("ارسال"), body);
  send_->setObjectName(QStringLiteral("crmConfigSend"));
  send_->setIcon(QIcon(PaintedIcons::check(18, QColor(t.schemeOnPrimary))));
  send_->setCursor(Qt::PointingHandCursor);
  send_->setFixedHeight(44);
  connect(send_, &QPushButton::clicked, this, [this] { settings_->send(); });
  column->addWidget(send_);
  column->addStretch(1);
  scroll_->setWidget(body);
}

void CrmConfig::refresh() {
  if (!settings_->hasRecord()) {
    stack_->setCurrentWidget(loading_);
    return;
  }
  if (!send_) buildContent();
  stack_->setCurrentWidget(scroll_);
  smsCount_->setText(settings_->smsCountText());
  for (const auto& [key, s] : switches_) s->setStatus(settings_->isOn(key));
  for (const auto& [key, b] : times_) b->setText(settings_->sendTimeText(key));
  for (const auto& [key, box] : types_) box->setCurrentIndex(settings_->typeIndex(key).value_or(-1));
  for (const auto& [key, field] : fields_) {
    const QString text = settings_->fieldText(key);
    if (field->text() != text) field->setText(text);
  }
}

void registerClubPages() {
  PageFactory::registerPage(PageId::CrmConfig,
                            [](const ParsedRoute&, QWidget* parent) { return new CrmConfig(parent); });
  PageFactory::registerPage(PageId::Smses, [](const ParsedRoute&, QWidget* parent) { return new Smses(parent); });
}

}  // namespace mezalo
