/*
 * Shows the restaurant's tables as a managed list and edits one table in a form dialog. Both sides
 * share one RestaurantVenue: the list reads its rows from it, sends status changes and deletions
 * through it, and asks for a rebuild on its changed signal, while the form hands it to a
 * TableEditor that holds the typed texts and does the sending. Adding opens the form with no table
 * and editing opens it with the row's table. The QR downloads, for one table or for all, go
 * straight to the printing classes and don't pass through the venue's requests.
 */
#include "view/screens/tables/tables_pages.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QToolButton>

#include "api/api_response.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "controllers/staff/employee_editor.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "printing/a4_qr_code.h"
#include "printing/qr_image.h"
#include "printing/table_qr_image.h"
#include "registration.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/controls/round_add_button.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

constexpr int kTableDialogWidth = 500;
constexpr int kTableDialogHeight = 470;
// The header's buttons turn round below this width.
constexpr int kRoundBelow = 500;

// DownloadQR: the download icon in a frame with curved corners, lit while
// the pointer is over it.
QToolButton* downloadQr(QWidget* parent) {
  // The icon is drawn in the colour of the theme active at this moment, so the button has to be
  // made anew to pick up another theme.
  const ThemeData t = activeTheme();
  auto* button = new QToolButton(parent);
  button->setObjectName(QStringLiteral("tableQr"));
  button->setToolTip(QStringLiteral("دانلود کیوآرکد"));
  button->setIcon(AppIcons::icon(AppIcon::Download, 24, QColor(t.schemeSecondary)));
  button->setIconSize(QSize(24, 24));
  button->setFixedSize(44, 44);
  button->setAutoRaise(true);
  button->setCursor(Qt::PointingHandCursor);
  setRole(button, "bareTool");
  return button;
}

}  // namespace

// The factory keeps its own copy of services, because it runs when a page is opened, after this
// function's reference may be gone.
void registerTablePages(const Services& services) {
  PageFactory::registerPage(
      PageId::TablesList, [services](const ParsedRoute&, QWidget* parent) { return new TabelsList(services, parent); });
}

// ---- The list ---------------------------------------------------------------

TabelsList::TabelsList(const Services& services, QWidget* parent)
    : ManagementListPage(services,
                         {.name = QStringLiteral("tabelsList"),
                          .page = PageId::TablesList,
                          .roundAdd = RoundAdd::BelowWidth,
                          .roundBelowWidth = kRoundBelow,
                          .titleOnMobileLike = false},
                         parent),
      venue_(services.restaurant().venue()) {
  // The first fill is asked for in this constructor because, while the base class is being
  // constructed, virtual calls would not reach this class's build() and venue_ would not be bound
  // yet.
  connect(&venue_, &RestaurantVenue::changed, this, &TabelsList::requestRebuild);
  rebuild();
}

void TabelsList::build() {
  setHeader(QStringLiteral("مدیریت میز ها"), QStringLiteral("افزودن میز "));
  showRows<RestTableModel>(tableRowsOf(venue_.restTables()), tableColumns());
}

// The empty optional is what makes the form one for a new table; the edit action in tableColumns()
// passes the row's table instead.
void TabelsList::add() { TableAdd::openDialog(this, venue_, std::nullopt); }

void TabelsList::extendHeader(QHBoxLayout* row) {
  const QString label = QStringLiteral("کل کیوآرکد ها ");
  QAbstractButton* button = nullptr;
  // Both kinds of button are held as a QAbstractButton, so the name, the click and the placing
  // below are written once for the two header shapes.
  if (showsRoundAdd()) {
    button = new RoundAddButton(label, row->parentWidget(), AppIcon::Download);
  } else {
    auto* text = new QPushButton(label, row->parentWidget());
    text->setIcon(AppIcons::icon(AppIcon::Download, kAddIconPx, QColor(activeTheme().schemeOnPrimary)));
    text->setIconSize(QSize(kAddIconPx, kAddIconPx));
    text->setCursor(Qt::PointingHandCursor);
    button = text;
  }
  button->setObjectName(QStringLiteral("tabelsListAllCodes"));
  // The add button must already be in the row: indexOf gives -1 for a widget it doesn't hold, and
  // insertWidget would then append at the end.
  connect(button, &QAbstractButton::clicked, this, [this] { allCodes(); });
  // The all-codes control comes before the add control.
  row->insertWidget(row->indexOf(addButton()), button);
  allCodes_ = button;
}

