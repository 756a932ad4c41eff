/*
 * Builds a management list page, a bar with title and add button over a table in the side bar
 * frame, and the cells its rows use. Data changes go through requestRebuild, which defers to
 * build(), while resizing and showing the page run buildHeader, which refills the bar only when
 * its form has changed. roundShown_ links the two paths: -1 marks the bar as stale, 0 and 1 name
 * the form standing. The scroll offset is written to place_ as the list moves and read back once
 * at the first show. Deletions keep one RowDeletion per form and share one notice above the table.
 */
#include "view/base/tables/management_list_page.h"
#include "view/base/controls/round_add_button.h"
#include "view/base/layout/clear_layout.h"

#include <QDialog>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QTextLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "controllers/shell/theme_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "util/bidi_text.h"
#include "view/base/controls/custom_hover_button.h"
#include "view/base/controls/durvan_switch.h"
#include "view/base/controls/fitted_label.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/base/frame/side_bar.h"
#include "view/base/layout/modal_barrier.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// The round "+" of narrow windows.
int windowWidthOf(const QWidget* w) {
  // The bar's form follows the whole window's width, not the page's share of it; a widget without
  // a parent is its own window and gives its own width.
  const QWidget* top = w->window();
  return top && top != w ? top->width() : w->width();
}

// The lines of `text` wrapped at `width`, at most `maxLines`, the last cut
// with an ellipsis when the text goes on.
QStringList wrappedLines(const QString& text, const QFont& font, int width, int maxLines) {
  // An empty text or a width not yet laid out gives no lines, so callers have to cope with an
  // empty list.
  QStringList out;
  if (text.isEmpty() || width <= 0) return out;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  while (out.size() < maxLines) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    const bool last = out.size() == maxLines - 1;
    // On the last permitted line the whole remaining text is elided, not just this line's part, so
    // the ellipsis shows that more follows. With maxLines 2 and a text of 50 characters whose
    // second line covers 20 to 39, 40 is less than 50 and everything from 20 on is cut to the
    // width.
    if (last && line.textStart() + line.textLength() < text.size()) {
      out << QFontMetrics(font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width);
      break;
    }
    // A line's range still holds the blank or break it was wrapped at; trimming drops it, which is
    // why isCut compares without spaces.
    out << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return out;
}

}  // namespace

