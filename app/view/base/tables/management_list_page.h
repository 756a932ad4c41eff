#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "registration.h"
#include "view/base/controls/custom_hover_button.h"

#include "controllers/compose/side_bar_items.h"
#include "controllers/forms/row_deletion.h"
#include "controllers/shell/list_page_reader.h"
#include "controllers/shell/management_list.h"
#include "controllers/shell/sql_list_page.h"
#include "platform/logging.h"
#include "view/base/controls/pop_up.h"
#include "view/base/tables/durvan_table.h"
#include "view/base/tables/durvan_table_parts.h"
#include "view/base/theme/app_icons.h"

class QDialog;
class QHBoxLayout;

namespace mezalo {

class DurvanScaffold;
class OutcomeNotice;
class SideBarPanel;

// Text drawn in at most `maxLines` lines, the last cut with an ellipsis,
// centred in its box (the table's name cells); folded under its row (its
// column given up by a narrow table) in as many lines as it takes.
class ElidedText : public QWidget, public FoldableCell {
  Q_OBJECT
public:
  ElidedText(const QString& text, int maxLines, QWidget* parent = nullptr);
  void setFolded(bool folded) override;
  bool isFolded() const { return folded_; }
  bool hasHeightForWidth() const override { return folded_; }
  int heightForWidth(int width) const override;
  QString text() const { return text_; }
  // The text as drawn: its signed numbers and phones marked to read left to right.
  QString drawnText() const;
  int maxLines() const { return maxLines_; }
  // The lines as drawn at the present width.
  QStringList shownLines() const;
  // The text does not fit its lines at the present width; the whole text is
  // then the tool tip.
  bool isCut() const;
  // The colour of the text (the secondary ink unless set).
  void setInk(const QColor& ink);
  QColor ink() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  // The lines it may take: all of them while folded.
  int lineLimit() const;

  QString text_;
  int maxLines_;
  QColor ink_;
  bool folded_ = false;
};

// The look of a list row's action button: the icon and, under the pointer,
// the label on `hover`.
CustomHoverButton::Options actionButtonLook(AppIcon icon, int iconSize, const QString& label, const QString& hover);

// The management list pattern: the page frame with the side bar (the list's
// entry selected), a header with the title (bold 20) and the add control, and
// the data table of the owning controller's rows (row height 100, 20 rows a
// page, at least 1000 wide) that opens on the list's remembered page and
// scroll offset and remembers every change of either. A list derives from it,
// states its parameters (Config), and at each build hands over its title and
// add label (setHeader) and its rows and columns (showRows), or the reader
// of its pages (showPages) for a list too long to hold; the cells of the
// actions column, the status switch and the delete routine are shared here.
class ManagementListPage : public QWidget {
  Q_OBJECT
public:
  static constexpr int kRowHeight = 100;
  static constexpr int kPageSize = 20;
  // The window width below which RoundAdd::BelowListWidth shows the round button.
  static constexpr int kMinWidth = 1000;
  static constexpr int kTitlePx = 20;
  static constexpr int kAddIconPx = 18;

  // Where the add control is the small round add button: on mobile-like
  // widths (the pattern), or on every width below desktop-like.
  // Never: a plain text button without icon on every width.
  // BelowListWidth: on every window narrower than the table's least width.
  // BelowWidth: on every window narrower than Config::roundBelowWidth.
  enum class RoundAdd { OnMobileLike, BelowDesktopLike, Never, BelowListWidth, BelowWidth };

  struct Config {
    // The page's object name; its parts are named after it ("<name>Title",
    // "<name>Add", "<name>Table").
    QString name;
    // The page: its side bar entry comes from the page table.
    PageId page;
    // Which of the page's lists (its route's "type"; 0 for a page without
    // it): the page table gives its ListKind, whose place it keeps.
    int listType = 0;
    RoundAdd roundAdd = RoundAdd::OnMobileLike;
    int rowHeight = kRowHeight;
    int titlePx = kTitlePx;
    // The title beside the round add button too (not so the orders list).
    bool titleWhenRound = true;
    // Shown in place of the table while the reader has no row ("<name>Empty");
    // empty: the table is always shown.
    QString emptyText = {};
    // RoundAdd::BelowWidth's bound.
    int roundBelowWidth = 0;
    // The title on mobile-like windows too.
    bool titleOnMobileLike = true;
    // The table's share of the window on desktop-like windows (1: the whole
    // body).
    double desktopTableShare = 1.0;
  };

