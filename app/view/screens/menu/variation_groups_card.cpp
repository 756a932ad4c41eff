/*
 * Builds the card once, top down: the constructor lays out the header and one block per group, and
 * each block nests either option rows with their recipe panels or tray entries with a picker.
 * Widgets read the groups only while they are built; afterwards their handlers write back through
 * the editor, addressing it by the indexes g, o and e captured at build time. Those indexes fit
 * only while the card mirrors the groups, so each handler that adds or removes something must end
 * by asking for a rebuild.
 */
#include "view/screens/menu/variation_groups_card.h"
#include "view/base/controls/text_label.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "controllers/menu/variation_groups_editor.h"
#include "controllers/shell/theme_controller.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/menu/product_form_parts.h"
#include "view/screens/menu/product_usage_panel.h"

namespace mezalo {

namespace {

using EntryKind = VariationGroupsEditor::EntryField;

// Object names carry the indexes, counted from 0: name2("groupName", 3) gives "groupName_3", and
// name3("optionRow", 0, 2) gives "optionRow_0_2".
QString name2(const char* base, std::size_t a) { return QStringLiteral("%1_%2").arg(QLatin1String(base)).arg(a); }
QString name3(const char* base, std::size_t a, std::size_t b) {
  return QStringLiteral("%1_%2_%3").arg(QLatin1String(base)).arg(a).arg(b);
}

// A field of the card: its title shown only when `showTitle`.
CustomTextField* cardField(const QString& title, const QString& hint, const QString& text, bool showTitle,
                           QWidget* parent, const QString& objectName, bool amount = false) {
  CustomTextField::Options o;
  o.title = title;
  o.hintText = hint;
  o.showTitle = showTitle;
  o.isAmount = amount;
  o.height = 44;
  o.fillColor = QColor(activeTheme().background);
  auto* field = new CustomTextField(o, parent);
  field->setObjectName(objectName);
  // The text is set before the caller connects to `changed`, so filling a field with its stored
  // value does not write back into the groups.
  field->setText(text);
  return field;
}

// A row on wide windows, a column otherwise.
QBoxLayout* lineOrColumn(bool line) {
  // The casts give both branches one type, since QHBoxLayout* and QVBoxLayout* do not convert to
  // each other. The layout is created without a parent; the caller must add it to another layout,
  // which then owns it.
  auto* layout = line ? static_cast<QBoxLayout*>(new QHBoxLayout) : static_cast<QBoxLayout*>(new QVBoxLayout);
  layout->setSpacing(10);
  return layout;
}

}  // namespace

// The three width flags are worked out here once, so a later resize changes nothing until a new
// card is built. kOneRowWidth itself still counts as narrow: a width of 1000 stacks name and kind,
// 1001 puts them in one row.
VariationGroupsCard::VariationGroupsCard(VariationGroupsEditor& groups, ProductController& products, int windowWidth,
                                         std::function<void()> rebuild, QWidget* dialogOwner, QWidget* parent)
    : QWidget(parent),
      groups_(groups),
      products_(products),
      rebuild_(std::move(rebuild)),
      dialogOwner_(dialogOwner),
      oneRow_(windowWidth > kOneRowWidth),
      desktopLike_(PlatformHelper::isDesktopLike(windowWidth)),
      mobileLike_(PlatformHelper::isMobileLike(windowWidth)) {
  setObjectName(QStringLiteral("variationGroupsCard"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  RoundedBox* card = formCard(this, "variationGroupsBox");
  card->setRadius(15);
  outer->addWidget(card);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 12, 16, 16);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->addWidget(textLabel(QStringLiteral("تغییرات غذا"), 17, true, card));
  header->addStretch();
  // Mobile-like windows get the icon without its text, to leave room for the card's title.
  QToolButton* add = iconButton(AppIcon::Edit, mobileLike_ ? QString() : QStringLiteral("افزودن تغییرات جدید "), card,
                                QStringLiteral("addGroup"));
  connect(add, &QToolButton::clicked, this, [this] {
    groups_.addGroup();
    changedShape();
  });
  header->addWidget(add);
  column->addLayout(header);

  for (std::size_t g = 0; g < groups_.size(); ++g) column->addWidget(groupBlock(g, card));
}

// Handlers call this as their last step, because the page may replace this card in response; code
// after it must not rely on the card or its indexes. An empty callback is allowed and leaves the
// card as it was drawn.
void VariationGroupsCard::changedShape() {
  if (rebuild_) rebuild_();
}

QWidget* VariationGroupsCard::groupBlock(std::size_t g, QWidget* parent) {
  const ThemeData t = activeTheme();
  // This reference is for building only. The lambdas below capture g and go through groups_ again,
  // because adding or removing groups later could leave a stored reference dangling.
  const Variations& group = groups_.group(g);
  auto* block = new RoundedBox(parent);
  block->setObjectName(name2("groupBlock", g));
  block->setFill(QColor(t.secondaryHeader));
  block->setRadius(12);
  auto* column = new QVBoxLayout(block);
  column->setContentsMargins(12, 10, 12, 12);
  column->setSpacing(10);

  // The required flag and the removal of the whole group.
  auto* top = new QHBoxLayout;
  QCheckBox* required =
      formCheck(QStringLiteral("اجباری"), group.required == VariationRequired::on, block, name2("groupRequired", g));
  // `clicked` comes from the user's press and not from setChecked, so drawing the initial tick
  // triggers nothing. The tick state is not passed on: the editor is told only which group to
  // toggle, and the rebuild shows the result.
  connect(required, &QCheckBox::clicked, this, [this, g] {
    groups_.toggleRequired(g);
    changedShape();
  });
  top->addWidget(required);
  top->addStretch();
  QToolButton* remove = iconButton(AppIcon::Delete, QStringLiteral("حذف کل این تغییر"), block, name2("groupRemove", g),
                                   QColor(t.schemeError));
  connect(remove, &QToolButton::clicked, this, [this, g] {
    groups_.removeGroup(g);
    changedShape();
  });
  top->addWidget(remove);
  column->addLayout(top);

  // Name and kind: one row on wide windows, one under the other otherwise.
  QBoxLayout* kind = lineOrColumn(oneRow_);
  CustomTextField* name = cardField(QStringLiteral("عنوان تغییر"), QStringLiteral("عنوان تغییر را وارد کنید"),
                                    QString::fromStdString(group.name), desktopLike_, block, name2("groupName", g));
  connect(name, &CustomTextField::changed, this, [this, g](const QString& text) { groups_.setName(g, text); });
  kind->addWidget(name, 2);
  auto* boxes = new QHBoxLayout;
  // The two boxes are independent check boxes, not an exclusive button group. What keeps them
  // consistent is the rebuild after each click, which draws both from group.type; a group of type
  // collection leaves both unticked.
  QCheckBox* multi =
      formCheck(QStringLiteral("انتخاب چندگانه"), group.type == VariationType::multi, block, name2("groupMulti", g));
  QCheckBox* single =
      formCheck(QStringLiteral("انتخاب تکی"), group.type == VariationType::single, block, name2("groupSingle", g));
  connect(multi, &QCheckBox::clicked, this, [this, g] {
    groups_.chooseMultiple(g);
    changedShape();
  });
  connect(single, &QCheckBox::clicked, this, [this, g] {
    groups_.chooseSingle(g);
    changedShape();
  });
  boxes->addWidget(multi);
  boxes->addWidget(single);
  if (!oneRow_) boxes->addStretch();
  kind->addLayout(boxes);
  // Only a multi group shows its bounds, so switching the kind has to rebuild the card for these
  // fields to appear or go.
  if (group.type == VariationType::multi) {
    auto* bounds = new QHBoxLayout;
    bounds->setSpacing(10);
    CustomTextField* min = cardField(QStringLiteral("حداقل گزینه"), QStringLiteral("حداقل تغییر را وارد کنید"),
                                     QString::number(group.min), true, block, name2("groupMin", g));
    // This is a hint for on-screen keyboards, not a validator: other characters can still be typed
    // or pasted, and setMinText receives the text as it stands.
    min->lineEdit()->setInputMethodHints(Qt::ImhDigitsOnly);
    CustomTextField* max = cardField(QStringLiteral("حداکثر گزینه"), QStringLiteral("حداکثر تغییر را وارد کنید"),
                                     QString::number(group.max), true, block, name2("groupMax", g));
    connect(min, &CustomTextField::changed, this, [this, g](const QString& text) { groups_.setMinText(g, text); });
    connect(max, &CustomTextField::changed, this, [this, g](const QString& text) { groups_.setMaxText(g, text); });
    bounds->addWidget(min);
    bounds->addWidget(max);
    kind->addLayout(bounds, 2);
  }
  column->addLayout(kind);

  // The type decides which list is drawn: a collection shows `collections` and the tray picker,
  // while single and multi both show `values` and the add button.
  if (group.type == VariationType::collection) {
    for (std::size_t e = 0; e < group.collections.size(); ++e) column->addWidget(entryBlock(g, e, block));
    column->addWidget(trayPicker(g, block));
  } else {
    for (std::size_t o = 0; o < group.values.size(); ++o) column->addWidget(optionRow(g, o, block));
    QToolButton* addOption =
        iconButton(AppIcon::Edit, QStringLiteral("افزودن گزینه جدید "), block, name2("addOption", g));
    connect(addOption, &QToolButton::clicked, this, [this, g] {
      groups_.addOption(g);
      changedShape();
    });
    column->addWidget(addOption, 0, Qt::AlignLeading);
  }
  return block;
}

QWidget* VariationGroupsCard::optionRow(std::size_t g, std::size_t o, QWidget* parent) {
  const ThemeData t = activeTheme();
  const VariationValue& option = groups_.group(g).values[o];
  auto* holder = new QWidget(parent);
  holder->setObjectName(name3("optionRow", g, o));
  setRole(holder, "transparent");
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);

  QBoxLayout* line = lineOrColumn(desktopLike_);
  // The stored default has three states, and only an explicit true ticks the box: unset and false
  // look the same here.
  QCheckBox* byDefault = formCheck(QStringLiteral("پیشفرض"), option.defaultOptions == std::optional<bool>(true), holder,
                                   name3("optionDefault", g, o));
  connect(byDefault, &QCheckBox::clicked, this, [this, g, o](bool ticked) {
    groups_.tapDefault(g, o, ticked);
    changedShape();
  });
  // On desktop-like windows the fields beside this box carry a title above their input, so bottom
  // alignment puts the box level with the inputs. The remove button at the end of the line follows
  // the same rule.
  line->addWidget(byDefault, 0, desktopLike_ ? Qt::AlignBottom : Qt::Alignment());
  CustomTextField* label = cardField(QStringLiteral("نام گزینه"), QStringLiteral("نام گزینه را وارد کنید"),
                                     QString::fromStdString(option.label.value_or(std::string())), desktopLike_, holder,
                                     name3("optionLabel", g, o));
  // Typing does not call changedShape: a rebuild on each keystroke would replace the field being
  // edited and lose its focus and cursor.
  connect(label, &CustomTextField::changed, this,
          [this, g, o](const QString& text) { groups_.setOptionLabel(g, o, text); });
  line->addWidget(label, 2);
  CustomTextField* price = cardField(QStringLiteral("قیمت گزینه"), QStringLiteral("قیمت گزینه را وارد کنید"),
                                     VariationGroupsEditor::optionPriceText(option.optionPrice), desktopLike_, holder,
                                     name3("optionPrice", g, o), true);
  connect(price, &CustomTextField::changed, this,
          [this, g, o](const QString& text) { groups_.setOptionPriceText(g, o, text); });
  line->addWidget(price, 2);
  QToolButton* remove = iconButton(AppIcon::Delete, {}, holder, name3("optionRemove", g, o), QColor(t.schemeError));
  connect(remove, &QToolButton::clicked, this, [this, g, o] {
    groups_.removeOption(g, o);
    changedShape();
  });
  line->addWidget(remove, 0, desktopLike_ ? Qt::AlignBottom : Qt::AlignHCenter);
  column->addLayout(line);

  // The dialog may outlive this card (a pick makes the page rebuild): its
  // action holds the page's groups and rebuild, not the card.
  VariationGroupsEditor* groups = &groups_;
  // A copy of the callback, so it stays valid after this card is gone. The lambdas below therefore
  // call it directly, with their own check for an empty one, instead of going through
  // changedShape, which needs the card.
  const std::function<void()> rebuild = rebuild_;
  auto* usage = new OptionUsagePanel(
      option.product_usage, desktopLike_, products_,
      [groups, rebuild, g, o](ProductUsageVariationValueModel row) {
        groups->addOptionUsage(g, o, std::move(row));
        if (rebuild) rebuild();
      },
      [groups, rebuild, g, o](std::size_t position) {
        groups->removeOptionUsage(g, o, position);
        if (rebuild) rebuild();
      },
      name3("optionUsage", g, o), dialogOwner_, holder);
  column->addWidget(usage);
  return holder;
}

QWidget* VariationGroupsCard::entryBlock(std::size_t g, std::size_t e, QWidget* parent) {
  const ThemeData t = activeTheme();
  const VariationCollectionValue& entry = groups_.group(g).collections[e];
  auto* holder = new QWidget(parent);
  holder->setObjectName(name3("entryBlock", g, e));
  setRole(holder, "transparent");
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);