// A limit below 1 is raised to 1, as wrappedLines would otherwise return nothing and the cell
// would stay blank.
ElidedText::ElidedText(const QString& text, int maxLines, QWidget* parent)
    : QWidget(parent), text_(text), maxLines_(std::max(1, maxLines)) {
  setObjectName(QStringLiteral("elidedText"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  QFont f = font();
  f.setPixelSize(Dimensions::fontSizeDefault());
  setFont(f);
}

// A signed number or a phone in the text ("-50,000", "+98...") reads left to
// right wherever it stands in a right-to-left line.
QString ElidedText::drawnText() const { return withSignedNumbersLeftToRight(text_); }

// Folded, the limit is set so high that in practice every line shows; the height, the drawing and
// isCut all read it here and so agree.
int ElidedText::lineLimit() const { return folded_ ? 1000 : maxLines_; }

// The line limit changes with the fold, so the layout has to ask for the size again, and the hover
// is decided anew: a text cut at two lines may now stand whole and need none.
void ElidedText::setFolded(bool folded) {
  if (folded == folded_) return;
  folded_ = folded;
  updateGeometry();
  setToolTip(isCut() ? text_ : QString());
  update();
}

// An empty text still takes the height of one line, so its row does not collapse.
int ElidedText::heightForWidth(int width) const {
  const int lines = static_cast<int>(wrappedLines(drawnText(), font(), width, lineLimit()).size());
  return QFontMetrics(font()).lineSpacing() * std::max(1, lines);
}

QStringList ElidedText::shownLines() const { return wrappedLines(drawnText(), font(), width(), lineLimit()); }

// The answer depends on the present width, so it has to be asked again after each resize or fold.
// A text that is not empty but gets no lines, as at width 0, counts as cut.
bool ElidedText::isCut() const {
  const QStringList lines = shownLines();
  if (text_.isEmpty()) return false;
  if (lines.isEmpty()) return true;
  // Compared without the spaces and breaks the wrapping takes away.
  auto squeezed = [](const QString& text) {
    QString out;
    for (QChar c : text)
      if (!c.isSpace()) out += c;
    return out;
  };
  return squeezed(lines.join(QString())) != squeezed(drawnText());
}

void ElidedText::setInk(const QColor& ink) {
  ink_ = ink;
  update();
}

// Until setInk gives a valid colour the secondary one is looked up at each call, not stored.
QColor ElidedText::ink() const { return ink_.isValid() ? ink_ : FittedLines::colourOf(FittedLines::Ink::Secondary); }

// A new width can cut a text or free it, so the hover with the whole text is set or cleared here.
void ElidedText::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  setToolTip(isCut() ? text_ : QString());
}

QSize ElidedText::sizeHint() const {
  const QFontMetrics fm(font());
  // Folded, as wide as the whole text on one line (its row narrows it).
  if (folded_) return {fm.horizontalAdvance(drawnText()) + 4, fm.lineSpacing()};
  // The height is that of the full line limit even for a short text, and the width stops at 400.
  // With two lines of 20, a text 120 wide asks for 124 × 40 and one 900 wide for 400 × 40.
  return {std::min(fm.horizontalAdvance(text_) + 4, 400), fm.lineSpacing() * maxLines_};
}

QSize ElidedText::minimumSizeHint() const {
  // A figure whole on one line; words as far as FittedLines keeps them.
  const QFontMetrics fm(font());
  const int whole = fm.horizontalAdvance(drawnText()) + 4;
  // A shortened figure would read as another number, so its column may not go below its full
  // width; words may shrink to kLeastWordsWidth since they can wrap or be elided.
  return {isFigureText(text_) ? whole : std::min(whole, FittedLines::kLeastWordsWidth), fm.lineSpacing()};
}

void ElidedText::paintEvent(QPaintEvent*) {
  const QStringList lines = shownLines();
  if (lines.isEmpty()) return;
  QPainter p(this);
  // A cell given its own direction lays its lines that way; the others take
  // the direction of their first letter.
  if (testAttribute(Qt::WA_SetLayoutDirection)) p.setLayoutDirection(layoutDirection());
  p.setPen(ink());
  const QFontMetrics fm(font());
  const int block = fm.lineSpacing() * static_cast<int>(lines.size());
  // The lines are centred as one block: two lines of 20 in a height of 60 start at 10 and 30. A
  // block taller than the cell starts above it and loses as much at the top as at the bottom.
  int y = (height() - block) / 2;
  for (const QString& line : lines) {
    p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignCenter, line);
    y += fm.lineSpacing();
  }
}

