/*
 * The support screens: a list of tickets split by state, a form for a new ticket, and the
 * conversation of one ticket with a reply form below it. List and conversation read
 * RestaurantSupport and are rebuilt when it signals a change; the two forms check their input and
 * pass it to a sender object. Message texts are shown as rich text that grows to its full height,
 * and chosen files are kept as paths in a row of chips until they are sent. Moving between the
 * screens goes through routes, either pushed on the stack or replacing it.
 */
#include "view/screens/support/support_pages.h"

#include <QAbstractTextDocumentLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <array>

#include "controllers/compose/side_bar_items.h"
#include "controllers/restaurant/restaurant_controller.h"
#include "platform/app_settings.h"
#include "platform/file_dialog.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "platform/url_opener.h"
#include "registration.h"
#include "routes/page_ids.h"
#include "routes/route_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/page_factory.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/flow_layout.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace ST = SupportTickets;

namespace {

constexpr int kTabHeight = 50;

// A missing value becomes an empty text, so callers need no check of their own.
QString textOf(const std::optional<std::string>& value) { return value ? QString::fromStdString(*value) : QString(); }

// The tabs "تیکت های باز" and "بسته شده"; a tap replaces the stack with the tab's list.
QWidget* ticketTabs(int current) {
  auto* tabs = new QWidget;
  tabs->setObjectName(QStringLiteral("ticketsTabs"));
  auto* row = new QHBoxLayout(tabs);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(8);
  // The tab's index is also the ticket type in the route: tab 1 is named ticketsTab1 and opens
  // getTicketsRoute(1). If `current` matches no index, no tab is checked.
  for (int id = 0; id < int(ST::kTabs.size()); ++id) {
    auto* tab = new QPushButton(ST::kTabs[std::size_t(id)], tabs);
    tab->setObjectName(QStringLiteral("ticketsTab%1").arg(id));
    tab->setFixedHeight(kTabHeight);
    tab->setCheckable(true);
    tab->setChecked(id == current);
    tab->setCursor(Qt::PointingHandCursor);
    // The current one filled in the theme colour behind white text, the
    // other clear with the theme's text colour (the style sheet's tab).
    setRole(tab, "tab");
    QObject::connect(tab, &QPushButton::clicked, tab,
                     [id] { uiHost().replaceAllRoutes(RouteHelper::getTicketsRoute(id)); });
    // Equal stretch gives the tabs equal widths.
    row->addWidget(tab, 1);
  }
  return tabs;
}

// A rounded box of the conversation, its fill and corners its role's.
QFrame* roundedFrame(const QString& name, const char* role, QWidget* parent = nullptr) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  setRole(frame, role);
  return frame;
}

// An error line starts hidden and takes no room in the form until showError gives it a text.
QLabel* fieldError(const QString& name, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setObjectName(name);
  label->setWordWrap(true);
  setTextRole(label, "error");
  label->hide();
  return label;
}

// An empty text hides the label, so the same call shows a complaint and takes it away again.
void showError(QLabel* label, const QString& text) {
  label->setText(text);
  label->setVisible(!text.isEmpty());
}

QPushButton* actionButton(const QString& text, AppIcon icon, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // In the button's own text colour: the theme colour would vanish on its fill.
  button->setIcon(AppIcons::icon(icon, 18, QColor(activeTheme().schemeOnPrimary)));
  button->setCursor(Qt::PointingHandCursor);
  button->setMinimumHeight(40);
  return button;
}

QTextEdit* messageEdit(const QString& name, int lines, QWidget* parent) {
  auto* edit = new QTextEdit(parent);
  edit->setObjectName(name);
  // Pasted formatting is dropped; callers read the field with toPlainText.
  edit->setAcceptRichText(false);
  edit->setPlaceholderText(QStringLiteral("پیام"));
  // Room for `lines` lines of the field's font plus 16 pixels: with a line spacing of 20, five
  // lines give 116. The height is fixed, so longer texts scroll inside the field.
  edit->setFixedHeight(edit->fontMetrics().lineSpacing() * lines + 16);
  return edit;
}

}  // namespace