  auto* top = new QHBoxLayout;
  // An entry stores only the food's id; its name is looked up in the product list at each build.
  QLabel* food = textLabel(VariationGroupsEditor::foodName(entry.food_id, products_.products()), 15, true, holder);
  food->setObjectName(name3("entryName", g, e));
  top->addWidget(food);
  top->addStretch();
  QToolButton* remove = iconButton(AppIcon::Delete, QStringLiteral("حذف غذا در سینی"), holder,
                                   name3("entryRemove", g, e), QColor(t.schemeError));
  connect(remove, &QToolButton::clicked, this, [this, g, e] {
    groups_.removeEntry(g, e);
    changedShape();
  });
  top->addWidget(remove);
  column->addLayout(top);

  struct Spec {
    EntryKind field;
    const char* title;
    const char* hint;
    const char* name;
  };
  // The order here is the order on screen. Each line ties a field to its texts and its object
  // name, so for group 0 and entry 1 the Count line gives "entryCount_0_1", and both reading and
  // writing use the same EntryKind.
  static const Spec specs[] = {
      {EntryKind::Min, "حداقل تعداد", "حداقل تعداد را وارد کنید", "entryMin"},
      {EntryKind::Max, "حداکثر تعداد", "حداکثر تعداد را وارد کنید", "entryMax"},
      {EntryKind::Count, "تعداد پیشفرض", "تعداد پیشفرض را وارد کنید", "entryCount"},
      {EntryKind::Discount, "تخفیف روی غذای سینی", "تخفیف روی غذای سینی را وارد کنید", "entryDiscount"},
  };
  QBoxLayout* fields = lineOrColumn(desktopLike_);
  for (const Spec& s : specs) {
    // The titles and hints are Persian text in plain char literals, hence fromUtf8; a Latin-1
    // conversion, enough for the ASCII object names, would garble them.
    CustomTextField* field =
        cardField(QString::fromUtf8(s.title), QString::fromUtf8(s.hint),
                  VariationGroupsEditor::entryText(entry, s.field), true, holder, name3(s.name, g, e));
    const EntryKind which = s.field;
    connect(field, &CustomTextField::changed, this,
            [this, g, e, which](const QString& text) { groups_.setEntryText(g, e, which, text); });
    fields->addWidget(field, 1);
  }
  column->addLayout(fields);
  column->addWidget(formDivider(holder));
  return holder;
}