  // `services`: the list's remembered place (TablePageController), the
  // theme, and what the page itself reads (services()).
  ManagementListPage(const Services& services, Config config, QWidget* parent = nullptr);
  ~ManagementListPage() override;

  DurvanScaffold* frame() const { return frame_; }
  SideBarPanel* sideBar() const { return sideBar_; }
  // The table; none while the list shows its empty text.
  DurvanTable* table() const { return emptyShown_ ? nullptr : table_; }
  QLabel* emptyLabel() const { return empty_; }
  // None while the round add button shows without it.
  QLabel* titleLabel() const { return title_; }
  QAbstractButton* addButton() const { return add_; }
  bool showsRoundAdd() const { return roundShown_ == 1; }
  TableScrollController* scrollController() const { return scroll_; }
  ListPlace& place() { return place_; }

  // The build of the page from the owning controller's state, once per pass
  // of the event loop however many changes arrive.
  void requestRebuild();
  void rebuild();

  // The actions column's title and its two buttons' names.
  static QString actionsTitle() { return QStringLiteral("عملیات"); }

protected:
  // What the page was built with.
  const Services& pageServices() const { return services_; }
  // The list's part of a build: setHeader, then showRows.
  virtual void build() = 0;
  // The add control's action.
  virtual void add() = 0;

  void setHeader(const QString& title, const QString& addLabel);
  // Controls of the list's own after the add control (each header build).
  virtual void extendHeader(QHBoxLayout* row) { (void)row; }
  // A widget between the header and the table (the kind tabs); owned here.
  void setAboveTable(QWidget* widget);
  // With an empty text, no rows show the text in place of the table.
  template <class T>
  void showRows(std::shared_ptr<const TableRows<T>> rows, std::vector<DurvanTableColumn<T>> columns,
                std::function<void(const T& row)> onRowTap = {});
  // A list too long to hold (the ledger, the cheques, the orders): the table
  // asks `reader` for each page, search and sort (columns as in showRows; an
  // unreadable page shows no rows). With an empty text, a reader without
  // rows shows the text in place of the table.
  template <class T>
  void showPages(std::shared_ptr<ListPageReader<T>> reader, std::vector<DurvanTableColumn<T>> columns,
                 std::function<void(const T& row)> onRowTap = {},
                 std::function<std::optional<QString>(const T& row)> hoverText = {});
  // The shared cells.
  static QWidget* textCell(const QString& text, int maxLines);
  // The edit and delete buttons, one under the other (no delete button
  // without `remove`).
  static QWidget* actionsCell(std::function<void()> edit, std::function<void()> remove);
  // The header's back arrow ("بازگشت" under the pointer), running `back`.
  static QToolButton* backArrow(const QString& name, std::function<void()> back, QWidget* parent);
  // One button of an actions cell (`actionButtonLook`), scaled down so two fit a row
  // of 100; `run` on a click.
  static QAbstractButton* actionButton(AppIcon icon, const QString& label, const QString& hover, const char* name,
                                       std::function<void()> run, QWidget* parent);
  // A switch on when `on`; a tap starts `change` with the new state, with the
  // loading overlay around the start when `overlay`.
  static QWidget* switchCell(bool on, bool overlay, std::function<void(bool on)> change);
  // A switch whose change is awaited: a tap shows the new state and starts
  // `change` with it under the loading overlay; the switch is disabled (it
  // takes no tap) until `change` calls its done, which ends the overlay (a
  // refused change, done with false, shows the old state again).
  using SwitchDone = std::function<void(bool accepted)>;
  static QWidget* awaitedSwitchCell(bool on, std::function<void(bool on, SwitchDone done)> change);

public:
  // "آیا مطمئنید؟": "بله" deletes a row through the list's deletion of
  // `form` (RowDeletion: the form protocol) under the loading overlay:
  // `post` posts it, `record` names the row (SentRecord::deleted), `show`
  // shows a reply that came (showDeleteReply, or the list's own way). The
  // pop-up closes once the send has ended. After a lost reply the lists are
  // read again and the row looked for: gone, "deleted" in green; still
  // there, a notice that stands on the page above the list until the next
  // deletion.
  void confirmDeletion(FormId form, std::function<void(FormEditor::ReplyHandler)> post, SentRecord record,
                       std::function<void(const ApiResponse&)> show);