QString TabelsList::qrCode(const RestTableModel& table) { return TableQrImage(smoothQrPng).save(table); }

// Takes the venue's tables at the time of the click, the same source build() fills the rows from.
QString TabelsList::allCodes() { return A4QrCode().generateA4QrCode(venue_.restTables()); }

void TabelsList::status(const RestTableModel& table, SwitchDone done) {
  // A refusal is shown by the controller; an accepted change's message here.
  venue_.statusTable(tableStatusBody(table), [done = std::move(done)](const ApiResponse& reply) {
    // Only the message depends on isOk(); done is called for a refusal too, so the waiting switch
    // gets its answer either way.
    if (reply.isOk()) ErrorSnackBar::showErrorSnackBar(reply.bodyString);
    done(isAccepted(reply));
  });
}

void TabelsList::remove(const RestTableModel& table) {
  // The request body and the record are built from the row before the user confirms, and the send
  // step captures the venue rather than this page, so it doesn't use the list when it runs. A
  // table without an id is recorded under id 0.
  confirmDeletion(
      FormId::DeleteTable,
      [&venue = venue_, body = tableDeletionBody(table)](FormEditor::ReplyHandler done) {
        venue.deleteTable(body, std::move(done));
      },
      SentRecord::deleted(venue_.database(),
                          {"rest_tables", {{"id", table.id.value_or(0)}}, QStringLiteral("فهرست میزها")}),
      [](const ApiResponse& reply) { ErrorSnackBar::showErrorSnackBar(replyBodyText(reply)); });
}

