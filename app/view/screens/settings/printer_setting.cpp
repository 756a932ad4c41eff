/*
 * Builds the printer settings page and the dialog that assigns a printer to a printing type. The
 * constructor makes the fixed cards once; the automatic printing switches and the printer groups
 * are thrown away and filled again by rebuild whenever the venue or the products change, or a
 * switch is flipped. User actions write to the venue or the print settings first, and the widgets
 * are then refreshed from what is stored there. Widgets of an earlier build can linger until they
 * are deleted, so they carry a "gone" mark and the lookups pass over them.
 */
#include "view/screens/settings/printer_setting.h"

#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/settings/printer_settings.h"
#include "platform/logging.h"
#include "platform/registry.h"
#include "printing/print_helper.h"
#include "printing/printer_dispatch.h"
#include "printing/printer_service.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/clear_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Returns the box and hands its layout back through column, replacing what column pointed to. The
// box has no parent yet; it gets one when the caller adds it to a layout.
QWidget* card(QVBoxLayout*& column, const QString& name) {
  auto* box = new QWidget;
  box->setObjectName(name);
  setRole(box, "card");
  column = new QVBoxLayout(box);
  column->setContentsMargins(16, 12, 16, 12);
  column->setSpacing(10);
  return box;
}

QLabel* text(const QString& s, bool bold = false) {
  auto* l = new QLabel(s);
  setTextRole(l, "primary");
  l->setWordWrap(true);
  if (bold) {
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
  }
  return l;
}

QWidget* divider() {
  auto* line = new QWidget;
  line->setFixedHeight(1);
  setRole(line, "divider");
  return line;
}

// Whether a widget is not one of a rebuild's leftovers (waiting for deletion).
bool alive(const QWidget* w, const QWidget* card) {
  // Climbs from the widget to the card, because only the card's direct children are marked. A
  // switch inside an old row has no mark itself, but its row does, so the switch counts as gone
  // too.
  for (; w && w != card; w = w->parentWidget())
    if (w->property("gone").toBool()) return false;
  // Null here means the climb passed the topmost parent without meeting the card: the widget does
  // not belong to it.
  return w != nullptr;
}

}  // namespace

// Sets up the parts that stay for the life of the page. The two changing cards are created empty
// and filled by the rebuild at the end, after the signals are connected.
PrinterSetting::PrinterSetting(const Services& services, QWidget* parent)
    : QWidget(parent), services_(services), restaurant_(services.restaurant()) {
  setObjectName(QStringLiteral("printerSetting"));
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* page = new QVBoxLayout(body);
  page->setContentsMargins(20, 16, 20, 16);
  page->setSpacing(14);

  title_ = text(QStringLiteral("تنظیمات پرینتر"), true);
  title_->setObjectName(QStringLiteral("printerSettingTitle"));
  page->addWidget(title_);

  // A kind of business that prints nothing: said before anything is assigned,
  // for as long as the page is shown.
  kindNotice_ = new QLabel(print_text::kindPrintsNothingOnPrinters());
  kindNotice_->setObjectName(QStringLiteral("printerKindNotice"));
  setRole(kindNotice_, "windowNotice");
  kindNotice_->setWordWrap(true);
  page->addWidget(kindNotice_);

  QVBoxLayout* column = nullptr;
  page->addWidget(card(column, QStringLiteral("printerKindCard")));
  column->addWidget(text(QStringLiteral("نوع چاپ را انتخاب کنید"), true));
  kind_ = new QComboBox;
  kind_->setObjectName(QStringLiteral("printerKind"));
  kind_->setPlaceholderText(QStringLiteral("انتخاب نشده "));
  kind_->setMinimumHeight(40);
  kind_->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  kind_->setMinimumContentsLength(10);
  // The kind's number travels as item data, so storing a choice and finding the stored one do not
  // depend on the order of the entries.
  for (const auto& [kind, label] : PrinterSettings::printKinds()) kind_->addItem(label, kind);
  column->addWidget(kind_);

  page->addWidget(card(column, QStringLiteral("printerMasterCard")));
  auto* masterRow = new QHBoxLayout;
  masterRow->addWidget(text(QStringLiteral("چاپ اتومات")), 1);
  master_ = new DurvanSwitch(PrintHelper::autoPrintStatus());
  master_->setObjectName(QStringLiteral("printerMaster"));
  masterRow->addWidget(master_);
  column->addLayout(masterRow);

  // The layout returned in column is not used for these two cards: rebuildCards fetches it from
  // the card each time it fills them.
  switches_ = card(column, QStringLiteral("printerAutoCard"));
  page->addWidget(switches_);
  groups_ = card(column, QStringLiteral("printerGroupsCard"));
  page->addWidget(groups_);
  page->addStretch(1);

  auto* scroll = new QScrollArea;
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll->setWidget(body);
  auto* frame = new DurvanScaffold(scroll, new SideBarPanel(SideBar::selectionForPage(PageId::PrinterSetting)), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame);

  // Only a choice by the user raises activated, so refreshKind can set the index without storing
  // the kind again.
  connect(kind_, &QComboBox::activated, this, [this](int index) {
    if (auto stored = restaurant_.venue().addPrinterType(kind_->itemData(index).toInt()); !stored)
      qCWarning(lcVenue).noquote() << "printer settings: the print kind cannot be stored";
  });
  // The request goes to PrintHelper, and the switch is given its status by the statusChanged
  // connection below. A change made elsewhere in the program therefore shows here as well.
  connect(master_, &DurvanSwitch::changeRequested, this, [](bool on) {
    if (auto set = PrintHelper::setAutoPrintStatus(on); !set)
      qCWarning(lcVenue).noquote() << "printer settings: automatic printing cannot start";
  });
  connect(&PrintHelper::autoPrintState(), &AutoPrintState::statusChanged, master_, &DurvanSwitch::setStatus);
  connect(&restaurant_.venue(), &RestaurantVenue::changed, this, &PrinterSetting::rebuild);
  connect(&services_.products(), &ProductController::changed, this, &PrinterSetting::rebuild);
  rebuild();
}