// place_ is built from the members services_ and config_, since the parameter config has been
// moved from by then; both members must therefore be declared before place_.
ManagementListPage::ManagementListPage(const Services& services, Config config, QWidget* parent)
    : QWidget(parent),
      services_(services),
      config_(std::move(config)),
      place_(services_.tablePages, PageTable::listKind(config_.page, config_.listType)),
      scroll_(new TableScrollController(this)) {
  setObjectName(config_.name);
  auto* body = new QWidget;
  setRole(body, "transparent");
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(20, 16, 20, 16);
  column->setSpacing(12);
  header_ = new QWidget(body);
  header_->setObjectName(config_.name + QStringLiteral("Header"));
  auto* row = new QHBoxLayout(header_);
  row->setContentsMargins(0, 0, 0, 0);
  column->addWidget(header_);
  table_ = new DurvanTable(body);
  table_->setObjectName(config_.name + QStringLiteral("Table"));
  // The table and the empty text have the same stretch, and showEmpty shows one of them at a time,
  // so whichever is visible fills the room under the bar.
  column->addWidget(table_, 1);
  if (!config_.emptyText.isEmpty()) {
    empty_ = new QLabel(config_.emptyText, body);
    empty_->setObjectName(config_.name + QStringLiteral("Empty"));
    empty_->setAlignment(Qt::AlignCenter);
    setTextRole(empty_, "secondary");
    empty_->hide();
    column->addWidget(empty_, 1);
  }

  sideBar_ = new SideBarPanel(SideBar::selectionForPage(config_.page));
  frame_ = new DurvanScaffold(body, sideBar_, this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(frame_);

  connect(scroll_, &TableScrollController::offsetChanged, this, [this](double at) { place_.storeOffset(at); });
  if (Registry::instance().isRegistered<ThemeController>())
    connect(&services_.theme(), &ThemeController::changed, this, [this] {
      // The add button's icon is painted in the theme's colour when it is made, so the bar is
      // marked stale and gets refilled even if its texts and form stay the same.
      roundShown_ = -1;
      requestRebuild();
    });
}

// The children are deleted by the base class after the members, place_ among them, are gone; a
// late offsetChanged would then write through a destroyed object.
ManagementListPage::~ManagementListPage() {
  // The list's scroll bar may still move while the page's widgets go: the
  // offset kept is the one the user left.
  QObject::disconnect(scroll_, nullptr, this, nullptr);
}

// Several requests in one turn of the event loop give a single build. The flag is cleared before
// rebuild() runs, so a request made during the build queues another one instead of being lost. The
// timer is bound to the page and does not fire once it is deleted.
void ManagementListPage::requestRebuild() {
  if (rebuildPending_) return;
  rebuildPending_ = true;
  QTimer::singleShot(0, this, [this] {
    rebuildPending_ = false;
    rebuild();
  });
}

void ManagementListPage::rebuild() { build(); }

void ManagementListPage::setHeader(const QString& title, const QString& addLabel) {
  // Equal texts are skipped only while the bar is up to date; at -1, as after a theme change, it
  // is refilled all the same.
  if (title == titleText_ && addLabel == addLabel_ && roundShown_ >= 0) return;
  titleText_ = title;
  addLabel_ = addLabel;
  roundShown_ = -1;
  buildHeader();
}

void ManagementListPage::buildHeader() {
  const int width = windowWidthOf(this);
  // The configured rule decides between the round and the labelled button; a value not named here
  // gives the round one on every window that is not desktop-like.
  const bool round = config_.roundAdd == RoundAdd::Never            ? false
                     : config_.roundAdd == RoundAdd::OnMobileLike   ? PlatformHelper::isMobileLike(width)
                     : config_.roundAdd == RoundAdd::BelowListWidth ? width < kMinWidth
                     : config_.roundAdd == RoundAdd::BelowWidth     ? width < config_.roundBelowWidth
                                                                    : !PlatformHelper::isDesktopLike(width);
  // The title has to pass two tests: beside a round button it needs titleWhenRound, and on a
  // mobile-like window titleOnMobileLike.
  const bool titled =
      (!round || config_.titleWhenRound) && (config_.titleOnMobileLike || !PlatformHelper::isMobileLike(width));
  // This stands before the early return below because the limit follows every width, not just a
  // change of form: at a share of 0.5 a desktop window of 1400 gives the table at most 700.
  // Narrower windows lift the limit again.
  if (config_.desktopTableShare < 1.0)
    table_->setMaximumWidth(PlatformHelper::isDesktopLike(width) ? int(width * config_.desktopTableShare)
                                                                 : QWIDGETSIZE_MAX);
  // The title can come or go while the button keeps its form, which roundShown_ alone would not
  // notice.
  if (titled != (title_ != nullptr)) roundShown_ = -1;
  if (roundShown_ == (round ? 1 : 0)) return;
  roundShown_ = round ? 1 : 0;
  auto* row = static_cast<QHBoxLayout*>(header_->layout());
  clearLayout(row);
  // The old label left with the cleared row; title_ must not keep pointing at it, as the test
  // above reads it on the next resize.
  title_ = nullptr;
  if (titled) {
    title_ = new QLabel(titleText_, header_);
    title_->setObjectName(config_.name + QStringLiteral("Title"));
    QFont f = title_->font();
    f.setPixelSize(config_.titlePx);
    f.setBold(true);
    title_->setFont(f);
    setTextRole(title_, "secondary");
    row->addWidget(title_);
  }
  row->addStretch(1);
  if (round) {
    add_ = new RoundAddButton(addLabel_, header_);
  } else {
    auto* button = new QPushButton(addLabel_, header_);
    // A page that never turns to the round button shows its label alone; the others carry the add
    // icon in the wide form too.
    if (config_.roundAdd != RoundAdd::Never) {
      button->setIcon(AppIcons::icon(AppIcon::Add, kAddIconPx, QColor(activeTheme().schemeOnPrimary)));
      button->setIconSize(QSize(kAddIconPx, kAddIconPx));
    }
    button->setCursor(Qt::PointingHandCursor);
    add_ = button;
  }
  add_->setObjectName(config_.name + QStringLiteral("Add"));
  connect(add_, &QAbstractButton::clicked, this, [this] { add(); });
  row->addWidget(add_);
  // Called at every refill, after the add button, so additions to the bar have to be made anew
  // each time.
  extendHeader(row);
}

// Returns whether the empty text now stands in place of the table. A page configured without such
// a text gets false even for an empty list, and its table stays visible.
bool ManagementListPage::showEmpty(bool empty) {
  if (!empty_) return false;
  emptyShown_ = empty;
  table_->setVisible(!empty);
  empty_->setVisible(empty);
  return empty;
}

// The widget goes directly under the bar and takes the place of the one set before, which is
// deleted once control returns to the event loop. Null just clears the place.
void ManagementListPage::setAboveTable(QWidget* widget) {
  auto* column = static_cast<QVBoxLayout*>(header_->parentWidget()->layout());
  if (aboveTable_) {
    column->removeWidget(aboveTable_);
    aboveTable_->deleteLater();
  }
  aboveTable_ = widget;
  if (widget) column->insertWidget(column->indexOf(header_) + 1, widget);
}

QWidget* ManagementListPage::textCell(const QString& text, int maxLines) { return new ElidedText(text, maxLines); }

QToolButton* ManagementListPage::backArrow(const QString& name, std::function<void()> back, QWidget* parent) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setAutoRaise(true);
  button->setToolTip(QStringLiteral("بازگشت"));
  button->setIcon(AppIcons::icon(AppIcon::Back, 26, QColor(activeTheme().schemeSecondary)));
  button->setIconSize(QSize(26, 26));
  button->setCursor(Qt::PointingHandCursor);
  setRole(button, "bareTool");
  // The button is also the context of the connection, so the callback is dropped together with it.
  QObject::connect(button, &QToolButton::clicked, button, std::move(back));
  return button;
}