// A combo box used as an add menu: it holds no lasting choice, and each pick adds an entry to the
// group and has the card rebuilt.
QWidget* VariationGroupsCard::trayPicker(std::size_t g, QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setObjectName(name2("trayPicker", g));
  combo->setPlaceholderText(QStringLiteral("افزودن غذا به سیینی"));
  combo->setMinimumHeight(44);
  combo->setCursor(Qt::PointingHandCursor);
  const QIcon add = AppIcons::icon(AppIcon::Add, 18, QColor(activeTheme().primary));
  // Name and id are copied into the item, so the product pointers are not needed after the loop. A
  // product without a name gives an empty line, and one without an id carries 0.
  for (const ProductModel* p : groups_.trayChoices(g, products_.products()))
    combo->addItem(add, QString::fromStdString(p->name.value_or(std::string())),
                   QVariant::fromValue(p->id.value_or(0)));
  // With no current item the box shows its placeholder instead of a food's name.
  combo->setCurrentIndex(-1);
  // `activated` reports picks by the user only, so the setCurrentIndex call above adds no entry.
  // The id is read from the combo before changedShape, which may lead to the combo being replaced.
  connect(combo, &QComboBox::activated, this, [this, g, combo](int index) {
    if (index < 0) return;
    groups_.addEntry(g, combo->itemData(index).toLongLong());
    changedShape();
  });
  return combo;
}

}  // namespace mezalo