// Finds the live switch by its object name. Just after a rebuild an old switch of the same name
// may still exist, so the first match is not enough; null means there is none for this type.
DurvanSwitch* PrinterSetting::autoSwitch(int type) const {
  for (DurvanSwitch* w : switches_->findChildren<DurvanSwitch*>(QStringLiteral("printerAuto%1").arg(type)))
    if (alive(w, switches_)) return w;
  return nullptr;
}

// Rows of one type share an object name, one row per assignment, so the result may be empty or
// hold several.
QList<QWidget*> PrinterSetting::assignmentRows(int type) const {
  QList<QWidget*> rows;
  for (QWidget* w : groups_->findChildren<QWidget*>(QStringLiteral("printerRow%1").arg(type)))
    if (alive(w, groups_)) rows << w;
  return rows;
}

QPushButton* PrinterSetting::addButton(int type) const {
  for (QPushButton* w : groups_->findChildren<QPushButton*>(QStringLiteral("printerAdd%1").arg(type)))
    if (alive(w, groups_)) return w;
  return nullptr;
}

// findData gives -1 if the stored kind is not among the entries, and index -1 makes the box show
// its placeholder.
void PrinterSetting::refreshKind() {
  const int index = kind_->findData(restaurant_.venue().printerType());
  kind_->setCurrentIndex(index);
}

void PrinterSetting::rebuild() {
  // A control of the cards that holds the focus would hand it on as it goes,
  // and the scroll area would scroll to the next control: the page would
  // jump. The focus leaves it first and comes back to its successor (the
  // same type's "+" or switch row) once the cards are built again.
  QString focused;
  if (QWidget* f = window()->focusWidget(); f && (switches_->isAncestorOf(f) || groups_->isAncestorOf(f))) {
    // The name is copied because the widget itself may not survive the rebuild; the successor is
    // found by this name.
    focused = f->objectName();
    f->clearFocus();
  }
  rebuildCards();
  if (focused.isEmpty()) return;
  // Only a control that names one place (a row's delete button names none).
  QList<QWidget*> successors;
  for (QWidget* card : {switches_, groups_})
    for (QWidget* w : card->findChildren<QWidget*>(focused))
      if (alive(w, card)) successors << w;
  // Focus returns only if exactly one live widget has the name. An add button carries its type's
  // number and has one successor, while the delete buttons of three rows share one name and none
  // of them is chosen.
  if (successors.size() == 1) successors.front()->setFocus(Qt::OtherFocusReason);
}