// The colours are read from the active theme at the time of the call, so a button made with them
// keeps them until it is built again.
CustomHoverButton::Options actionButtonLook(AppIcon icon, int iconSize, const QString& label, const QString& hover) {
  const ThemeData t = activeTheme();
  CustomHoverButton::Options b;
  b.icon = AppIcons::icon(icon, iconSize, QColor(t.schemeSecondary));
  b.label = label;
  b.background = QColor(t.secondaryHeader);
  b.hoverBackground = QColor(hover);
  b.foreground = QColor(t.schemeSecondary);
  b.hoverForeground = QColor(t.schemeSecondary);
  b.iconOnLeft = true;
  return b;
}

QAbstractButton* ManagementListPage::actionButton(AppIcon icon, const QString& label, const QString& hover,
                                                  const char* name, std::function<void()> run, QWidget* parent) {
  CustomHoverButton::Options b = actionButtonLook(icon, 18, label, hover);
  // Scaled down so two fit a row of 100.
  b.size = 34;
  b.iconSize = 18;
  b.hoverWidth = 110;
  auto* widget = new CustomHoverButton(b, parent);
  widget->setObjectName(QString::fromLatin1(name));
  // Without a callback the button still shows, but a click on it does nothing.
  if (run) QObject::connect(widget, &QAbstractButton::clicked, widget, std::move(run));
  return widget;
}

QWidget* ManagementListPage::actionsCell(std::function<void()> edit, std::function<void()> remove) {
  const ThemeData t = activeTheme();
  auto* cell = new QWidget;
  auto* column = new QVBoxLayout(cell);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  column->addWidget(actionButton(AppIcon::Edit, QStringLiteral("ویرایش"), t.primary, "listEdit", std::move(edit), cell),
                    0, Qt::AlignCenter);
  // The delete button is left out when no remove callback is given; the edit button is there in
  // either case.
  if (remove)
    column->addWidget(
        actionButton(AppIcon::Delete, QStringLiteral("حذف"), t.schemeError, "listDelete", std::move(remove), cell), 0,
        Qt::AlignCenter);
  return cell;
}