// ---- The list -----------------------------------------------------------------------

TicketsScreen::TicketsScreen(const Services& services, int type, QWidget* parent)
    : ManagementListPage(services,
                         {QStringLiteral("tickets"), PageId::TicketsScreen, type, RoundAdd::OnMobileLike, kRowHeight,
                          kTitlePx, true, QStringLiteral("تیکتی وجود ندارد")},
                         parent),
      type_(type),
      support_(services.restaurant().support()) {
  // A change of the support data asks for a rebuild of the table, while the tabs, set once below,
  // stay as they are.
  connect(&support_, &RestaurantSupport::changed, this, &TicketsScreen::requestRebuild);
  setAboveTable(ticketTabs(type_));
  rebuild();
}

void TicketsScreen::build() {
  // Only tickets of this page's type are shown. A tap on a row pushes the ticket's route, so the
  // list stays beneath it on the stack.
  setHeader(QStringLiteral("تیکت های من"), QStringLiteral("تیکت جدید"));
  // The tickets of one restaurant are few: searched and sorted in memory.
  showRows<TicketModel>(
      tableRowsOf(ST::ticketsOfType(support_.tickets(), type_)), tableColumns(),
      [](const TicketModel& t) { uiHost().pushRoute(RouteHelper::getTicketRoute(t.ticket_id.value_or(0))); });
}

// Replaces the stack, unlike opening a ticket, so the list is not left beneath the form.
void TicketsScreen::add() { uiHost().replaceAllRoutes(QStringLiteral("/newTicket")); }

