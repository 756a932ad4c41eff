/*
 * Shows the customer-club settings as a form card and keeps its controls in step with CrmSettings,
 * which holds the values. The constructor calls refresh() at once and again after open(), and also
 * on CrmSettings::changed; until a record is held, refresh() shows only the loading view. The
 * first refresh with a record builds the rows from CrmSettings::cards() and files each control in
 * a map under its row key. User input goes from a control to the settings by that key, and
 * refresh() carries values back the other way. The page registration for the club screens is here
 * too.
 */
#include "view/screens/club/crm_config_page.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "controllers/club/crm_settings.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/registry.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/controls/text_label.h"
#include "view/base/frame/page_factory.h"
#include "view/base/layout/loading.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/club/plan_screen.h"
#include "view/screens/club/smses_page.h"

namespace mezalo {

namespace {

QString objectKey(const std::string& key) { return QString::fromStdString(key); }

// The minimum width of 60 keeps some room for the text when the control beside it takes most of
// the row. The count of messages left uses this label as well, starting empty until refresh()
// fills it.
QLabel* rowLabel(const QString& text, QWidget* parent) {
  auto* label = styledText(new FittedLabel(text, parent), 14, false);
  label->setMinimumWidth(60);
  // At the row's start (the right), its control at the end.
  label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
  return label;
}

}  // namespace

CrmConfig::CrmConfig(RestaurantClub& club, QWidget* parent)
    : FormCard(QStringLiteral("crmConfig"), PageId::CrmConfig, parent),
      club_(club),
      settings_(std::make_unique<CrmSettings>(club)) {
  setTitle(CrmSettings::title());
  loading_ = new Loading;
  loading_->setObjectName(QStringLiteral("crmConfigLoading"));
  setLoadingView(loading_);

  follow(*settings_);
  // Connected before open() runs, so a record that arrives later, or a change made elsewhere in
  // the settings, reaches the controls through refresh().
  connect(settings_.get(), &CrmSettings::changed, this, &CrmConfig::refresh);
  // This first call decides what the first frame shows: the loading view if no record is held yet,
  // the built card if one is.
  refresh();
  // After the first frame: the creation post, or the fields filled.
  QTimer::singleShot(0, this, [this] {
    settings_->open();
    refresh();
  });
}

// Defined here, not in the header, because CrmSettings is only forward declared there and
// unique_ptr needs the complete type to delete it.
CrmConfig::~CrmConfig() = default;

// The four lookups return null for a key whose row has another kind of control, and for any key
// before buildContent() has run, so callers have to check the result.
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

void CrmConfig::onSend() { settings_->send(); }

// Builds the rows once, under the built_ flag. A second run would add the sections again and leave
// the maps pointing at the newer controls only, so refresh() must stay its only caller.
void CrmConfig::buildContent() {
  built_ = true;
  plans_ = new PlanScreen(club_);
  plans_->setObjectName(QStringLiteral("crmPlans"));
  addSectionRow(plans_);

  auto* countRowBox = new QWidget;
  countRowBox->setObjectName(QStringLiteral("crmSmsCountRow"));
  auto* countRow = new QHBoxLayout(countRowBox);
  countRow->setContentsMargins(0, 0, 0, 0);
  // The stretch of 1 gives the spare width to the caption, which leaves the number at the row's
  // far end.
  countRow->addWidget(rowLabel(QStringLiteral("تعداد پیامک باقی مانده"), countRowBox), 1);
  smsCount_ = rowLabel({}, countRowBox);
  smsCount_->setObjectName(QStringLiteral("crmSmsCount"));
  countRow->addWidget(smsCount_);
  addSectionRow(countRowBox);

  const ThemeData t = activeTheme();
  for (const CrmCard& card : CrmSettings::cards()) {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("crmCard_") + objectKey(card.campaign));
    auto* rows = new QVBoxLayout(section);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(6);
    for (const CrmRow& r : card.rows) {
      auto* row = new QHBoxLayout;
      row->setSpacing(10);
      row->addWidget(rowLabel(r.label, section), 1);
      // The handlers below capture this key by value, so they don't depend on the row object once
      // the loop has moved on.
      const std::string key = r.key;
      QWidget* control = nullptr;
      switch (r.control) {
        case CrmControl::Switch: {
          auto* s = new DurvanSwitch(settings_->isOn(key), section);
          // The handler only passes the request on. What the switch shows is set by refresh() from
          // isOn(), so the record stays the one source of the state.
          connect(s, &DurvanSwitch::changeRequested, this, [this, key] { settings_->toggle(key); });
          switches_[key] = s;
          control = s;
          break;
        }
        case CrmControl::SendTime: {
          auto* b = new QPushButton(section);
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
          auto* box = new QComboBox(section);
          box->addItems(CrmSettings::typeItems());
          box->setPlaceholderText(CrmSettings::typeHint());
          box->setMinimumWidth(110);
          // QComboBox emits activated only for a choice by the user, so setCurrentIndex() in
          // refresh() doesn't come back here as an edit.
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
          auto* field = new CustomTextField(o, section);
          field->setFixedWidth(kFieldWidth);
          // QLineEdit emits textEdited for typing but not for setText(), so a value written by
          // refresh() isn't stored again as if the user had entered it.
          connect(field->lineEdit(), &QLineEdit::textEdited, this,
                  [this, key](const QString& text) { settings_->setFieldText(key, text); });
          // Enter moves from one number to the next, and sends in the last.
          addToEnterPath(field);
          fields_[key] = field;
          control = field;
          break;
        }
      }
      // The control is used here without a null check, so a new CrmControl case has to assign it.
      control->setObjectName(QStringLiteral("crm_") + objectKey(key));
      row->addWidget(control, 0, Qt::AlignVCenter);
      rows->addLayout(row);
    }
    addSectionRow(section);
  }

  addButtons(QStringLiteral("ارسال"), false, {}, AppIcon::Check);
}

// Brings the whole card in line with the record. It may run at any time and as often as needed:
// without a record it stops at the loading view, and later runs only update the existing controls.
void CrmConfig::refresh() {
  if (!settings_->hasRecord()) {
    showLoadingView(true);
    return;
  }
  // Taken before buildContent() sets built_, otherwise the first fill could not be told from the
  // later ones at the end.
  const bool first = !built_;
  if (!built_) buildContent();
  showLoadingView(false);
  smsCount_->setText(settings_->smsCountText());
  for (const auto& [key, s] : switches_) s->setStatus(settings_->isOn(key));
  for (const auto& [key, b] : times_) b->setText(settings_->sendTimeText(key));
  // No stored type gives -1, which in a QComboBox means no selection, so the placeholder text
  // shows.
  for (const auto& [key, box] : types_) box->setCurrentIndex(settings_->typeIndex(key).value_or(-1));
  for (const auto& [key, field] : fields_) {
    const QString text = settings_->fieldText(key);
    // The text is written only when it differs. While the user types, the record usually holds the
    // same text already, and writing it again could move the cursor.
    if (field->text() != text) field->setText(text);
  }
  // The settings as they arrived (after the page was shown) are what leaving
  // it keeps nothing of.
  if (first) markSaved();
}

// The factories capture services by value, because they run later, when a route is opened, and the
// caller's reference may be gone by then.
void registerClubPages(const Services& services) {
  PageFactory::registerPage(PageId::CrmConfig, [services](const ParsedRoute&, QWidget* parent) {
    return new CrmConfig(services.restaurant().club(), parent);
  });
  PageFactory::registerPage(PageId::Smses,
                            [services](const ParsedRoute&, QWidget* parent) { return new Smses(services, parent); });
}

}  // namespace mezalo