// Fills both cards from the current state instead of patching single rows. The order matters: old
// children are marked before new ones are added, otherwise the new rows would be marked as well.
void PrinterSetting::rebuildCards() {
  refreshKind();
  kindNotice_->setVisible(!vendor_type::printsThermalReceipts(restaurant_.venue().vendorType()));
  const QColor primary(activeTheme().primary);
  // The per-kind switches.
  clearLayout(switches_->layout());
  // Marking the direct children is enough, since alive looks at each parent up to the card.
  for (QWidget* old : switches_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    old->setProperty("gone", true);
  // The card's layout is kept and used again. The cast holds because card() gave the box a
  // QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(switches_->layout());
  column->addWidget(text(QStringLiteral("چاپ خودکار:"), true));
  const auto& autos = PrintHelper::autoPrinters();
  for (std::size_t i = 0; i < autos.size(); ++i) {
    auto* row = new QPushButton;
    row->setObjectName(QStringLiteral("printerAutoRow%1").arg(autos[i].type.position()));
    setRole(row, "transparent");
    row->setCursor(Qt::PointingHandCursor);
    row->setMinimumHeight(40);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* label = text(PrinterSettings::typeTitle(autos[i].type));
    // Lets a click on the text fall through to the row button, so the caption works as part of the
    // row.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label, 1);
    auto* toggle = new DurvanSwitch(autos[i].status);
    toggle->setObjectName(QStringLiteral("printerAuto%1").arg(autos[i].type.position()));
    line->addWidget(toggle);
    // The switch is identified by its index in the list of automatic printers, so rows must be
    // created in that list's order. The cards are rebuilt even if storing fails, to show the
    // status now held.
    const auto flip = [this, i] {
      if (auto stored = PrinterSettings::flipAutoPrinter(i, services_.database()); !stored)
        qCWarning(lcVenue).noquote() << "printer settings: the switches cannot be stored";
      rebuild();
    };
    // Queued, because flip rebuilds the card and discards the very row or switch that sent the
    // signal. The sender finishes its own click handling first.
    connect(row, &QPushButton::clicked, this, flip, Qt::QueuedConnection);
    connect(toggle, &DurvanSwitch::changeRequested, this, flip, Qt::QueuedConnection);
    column->addWidget(row);
  }

  // One group per printing type.
  clearLayout(groups_->layout());
  for (QWidget* old : groups_->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
    old->setProperty("gone", true);
  auto* groups = static_cast<QVBoxLayout*>(groups_->layout());
  const auto& categories = services_.products().categories();
  bool first = true;
  for (const AutoPrinter& entry : autos) {
    const PrintingType type = entry.type;
    // A divider goes before each group except the first, so four groups would get three dividers.
    if (!first) groups->addWidget(divider());
    first = false;
    groups->addWidget(text(PrinterSettings::typeTitle(type) + QLatin1Char(':'), true));
    for (const PrinterSettings::Row& assignment : PrinterSettings::rowsOf(restaurant_.venue(), type, categories)) {
      auto* row = new QWidget;
      row->setObjectName(QStringLiteral("printerRow%1").arg(type.position()));
      setRole(row, "transparent");
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(0, 0, 0, 0);
      // A printer's name is often Latin: its line still starts where the
      // page reads from, not where its own letters would put it.
      const auto readingStart = [](QLabel* label) {
        // Without AlignAbsolute, Qt would mirror left and right itself in a right-to-left layout.
        // With it, AlignRight means the right edge there, for a Latin name too.
        label->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter |
                            (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft));
      };
      auto* name = text(assignment.name);
      name->setObjectName(QStringLiteral("printerRowName"));
      readingStart(name);
      line->addWidget(name, 1);
      // Only the category type ties a printer to a category, so the other types show the name
      // alone.
      if (type.isCategory()) {
        auto* category = text(assignment.categoryName);
        category->setObjectName(QStringLiteral("printerRowCategory"));
        readingStart(category);
        line->addWidget(category, 1);
      }
      auto* remove = new QPushButton;
      remove->setObjectName(QStringLiteral("printerRowDelete"));
      remove->setIcon(AppIcons::icon(AppIcon::Delete, 20, QColor(Qt::red)));
      remove->setToolTip(QStringLiteral("حذف پرینتر"));
      remove->setIconSize(QSize(20, 20));
      remove->setFixedSize(36, 36);
      remove->setCursor(Qt::PointingHandCursor);
      setRole(remove, "transparent");
      // The handler keeps its own copies, since the loop's assignment no longer exists when the
      // button is clicked. Name, type position and category together tell the venue which
      // assignment to remove.
      const std::string stored = assignment.name.toStdString();
      const auto categoryId = assignment.categoryId;
      const int role = type.position();
      // Queued for the same reason as the switches: a change in the venue rebuilds the cards and
      // takes this button with them.
      connect(
          remove, &QPushButton::clicked, this,
          [this, stored, role, categoryId] {
            if (auto removed = restaurant_.venue().deletePrinter(stored, role, categoryId); !removed)
              qCWarning(lcVenue).noquote() << "printer settings: the assignment cannot be removed";
          },
          Qt::QueuedConnection);
      line->addWidget(remove);
      groups->addWidget(row);
    }
    auto* add = new QPushButton;
    add->setObjectName(QStringLiteral("printerAdd%1").arg(type.position()));
    add->setIcon(AppIcons::icon(AppIcon::Add, 24, primary));
    add->setToolTip(QStringLiteral("افزودن پرینتر"));
    add->setIconSize(QSize(24, 24));
    add->setFixedSize(40, 40);
    add->setToolTip(QStringLiteral("افزودن پرینتر"));
    add->setCursor(Qt::PointingHandCursor);
    setRole(add, "transparent");
    const int position = type.position();
    connect(add, &QPushButton::clicked, this, [this, position] { openAddPrinter(position); });
    // AlignLeading follows the layout direction, so the button stands on the side where reading
    // starts.
    groups->addWidget(add, 0, Qt::AlignLeading);
  }
}

// Returns null and opens nothing if the number is not a printing type. The dialog is taller for
// the category type, 300 instead of 230, because it holds a second choice. The installed printers
// are asked for at each opening, so the list is as fresh as the dialog.
QDialog* PrinterSetting::openAddPrinter(int type) {
  const auto kind = PrintingType::fromInt(type);
  if (!kind) return nullptr;
  return openFormDialog(this,
                        new AddPrinter(restaurant_, services_.products(), *kind, printerService().installedPrinters()),
                        QSize(500, kind->isCategory() ? 300 : 230), QStringLiteral("addPrinterDialog"));
}

// Keeps its own list of printers, since save looks the chosen name up in it again. The category
// box is created only for the category type.
AddPrinter::AddPrinter(RestaurantController& restaurant, const ProductController& products, PrintingType type,
                       QList<InstalledPrinter> printers, QWidget* parent)
    : FormCard(QStringLiteral("addPrinterCard"), parent),
      restaurant_(restaurant),
      type_(type),
      printers_(std::move(printers)) {
  setTitle(QStringLiteral("یک پرینتر انتخاب کنید"));
  printer_ = addChoiceRow(QString(), QStringLiteral(" پرینتر را وارد کنید"), QStringLiteral("addPrinterPrinter"));
  for (const InstalledPrinter& p : printers_) printer_->addItem(QString::fromStdString(p.name));
  // An added first item would become the current one; -1 leaves the choice open until the user
  // makes it.
  printer_->setCurrentIndex(-1);
  if (type_.isCategory()) {
    category_ =
        addChoiceRow(QString(), QStringLiteral("دسته بندی را انتخاب کنید"), QStringLiteral("addPrinterCategory"));
    // A category without a name is listed with empty text, and one without an id carries 0. The id
    // is stored as qlonglong, and save reads it back with toLongLong.
    for (const CategoryModel& c : products.categories())
      category_->addItem(QString::fromStdString(c.name.value_or(std::string())),
                         QVariant::fromValue<qlonglong>(c.id.value_or(0)));
    category_->setCurrentIndex(-1);
  }
  addButtons(QStringLiteral("ذخیره"), false);
  sendButton()->setObjectName(QStringLiteral("addPrinterSave"));
}

QPushButton* AddPrinter::saveButton() const { return sendButton(); }

// Turns the two boxes into optional values, passes them on and asks for the dialog to close,
// whether or not something was picked.
void AddPrinter::save() {
  std::optional<InstalledPrinter> printer;
  const int picked = printer_->currentIndex();
  // The first installed printer with the chosen name.
  if (picked >= 0) {
    const QString name = printer_->itemText(picked);
    // The search goes by name, so if two installed printers have the same name, the first is taken
    // whichever entry was picked.
    for (const InstalledPrinter& p : printers_) {
      if (QString::fromStdString(p.name) == name) {
        printer = p;
        break;
      }
    }
  }
  std::optional<std::int64_t> category;
  // The pointer is tested first because the other types have no category box. Without a box or a
  // selection the category stays empty, which differs from a category with id 0.
  if (category_ && category_->currentIndex() >= 0) category = category_->currentData().toLongLong();
  PrinterSettings::addChoice(restaurant_.venue(), type_, printer, category);
  Q_EMIT closeRequested();
}

}  // namespace mezalo