// The cells use only the ticket's values and the global uiHost(), not the page, so no guarded
// pointer is needed here.
std::vector<DurvanTableColumn<TicketModel>> TicketsScreen::tableColumns() {
  using V = ColumnValue<TicketModel>;
  std::vector<DurvanTableColumn<TicketModel>> c;
  // The id is given as a number so that it is ordered by value: 9 comes before 10, while as texts
  // "10" would come before "9".
  c.push_back({QStringLiteral("شناسه "),
               V::number([](const TicketModel& t) { return double(t.ticket_id.value_or(0)); }),
               [](const TicketModel& t) { return textCell(QString::number(t.ticket_id.value_or(0)), 1); }});
  // The subject says what the ticket is about; the list gives up none of its
  // four (they fit).
  c.push_back({QStringLiteral("عنوان"), V::text([](const TicketModel& t) { return ST::subjectOf(t); }),
               [](const TicketModel& t) { return textCell(ST::subjectOf(t), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  // The status has a cell but no column value.
  c.push_back({QStringLiteral("وضعیت "), {}, [](const TicketModel& t) { return textCell(ST::statusText(t), 1); }});
  c.push_back({actionsTitle(), {}, [](const TicketModel& t) -> QWidget* {
                 auto* eye = new QToolButton;
                 eye->setObjectName(QStringLiteral("ticketsEye"));
                 eye->setAutoRaise(true);
                 eye->setIcon(AppIcons::icon(AppIcon::Eye, 24, QColor(activeTheme().primary)));
                 eye->setToolTip(QStringLiteral("مشاهده"));
                 // Copied out of the ticket, whose reference need not last until the click. The
                 // eye opens the same route as a tap on the row.
                 const std::int64_t id = t.ticket_id.value_or(0);
                 QObject::connect(eye, &QToolButton::clicked, eye,
                                  [id] { uiHost().pushRoute(RouteHelper::getTicketRoute(id)); });
                 return eye;
               }});
  return c;
}

// ---- Rich text ---------------------------------------------------------------------

SafeRichText::SafeRichText(const QString& html, QWidget* parent) : QTextBrowser(parent) {
  setObjectName(QStringLiteral("safeRichText"));
  // With both settings off, the browser neither follows a link itself nor passes it to the
  // desktop. It still emits anchorClicked, and openServiceLink decides about the address.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  setFrameShape(QFrame::NoFrame);
  // No scroll bars are needed, because the widget is kept as tall as its text and the page around
  // it scrolls.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Leaves the viewport unpainted so the fill of the surrounding box shows through.
  viewport()->setAutoFillBackground(false);
  setRole(this, "richText");
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { (void)openServiceLink(url); });
  // Set after the link settings and the handler are in place. Inside this constructor's body
  // virtual calls already reach this class's loadResource, so requests raised while the text is
  // read are answered there.
  setHtml(html);
  // A first height, taken before the final width is known; resizeEvent corrects it.
  setFixedHeight(sizeHint().height());
}

// Answers a request for a resource, such as an image, with an empty value and counts it, without
// turning to QTextBrowser's own lookup.
QVariant SafeRichText::loadResource(int, const QUrl&) {
  ++refused_;
  return {};
}

// The height is that of the laid out document plus 4 pixels, but at least one line of the font, so
// an empty text does not collapse. A document 100.6 high gives 104. The result depends on the text
// width set last, so the width has to be set before asking.
QSize SafeRichText::sizeHint() const {
  const int h = int(document()->size().height()) + 4;
  return {200, std::max(h, fontMetrics().height())};
}

// Same height as the hint, so a layout that runs short of room does not cut off text.
QSize SafeRichText::minimumSizeHint() const { return {80, sizeHint().height()}; }

// The base class goes first so the viewport has its new width. The text is then wrapped to that
// width, and only after that is its height known.
void SafeRichText::resizeEvent(QResizeEvent* event) {
  QTextBrowser::resizeEvent(event);
  document()->setTextWidth(viewport()->width());
  const int h = sizeHint().height();
  // Setting the height causes another resize event. The comparison ends the chain once the height
  // fits.
  if (h != height()) setFixedHeight(h);
}

// ---- File chips -----------------------------------------------------------------------

FileChips::FileChips(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("fileChips"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  title_ = new QLabel(QStringLiteral("فایلهای انتخاب شده:"), this);
  title_->setObjectName(QStringLiteral("fileChipsTitle"));
  QFont bold = title_->font();
  bold.setBold(true);
  title_->setFont(bold);
  column->addWidget(title_);
  box_ = new QWidget(this);
  flow_ = new FlowLayout(box_, 6, 6, false);
  column->addWidget(box_);
  // With no files yet, this hides the whole widget, title included.
  rebuild();
}

void FileChips::append(const QStringList& paths) {
  // An empty pick changes nothing and saves a rebuild.
  if (paths.isEmpty()) return;
  files_.append(paths);
  rebuild();
}

// An index outside the list is ignored: removals run with a delay, and the list may have become
// shorter by then.
void FileChips::removeAt(int index) {
  if (index < 0 || index >= files_.size()) return;
  files_.removeAt(index);
  rebuild();
}

void FileChips::clear() {
  files_.clear();
  rebuild();
}

void FileChips::pick() {
  QStringList paths;
  // Only the paths are kept from the chosen files; they are added to those picked before.
  for (const PlatformFile& f : fileDialog().pickFiles(QStringLiteral("آپلود فایل"), ST::kFileTypes)) paths << f.path;
  append(paths);
}

void FileChips::rebuild() {
  // takeAt hands the layout item over to the caller. Deleting the item does not delete its widget,
  // so both are deleted here.
  while (QLayoutItem* item = flow_->takeAt(0)) {
    delete item->widget();
    delete item;
  }
  for (int i = 0; i < files_.size(); ++i) {
    // A chip finds its file by position, which is why a removal rebuilds the whole row: when the
    // second of three files goes, the third becomes fileChip1. The chip shows the file name, the
    // tooltip the full path.
    auto* chip = new QPushButton(ST::fileName(files_[i]), box_);
    chip->setObjectName(QStringLiteral("fileChip%1").arg(i));
    chip->setIcon(AppIcons::icon(AppIcon::Close, 16, QColor(activeTheme().schemeOnSurface)));
    chip->setToolTip(files_[i]);
    chip->setLayoutDirection(Qt::LeftToRight);
    chip->setCursor(Qt::PointingHandCursor);
    // removeAt deletes the chips, including the one whose click is still being handled. The zero
    // timer lets that handler return first, and with `this` as its context it does not fire once
    // the widget is gone.
    connect(chip, &QPushButton::clicked, this, [this, i] { QTimer::singleShot(0, this, [this, i] { removeAt(i); }); });
    flow_->addWidget(chip);
  }
  setVisible(!files_.isEmpty());
}

// ---- New ticket ------------------------------------------------------------------------

NewTicketScreen::NewTicketScreen(QWidget* parent)
    : FormCard(QStringLiteral("newTicket"), PageId::NewTicketScreen, parent),
      sender_(FormId::Ticket, mezalo::find<RestaurantController>().support()) {
  setTitle(QStringLiteral("تیکت جدید"));
  // Adds an error line at the current end of the form, so it has to be called right after the
  // field it belongs to.
  const auto error = [this](const QString& name) {
    QLabel* label = fieldError(name, this);
    fieldColumn()->addWidget(label);
    return label;
  };
  subject_ = addTextRow(QStringLiteral("عنوان"), QStringLiteral("عنوان"), QStringLiteral("newTicketSubject"));
  // The positions 0 to 3 stand for subject, department, priority and message; submit() relies on
  // the same order.
  errors_[0] = error(QStringLiteral("newTicketSubjectError"));

  auto choice = [&](const QString& text, const auto& entries, const QString& name) {
    QComboBox* box = addChoiceRow(text, text, name);
    for (const QString& entry : entries) box->addItem(entry);
    // QComboBox selects its first entry by itself when it is filled. Going back to -1 leaves the
    // choice open, so the check can tell that nothing was picked.
    box->setCurrentIndex(-1);
    return box;
  };
  department_ = choice(QStringLiteral("بخش"), ST::kDepartments, QStringLiteral("newTicketDepartment"));
  errors_[1] = error(QStringLiteral("newTicketDepartmentError"));
  priority_ = choice(QStringLiteral("اولویت"), ST::kPriorities, QStringLiteral("newTicketPriority"));
  errors_[2] = error(QStringLiteral("newTicketPriorityError"));

  auto* messageTitle = new QLabel(QStringLiteral("پیام"), this);
  setTextRole(messageTitle, "secondary");
  fieldColumn()->addWidget(messageTitle);
  message_ = messageEdit(QStringLiteral("newTicketMessage"), 5, this);
  fieldColumn()->addWidget(message_);
  errors_[3] = error(QStringLiteral("newTicketMessageError"));

  chips_ = new FileChips(this);
  fieldColumn()->addWidget(chips_);
  upload_ = actionButton(QStringLiteral("آپلود فایل"), AppIcon::Download, QStringLiteral("newTicketUpload"), this);
  fieldColumn()->addWidget(upload_, 0, Qt::AlignLeading);
  addButtons(QStringLiteral("ارسال"), false, {}, AppIcon::Check);
  // Picked files go to the chips, where form() reads them when the ticket is sent.
  connect(upload_, &QPushButton::clicked, chips_, &FileChips::pick);
  follow(sender_);
}

QLineEdit* NewTicketScreen::subjectField() const { return subject_->lineEdit(); }

// A snapshot of the fields as they are now. The two choices are passed as indexes, -1 where
// nothing is chosen.
ST::TicketForm NewTicketScreen::form() const {
  return {subject_->text(), department_->currentIndex(), priority_->currentIndex(), message_->toPlainText(),
          chips_->files()};
}

void NewTicketScreen::submit() {
  const ST::TicketForm f = form();
  // The fields are checked together and the four labels set each time, so the user sees the
  // complaints at once and those already settled disappear. With any error left, nothing is sent.
  const ST::TicketFormErrors e = ST::check(f);
  showError(errors_[0], e.subject);
  showError(errors_[1], e.department);
  showError(errors_[2], e.priority);
  showError(errors_[3], e.message);
  if (e.any()) return;
  // On 200 the open tickets replace this page; otherwise it stays as typed.
  sender_.sendTicket(f);
}

// ---- The conversation --------------------------------------------------------------------

TicketReplyForm::TicketReplyForm(std::int64_t ticketId, RestaurantSupport& support, QWidget* parent)
    : FormCard(QStringLiteral("ticketReply"), parent), ticketId_(ticketId), sender_(FormId::TicketReply, support) {
  titleLabel()->hide();
  // The form takes just the height of its size hint and leaves the rest of the page to the
  // conversation.
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  reply_ = messageEdit(QStringLiteral("ticketReplyText"), 3, this);
  fieldColumn()->addWidget(reply_);
  error_ = fieldError(QStringLiteral("ticketReplyError"), this);
  fieldColumn()->addWidget(error_);
  chips_ = new FileChips(this);
  fieldColumn()->addWidget(chips_);
  upload_ = actionButton(QStringLiteral("آپلود فایل"), AppIcon::Download, QStringLiteral("ticketReplyUpload"), this);
  fieldColumn()->addWidget(upload_, 0, Qt::AlignLeading);
  addButtons(QStringLiteral("ارسال"), false, {}, AppIcon::Check);
  connect(upload_, &QPushButton::clicked, chips_, &FileChips::pick);
  follow(sender_);
  // The card's rows change (files picked, the notice shown) or its width
  // does: the form's height follows.
  reply_->parentWidget()->installEventFilter(this);
}

// Measures the rows and not the form itself. Where the rows wrap, their height depends on the
// width, so it is asked for at the card's present width, or at the preferred width while the card
// has none yet.
QSize TicketReplyForm::sizeHint() const {
  const QWidget* card = reply_->parentWidget();
  QLayout* rows = card->layout();
  const int width = card->width() > 0 ? card->width() : rows->totalSizeHint().width();
  const int height = rows->hasHeightForWidth() ? rows->totalHeightForWidth(width) : rows->totalSizeHint().height();
  return {FormCard::sizeHint().width(), height};
}

bool TicketReplyForm::eventFilter(QObject* watched, QEvent* event) {
  // updateGeometry makes the surrounding layout ask for sizeHint again. The event is only observed
  // here and goes on to the base class.
  if (watched == reply_->parentWidget() && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
    updateGeometry();
  return FormCard::eventFilter(watched, event);
}

void TicketReplyForm::onSend() {
  const QString text = reply_->toPlainText();
  // A text is required even when files are chosen. A valid text clears the error left by an
  // earlier attempt.
  showError(error_, text.isEmpty() ? ST::emptyReplyMessage() : QString());
  if (text.isEmpty()) return;
  // The answer can arrive after the page was closed, so the callback holds a guarded pointer. Text
  // and files are cleared only when the reply was accepted; after a refusal they stay for another
  // attempt.
  QPointer<TicketReplyForm> self(this);
  sender_.sendReply(ticketId_, text, chips_->files(), [self](bool accepted) {
    if (!self || !accepted) return;
    self->reply_->clear();
    self->chips_->clear();
  });
}

TicketPage::TicketPage(std::int64_t id, QWidget* parent)
    : QWidget(parent), id_(id), support_(mezalo::find<RestaurantController>().support()) {
  setObjectName(QStringLiteral("ticketPage"));
  body_ = new QWidget;
  column_ = new QVBoxLayout(body_);
  column_->setContentsMargins(16, 16, 16, 16);

  notFound_ = new QLabel(QStringLiteral("Ticket not found"), body_);
  notFound_->setObjectName(QStringLiteral("ticketNotFound"));
  notFound_->setAlignment(Qt::AlignCenter);
  // The notice and the conversation share the same stretch in the column; rebuild() shows one and
  // hides the other.
  column_->addWidget(notFound_, 1);

  scroll_ = new QScrollArea(body_);
  scroll_->setObjectName(QStringLiteral("ticketConversation"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  column_->addWidget(scroll_, 1);
  // The list opens at its end and stays there while the newest is in view.
  connect(scroll_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int max) {
    // The end of the list is known only once its content is laid out, which is when the range
    // changes. Scrolling right after setWidget would use the old maximum.
    if (atEnd_) scroll_->verticalScrollBar()->setValue(max);
  });
  // Updated when the position moves. Content that grows at the bottom changes the range but not
  // the position, so atEnd_ still tells where the user was before it grew.
  connect(scroll_->verticalScrollBar(), &QScrollBar::valueChanged, this,
          [this](int v) { atEnd_ = v >= scroll_->verticalScrollBar()->maximum(); });

  // Built once and kept across rebuilds, so a half-typed reply survives when new data arrives.
  form_ = new TicketReplyForm(id_, support_, body_);
  column_->addWidget(form_);

  frame_ = new DurvanScaffold(body_, new SideBarPanel(SideBar::selectionForPage(PageId::TicketPage)), this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  // The page elements must exist before the first rebuild, which shows, hides and fills them.
  connect(&support_, &RestaurantSupport::changed, this, &TicketPage::rebuild);
  rebuild();
}

void TicketPage::openAttachment(const AttachmentModel& attachment) {
  const auto url = ST::attachmentUrl(ST::filesStorageUrl(), attachment);
  // Without an address the opener is not called; a missing address and a failed opening show the
  // same message.
  if (!url || !urlOpener().openUrl(*url)) showCustomSnackBar(QStringLiteral("امکان باز کردن آدرس وجود ندارد"), true);
}

// Lays the files out two to a row: files 0 and 1 fill the first row, file 2 starts the second, so
// five files take three rows.
QGridLayout* TicketPage::attachmentGrid(const std::vector<AttachmentModel>& files, QWidget* parent) {
  auto* grid = new QGridLayout;
  grid->setSpacing(8);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // Copied for the click handler, since the vector may be a temporary that is gone after the
    // call.
    const AttachmentModel file = files[i];
    auto* tile = new QPushButton(textOf(file.attachment_filename), parent);
    tile->setObjectName(QStringLiteral("ticketAttachment"));
    tile->setToolTip(textOf(file.attachment_filename));
    tile->setCursor(Qt::PointingHandCursor);
    tile->setFixedHeight(40);
    tile->setMinimumWidth(120);
    setRole(tile, "attachmentTile");
    connect(tile, &QPushButton::clicked, tile, [file] { openAttachment(file); });
    grid->addWidget(tile, int(i / 2), int(i % 2));
  }
  return grid;
}

// One reply as a row: author, text, files and time in a box whose role and side depend on who
// wrote it. Text and files are left out when there are none.
QWidget* TicketPage::bubble(const TicketReplyModel& reply, const std::vector<AttachmentModel>& files) {
  const bool own = ST::isOwnReply(reply);
  auto* box = roundedFrame(own ? QStringLiteral("ticketOwnReply") : QStringLiteral("ticketSupportReply"),
                           own ? "ownReply" : "supportReply");
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(12, 10, 12, 8);
  auto* who = new QLabel(own ? QStringLiteral("کاربر") : QStringLiteral("پشتیبانی"), box);
  who->setObjectName(QStringLiteral("ticketReplyWho"));
  setRole(who, own ? "ownReplyWho" : "supportReplyWho");
  column->addWidget(who);
  if (reply.ticketreply_text && !reply.ticketreply_text->empty())
    column->addWidget(new SafeRichText(textOf(reply.ticketreply_text), box));
  if (!files.empty()) column->addLayout(attachmentGrid(files, box));
  // The time is converted to the user's local time; a reply without one gets an empty label.
  const QString when = reply.ticketreply_created
                           ? reply.ticketreply_created->toLocalDateTime().toString(QStringLiteral("yyyy/MM/dd HH:mm"))
                           : QString();
  auto* time = new QLabel(when, box);
  time->setObjectName(QStringLiteral("ticketReplyTime"));
  setRole(time, "replyTime");
  column->addWidget(time, 0, own ? Qt::AlignLeft : Qt::AlignRight);

  auto* row = new QWidget;
  auto* line = new QHBoxLayout(row);
  line->setContentsMargins(0, 0, 0, 0);
  // Right to left: the restaurant's own replies at the right edge (the start).
  if (!own) line->addStretch(1);
  // Box and stretch share the row three to one, so the box gets about 600 of 800 pixels. Placing
  // the stretch before or after the box is what moves it to one side.
  line->addWidget(box, 3);
  if (own) line->addStretch(1);
  return row;
}

void TicketPage::rebuild() {
  // Null when the ticket is not among those held, for example before they are loaded; a later
  // change signal runs this again.
  const TicketModel* ticket = ST::findTicket(support_.tickets(), id_);
  notFound_->setVisible(!ticket);
  scroll_->setVisible(ticket);
  // A closed ticket can be read but not answered. The null test comes first because isClosed needs
  // a ticket.
  form_->setVisible(ticket && !ST::isClosed(*ticket));
  if (!ticket) return;

  // The conversation is built anew without a parent; the scroll area takes ownership at the end.
  list_ = new QWidget;
  list_->setObjectName(QStringLiteral("ticketList"));
  auto* column = new QVBoxLayout(list_);
  column->setSpacing(10);
  auto* head = roundedFrame(QStringLiteral("ticketBox"), "ticketBox", list_);
  auto* headColumn = new QVBoxLayout(head);
  auto* subject = new QLabel(QStringLiteral(" ") + ST::subjectOf(*ticket), head);
  subject->setObjectName(QStringLiteral("ticketSubject"));
  subject->setWordWrap(true);
  setRole(subject, "ticketSubject");
  headColumn->addWidget(subject);
  if (ticket->ticket_message && !ticket->ticket_message->empty())
    headColumn->addWidget(new SafeRichText(textOf(ticket->ticket_message), head));
  // The files sent with the ticket, under its message.
  if (const auto files = ST::ticketAttachmentsOf(support_.attachments(), id_); !files.empty())
    headColumn->addLayout(attachmentGrid(files, head));
  column->addWidget(head);
  // Each reply gets the files that belong to its own id, with 0 standing in for a missing id.
  for (const TicketReplyModel& reply : ST::repliesOf(support_.ticketReplies(), id_))
    column->addWidget(bubble(reply, ST::attachmentsOf(support_.attachments(), reply.ticketreply_id.value_or(0))));
  // Keeps a short conversation at the top instead of spreading its boxes over the height.
  column->addStretch();
  // Set before the new list goes in, because its layout changes the range and the handler then
  // scrolls to the end. Each rebuild therefore shows the newest reply, even if the user had
  // scrolled up.
  atEnd_ = true;
  scroll_->setWidget(list_);  // the old list is deleted
}

// The list takes its type and the conversation its ticket id from the route. The last two pages
// need no services, since they find the RestaurantController through the registry themselves.
void registerSupportPages(const Services& services) {
  PageFactory::registerPage(PageId::TicketsScreen, [services](const ParsedRoute& route, QWidget* parent) {
    return new TicketsScreen(services, int(route.whole(QStringLiteral("type"))), parent);
  });
  PageFactory::registerPage(PageId::NewTicketScreen,
                            [](const ParsedRoute&, QWidget* parent) { return new NewTicketScreen(parent); });
  PageFactory::registerPage(PageId::TicketPage, [](const ParsedRoute& route, QWidget* parent) {
    return new TicketPage(route.whole(QStringLiteral("id")), parent);
  });
}

}  // namespace mezalo