std::vector<DurvanTableColumn<RestTableModel>> TabelsList::tableColumns() {
  using T = RestTableModel;
  using V = ColumnValue<T>;
  // The cells' handlers run long after this method returns, so they hold a QPointer, which turns
  // null once the page is destroyed, and their own copy of the row's table, which stays valid when
  // the rows are replaced.
  QPointer<TabelsList> self(this);
  std::vector<DurvanTableColumn<T>> c;
  // The table's number is the row's key and what it is about. Where the list
  // is narrow it gives up the description, the capacity, then the QR code's
  // download: they stand under the row's columns (the status and the edit
  // and delete stay).
  c.push_back({QStringLiteral("دانلود کیوآرکد"),
               {},
               [self](const T& t) -> QWidget* {
                 auto* button = downloadQr(nullptr);
                 QObject::connect(button, &QToolButton::clicked, button, [self, t] {
                   if (self) self->qrCode(t);
                 });
                 return button;
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(3, "its button works as well under the row")});
  c.push_back({QStringLiteral("شماره میز"), V::text([](const T& t) { return tableNumberText(t); }),
               [](const T& t) { return textCell(tableNumberText(t), 2); }, ColumnWeight::key,
               ColumnFit::whoOrWhatColumn()});
  c.push_back({QStringLiteral("توضیحات میز"), V::text([](const T& t) { return tableDescriptionText(t); }),
               [](const T& t) { return textCell(tableDescriptionText(t), 2); }, ColumnWeight::normal,
               ColumnFit::giveUp(1, "a note on where the table stands, which its number already tells")});
  c.push_back({QStringLiteral("ظرفیت"), V::number([](const T& t) { return double(tableCapacity(t)); }),
               [](const T& t) { return textCell(QString::number(tableCapacity(t)), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(2, "the seats, read when a party is placed rather than along the list")});
  // An unset is_active counts as 0 for the column's value, so such a table ranks equal to one
  // stored with 0.
  c.push_back({QStringLiteral("وضعیت"), V::number([](const T& t) { return double(t.is_active.value_or(0)); }),
               [self](const T& t) {
                 // When the page is gone no request is sent, but done(false) still answers the
                 // switch, which would otherwise wait for a reply that never comes.
                 return awaitedSwitchCell(tableActive(t), [self, t](bool, SwitchDone done) {
                   if (self)
                     self->status(t, std::move(done));
                   else
                     done(false);
                 });
               }});
  c.push_back({actionsTitle(), {}, [self](const T& t) {
                 return actionsCell(
                     [self, t] {
                       if (!self) return;
                       // The venue is told which table is being edited before the form opens on
                       // it; the add path makes no such call.
                       self->venue_.setTable(t);
                       TableAdd::openDialog(self, self->venue_, t);
                     },
                     [self, t] {
                       if (self) self->remove(t);
                     });
               }});
  return c;
}

// ---- The dialog -------------------------------------------------------------

TableAdd::TableAdd(RestaurantVenue& venue, std::optional<RestTableModel> table, QWidget* parent)
    : FormCard(QStringLiteral("tableAdd"), parent), editor_(venue, std::move(table)) {
  // The editor, already built from the optional table, supplies the title, and the same text
  // labels the send button below.
  setTitle(editor_.title());
  number_ = addNumberRow(QStringLiteral("شماره میز "), QStringLiteral("شماره میز خود را وارد کنید"),
                         QStringLiteral("tableNumber"));
  description_ = addTextRow(QStringLiteral("توضیح میز "), QStringLiteral("توضیح میز خود را وارد کنید"),
                            QStringLiteral("tableDescription"));
  capacity_ = addNumberRow(QStringLiteral("ظرفیت میز "), QStringLiteral("ظرفیت میز خود را وارد کنید"),
                           QStringLiteral("tableCapacity"));
  // Lets through ASCII digits only: "12" passes, while "-4", "2.5" and "۱۲" are refused. The star
  // also accepts an empty field, and neither length nor size is limited here.
  const QRegularExpression digits(QStringLiteral("[0-9]*"));
  for (CustomTextField* f : {number_, capacity_})
    f->lineEdit()->setValidator(new QRegularExpressionValidator(digits, f));
  // Ties one field to one member of the editor's texts through a pointer to member. The field is
  // filled before the connection is made, so the initial text isn't written back; from then on
  // each change, typed or set by code, lands in the editor, which is why onSend() needs to collect
  // nothing.
  const auto follow = [this](CustomTextField* field, QString TableEditor::Texts::*text) {
    field->setText(editor_.texts().*text);
    connect(field->lineEdit(), &QLineEdit::textChanged, this,
            [this, text](const QString& typed) { editor_.texts().*text = typed; });
  };
  follow(number_, &TableEditor::Texts::number);
  follow(description_, &TableEditor::Texts::description);
  follow(capacity_, &TableEditor::Texts::capacity);
  // The class name is required: the local lambda follow hides the base class's method of that
  // name.
  FormCard::follow(editor_);
  addButtons(editor_.title(), false);
}

void TableAdd::onSend() { editor_.send(); }

// Sends nothing and only asks to be closed; the typed texts stay in this form's editor.
void TableAdd::onCancel() { Q_EMIT closeRequested(); }

QDialog* TableAdd::openDialog(QWidget* parent, RestaurantVenue& venue, std::optional<RestTableModel> table) {
  // The form is created without a parent and handed to openFormDialog, which gets the parent
  // separately along with the size.
  auto* view = new TableAdd(venue, std::move(table));
  return openFormDialog(parent, view, QSize(kTableDialogWidth, kTableDialogHeight), QStringLiteral("tableAddDialog"));
}

}  // namespace mezalo