  // The list's deletion of `form` (none before its first press); its
  // notice.
  RowDeletion* deletion(FormId form) const;
  QLabel* deletionNotice() const;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  void buildHeader();
  // The empty text in place of the table (the reader has no row), or the table.
  bool showEmpty(bool empty);
  template <class T>
  DurvanTableArgs<T> tableArgs();

  Services services_;
  Config config_;
  ListPlace place_;
  DurvanScaffold* frame_;
  SideBarPanel* sideBar_;
  TableScrollController* scroll_;
  QWidget* header_;
  QWidget* aboveTable_ = nullptr;
  DurvanTable* table_;
  QLabel* empty_ = nullptr;
  OutcomeNotice* deletionNotice_ = nullptr;
  std::map<FormId, RowDeletion*> deletions_;
  bool emptyShown_ = false;
  QPointer<QLabel> title_;
  QPointer<QAbstractButton> add_;
  QString titleText_;
  QString addLabel_;
  int roundShown_ = -1;
  bool restored_ = false;
  bool rebuildPending_ = false;
};

template <class T>
DurvanTableArgs<T> ManagementListPage::tableArgs() {
  DurvanTableArgs<T> a;
  a.rowHeight = config_.rowHeight;
  a.pageSize = kPageSize;
  a.initialPage = place_.page();
  // The table also reports a page it pulled back to the last one.
  a.onPageChanged = [self = QPointer<ManagementListPage>(this)](int page) {
    if (self) self->place_.storePage(page);
  };
  a.scrollController = scroll_;
  return a;
}

template <class T>
void ManagementListPage::showRows(std::shared_ptr<const TableRows<T>> rows, std::vector<DurvanTableColumn<T>> columns,
                                  std::function<void(const T& row)> onRowTap) {
  if (showEmpty(!config_.emptyText.isEmpty() && (!rows || rows->size() == 0))) return;
  DurvanTableArgs<T> a = tableArgs<T>();
  a.onRowTap = std::move(onRowTap);
  a.rows = std::move(rows);
  a.columns = std::move(columns);
  table_->build(std::move(a));
}

// The table's question as the SQL lists of core read it.
inline ListPageQuery listPageQuery(const DurvanTableQuery& q) {
  return ListPageQuery{q.search, q.sortColumn, q.sortOrder, q.page, q.pageSize};
}

// A page read from SQL as the table shows it; an unreadable page shows no rows.
template <class T, class Page>
DurvanTablePage<T> tablePageOf(DbResult<Page> read) {
  DurvanTablePage<T> out;
  if (!read) {
    qCWarning(lcUi).noquote() << "a list page cannot be read:" << read.error().message;
    out.rows = tableRowsOf(std::vector<T>{});
    return out;
  }
  out.rows = tableRowsOf(std::move(read->rows));
  out.page = read->page;
  out.lastPage = read->lastPage;
  return out;
}

template <class T>
void ManagementListPage::showPages(std::shared_ptr<ListPageReader<T>> reader, std::vector<DurvanTableColumn<T>> columns,
                                   std::function<void(const T& row)> onRowTap,
                                   std::function<std::optional<QString>(const T& row)> hoverText) {
  if (showEmpty(!config_.emptyText.isEmpty() && !reader->hasRows())) return;
  DurvanTableArgs<T> a = tableArgs<T>();
  a.onRowTap = std::move(onRowTap);
  a.hoverText = std::move(hoverText);
  a.readPage = [reader = std::move(reader)](const DurvanTableQuery& q) {
    return tablePageOf<T>(reader->readPage(listPageQuery(q)));
  };
  a.columns = std::move(columns);
  table_->build(std::move(a));
}

}  // namespace mezalo