QWidget* ManagementListPage::switchCell(bool on, bool overlay, std::function<void(bool)> change) {
  auto* sw = new DurvanSwitch(on);
  sw->setObjectName(QStringLiteral("listSwitch"));
  QObject::connect(sw, &DurvanSwitch::changeRequested, sw, [sw, overlay, change = std::move(change)](bool next) {
    // The switch shows the new state at once; the rebuild that follows the
    // controller's change makes it anew.
    sw->setStatus(next);
    // The inner function borrows change and next by reference, so it is valid only while this
    // handler runs.
    startStatusChange(overlay, [&] {
      if (change) change(next);
    });
  });
  return sw;
}

QWidget* ManagementListPage::awaitedSwitchCell(bool on, std::function<void(bool, SwitchDone)> change) {
  auto* sw = new DurvanSwitch(on);
  sw->setObjectName(QStringLiteral("listSwitch"));
  // The flag is shared by the handler and the reply, since the reply may come after a rebuild has
  // deleted the switch and the handler with it.
  auto running = std::make_shared<bool>(false);
  QObject::connect(sw, &DurvanSwitch::changeRequested, sw, [sw, running, change = std::move(change)](bool next) {
    if (*running || !change) return;
    *running = true;
    sw->setProperty("awaiting", true);
    sw->setEnabled(false);  // seen as waiting, and no tap or key reaches it
    sw->setStatus(next);
    auto busy = std::make_shared<LoadingGuard>();
    QPointer<DurvanSwitch> alive(sw);
    change(next, [alive, running, busy, next](bool accepted) {
      // The loading guard is released before the check for the switch, or a reply to a deleted
      // switch would return without releasing it.
      busy->release();
      *running = false;
      if (!alive) return;
      alive->setProperty("awaiting", false);
      alive->setEnabled(true);
      // A refusal puts back the state before the tap: switched from off to on, next is true and
      // the switch returns to off.
      if (!accepted) alive->setStatus(!next);
    });
  });
  return sw;
}

QLabel* ManagementListPage::deletionNotice() const { return deletionNotice_; }

// Null until confirmDeletion has first been called for this form.
RowDeletion* ManagementListPage::deletion(FormId form) const {
  const auto at = deletions_.find(form);
  return at == deletions_.end() ? nullptr : at->second;
}

void ManagementListPage::confirmDeletion(FormId form, std::function<void(FormEditor::ReplyHandler)> post,
                                         SentRecord record, std::function<void(const ApiResponse&)> show) {
  RowDeletion* deletion = this->deletion(form);
  if (!deletion) {
    // Made at the first deletion for the form and kept for later ones, so follow() runs once for
    // each of them.
    deletion = new RowDeletion(form, this);
    deletions_[form] = deletion;
    if (!deletionNotice_) {
      // Above the list, wrapped whole, while a lost deletion's outcome stands.
      deletionNotice_ = new OutcomeNotice(config_.name + QStringLiteral("DeletionNotice"), table_->parentWidget());
      auto* column = static_cast<QVBoxLayout*>(table_->parentWidget()->layout());
      column->insertWidget(column->indexOf(table_), deletionNotice_);
    }
    deletionNotice_->follow(*deletion);
  }
  // A press while a deletion of the list runs is ignored.
  if (deletion->isSending()) return;
  // The pop-up belongs to the window and the deletion to the page, so the page may be gone when
  // the user confirms; then done() alone is called and nothing is posted.
  QPointer<RowDeletion> running(deletion);
  auto work = [running, post = std::move(post), record = std::move(record),
               show = std::move(show)](PopUp::Done done) mutable {
    if (!running) {
      done();
      return;
    }
    running->remove(std::move(post), std::move(record), std::move(show), std::move(done));
  };
  PopUp* popUp = PopUp::confirmAndRun(window(), std::move(work));
  popUp->setObjectName(config_.name + QStringLiteral("PopUp"));
}

void ManagementListPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  buildHeader();
}

void ManagementListPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The page may have been built before it was put in its window, so the bar's form is checked
  // again against the real width.
  buildHeader();
  if (restored_) return;
  restored_ = true;
  // After the first frame, so the table's list exists to scroll; an offset
  // beyond the list's extent lands at its end.
  QTimer::singleShot(0, this, [this] { scroll_->jumpTo(place_.offset()); });
}

}  // namespace mezalo
