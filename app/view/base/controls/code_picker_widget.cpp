/*
 * Lets the user pick a country's dialling code from a searchable dialog opened by clicking a small
 * flag-and-code widget. The dialog's items carry an index into its row list, so searching hides
 * rows without disturbing the link to their countries. The widget keeps its selection as an index
 * into its own country list, and its labels follow only when refresh() runs after that index
 * changes. Opening doesn't block: the result comes back through the dialog's finished signal,
 * which also removes the veil.
 */
#include "view/base/controls/code_picker_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include "view/base/theme/painted_icons.h"

namespace mezalo {

namespace {

constexpr int kFlagWidth = 25;
constexpr int kFlagHeight = 17;

// The grey veil at 50 % over the window while the country list is open.
class Veil : public QWidget {
public:
  explicit Veil(QWidget* window) : QWidget(window) {
    // The veil only paints; the dialog's modality is what holds back input to the window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(window->rect());
  }

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128, 128));
  }
};

QString rowText(const CountryCode& c) { return c.name + QStringLiteral("  ") + c.dialCode; }

}  // namespace

// Favourites come first in rows_, so with two favourites rows 0 and 1 are theirs and row 2 is the
// first of the full list. A country given in both lists gets two rows.
CountryPickerDialog::CountryPickerDialog(const QList<CountryCode>& countries, const QList<CountryCode>& favourites,
                                         const QColor& background, QWidget* parent)
    : QDialog(parent), rows_(favourites + countries) {
  setObjectName(QStringLiteral("countryPickerDialog"));
  setModal(true);
  setMaximumSize(400, 500);
  resize(400, 500);
  // An invalid colour, such as a default-constructed QColor, leaves the inherited palette alone.
  if (background.isValid()) {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, background);
    setPalette(pal);
    setAutoFillBackground(true);
  }
  auto* layout = new QVBoxLayout(this);
  search_ = new QLineEdit(this);
  search_->setObjectName(QStringLiteral("countrySearch"));
  search_->setClearButtonEnabled(true);
  layout->addWidget(search_);
  list_ = new QListWidget(this);
  list_->setObjectName(QStringLiteral("countryList"));
  for (qsizetype i = 0; i < rows_.size(); ++i) {
    auto* item = new QListWidgetItem(QIcon(PaintedIcons::countryBadge(rows_[i].code, kFlagWidth, kFlagHeight)),
                                     rowText(rows_[i]), list_);
    item->setData(Qt::UserRole, int(i));
    // A line under the favourites.
    if (i == favourites.size() - 1) item->setData(Qt::AccessibleDescriptionRole, QStringLiteral("last favourite"));
  }
  layout->addWidget(list_);
  connect(search_, &QLineEdit::textChanged, this, &CountryPickerDialog::filter);
  connect(list_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
    // chosen() reads the current row, so it is set before accept() emits finished.
    list_->setCurrentItem(item);
    accept();
  });
  connect(list_, &QListWidget::itemActivated, this, [this] { accept(); });
}

std::optional<CountryCode> CountryPickerDialog::chosen() const {
  const QListWidgetItem* item = list_->currentItem();
  // The search may have hidden the current row; that counts as no choice.
  if (!item || item->isHidden()) return std::nullopt;
  return rows_.value(item->data(Qt::UserRole).toInt());
}

// The match is exact and case-sensitive. An unknown code returns false and leaves the dialog open.
bool CountryPickerDialog::choose(const QString& code) {
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    if (rows_.value(item->data(Qt::UserRole).toInt()).code == code) {
      list_->setCurrentItem(item);
      accept();
      return true;
    }
  }
  return false;
}

void CountryPickerDialog::filter(const QString& text) {
  const QString needle = text.trimmed();
  for (int i = 0; i < list_->count(); ++i) {
    QListWidgetItem* item = list_->item(i);
    const CountryCode& c = rows_.at(item->data(Qt::UserRole).toInt());
    // A match anywhere in a field is enough, so "98" finds "+98".
    const bool show = needle.isEmpty() || c.name.contains(needle, Qt::CaseInsensitive) ||
                      c.code.contains(needle, Qt::CaseInsensitive) || c.dialCode.contains(needle);
    item->setHidden(!show);
  }
}

CodePickerWidget::CodePickerWidget(QWidget* parent) : QWidget(parent), countries_(CountryCodes::countryList()) {
  setObjectName(QStringLiteral("codePicker"));
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(5);
  flag_ = new QLabel(this);
  flag_->setObjectName(QStringLiteral("codePickerFlag"));
  flag_->setFixedWidth(kFlagWidth);
  code_ = new QLabel(this);
  code_->setObjectName(QStringLiteral("codePickerCode"));
  // A dialling code reads left to right in every language.
  code_->setLayoutDirection(Qt::LeftToRight);
  code_->setTextFormat(Qt::PlainText);
  // The label's width hint is ignored, so a long code can't widen the widget; the label takes what
  // the flag leaves.
  code_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  row->addWidget(flag_);
  row->addWidget(code_, 1);
  refresh();
}

void CodePickerWidget::setInitialSelection(const QString& selection) {
  // Repeating the same text keeps a country picked since then: after "+98" and a pick from the
  // list, a second "+98" changes nothing.
  if (selection == initialSelection_) return;
  initialSelection_ = selection;
  selected_ = CountryCodes::selectionIndex(countries_, selection);
  refresh();
}

// Takes effect at the next opening, as an open dialog holds its own rows.
void CodePickerWidget::setFavorites(const QStringList& favorites) {
  favourites_ = CountryCodes::favourites(countries_, favorites);
}

void CodePickerWidget::setTextStyle(const QFont& font, const QColor& colour) {
  code_->setFont(font);
  QPalette pal = code_->palette();
  pal.setColor(QPalette::WindowText, colour);
  code_->setPalette(pal);
}

void CodePickerWidget::showCountryCodePickerDialog() {
  if (dialog_) return;
  QWidget* top = window();
  auto* veil = new Veil(top);
  veil->show();
  veil->raise();
  dialog_ = new CountryPickerDialog(countries_, favourites_, dialogColor_, top);
  // The pick is read before the dialog is let go, and deleteLater() is used because the dialog is
  // still emitting this signal. Clearing dialog_ lets the next click open a new one.
  connect(dialog_, &QDialog::finished, this, [this, veil](int result) {
    delete veil;
    CountryPickerDialog* dialog = dialog_;
    const std::optional<CountryCode> picked = result == QDialog::Accepted ? dialog->chosen() : std::nullopt;
    dialog->deleteLater();
    dialog_ = nullptr;
    if (!picked) return;
    // The dialog's row number can't be used here, since favourites shift it; the country is looked
    // up by value, falling back to the first entry.
    selected_ = countries_.indexOf(*picked);
    if (selected_ < 0) selected_ = 0;
    refresh();
    publishSelection();
  });
  dialog_->open();
}

void CodePickerWidget::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing outside the widget cancels the click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) showCountryCodePickerDialog();
  QWidget::mouseReleaseEvent(event);
}

void CodePickerWidget::refresh() {
  const CountryCode& c = selection();
  flag_->setPixmap(PaintedIcons::countryBadge(c.code, kFlagWidth, kFlagHeight));
  flag_->setToolTip(c.name);
  code_->setText(c.dialCode);
}

// Runs only after a pick in the dialog, even of the same country; setInitialSelection() stays
// silent.
void CodePickerWidget::publishSelection() { Q_EMIT changed(selection()); }

}  // namespace mezalo
