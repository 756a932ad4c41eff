/*
 * Fills the three management lists of the menu: products, categories and add-ons. A change in the
 * product controller asks the page for a rebuild, and build() then sets the header and hands the
 * table a copy of the controller's list with newly made columns. The cells call back through a
 * guarded pointer to the page, as they may fire after it is gone. Switches and deletions share two
 * helpers here, while adding and editing go to the controller for products and to a dialog for the
 * other two.
 */
#include "view/screens/menu/menu_list_pages.h"

#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/restaurant/user_controller.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_image.h"
#include "view/screens/menu/menu_dialogs.h"

namespace mezalo {

namespace {

constexpr int kListPictureSide = 70;

// A missing name becomes an empty string, so the cell and the column's value need no check of
// their own.
QString nameOf(const std::optional<std::string>& name) { return QString::fromStdString(name.value_or(std::string())); }

// Gives 0 while no permission is loaded; the wording is then chosen for 0 until the user
// controller reports a change.
std::int64_t vendorType(const UserController& users) {
  const auto& permission = users.permission();
  return permission ? permission->vendorType : 0;
}

// The rows of a list the controller holds, shared with the table until the next build.
template <class T>
std::shared_ptr<const std::vector<T>> shared(const std::vector<T>& list) {
  // Copies the vector, so the rows in the table stay intact when the controller changes or
  // replaces its own list.
  return std::make_shared<const std::vector<T>>(list);
}

// A menu row's deletion through the list's form protocol (the controller
// shows a refusal itself).
void deleteRow(ManagementListPage& page, ProductController& products, ProductController::MenuKind kind,
               std::int64_t id) {
  // Gathers what differs between the three kinds: the form that tracks the deletion, the table
  // named in the sent record and the list's title for it.
  struct Kind {
    FormId form;
    const char* table;
    QString list;
  };
  // The last branch takes every kind that is neither product nor category, so a new kind would be
  // deleted as an add-on until it gets a branch. Deleting category 7 yields the form
  // DeleteCategory and a record for the table "categories" with id 7.
  const Kind k = kind == ProductController::MenuKind::Product
                     ? Kind{FormId::DeleteProduct, "food", QStringLiteral("منو")}
                 : kind == ProductController::MenuKind::Category
                     ? Kind{FormId::DeleteCategory, "categories", QStringLiteral("فهرست دسته بندی‌ها")}
                     : Kind{FormId::DeleteAddOn, "add_ons", QStringLiteral("فهرست افزودنی‌ها")};
  // The request is passed as a function and not sent here, so that it can wait for the user's
  // answer. It holds the controller by reference, which must therefore outlive the page's question
  // and the request.
  page.confirmDeletion(
      k.form,
      [&products, kind, id](FormEditor::ReplyHandler done) {
        products.deleteItem(kind, deletionBody(id), std::move(done));
      },
      SentRecord::deleted(products.database(), {k.table, {{"id", id}}, k.list}),
      [](const ApiResponse& reply) { showDeleteReply(reply, RefusalShown::ByController); });
}

void switchStatus(ProductController& products, ProductController::MenuKind kind, std::int64_t id, bool on) {
  // A result that tests false brings up the general error message; a success shows nothing from
  // here.
  if (auto switched = products.switchStatus(kind, statusBody(id, on)); !switched)
    showCustomSnackBar(ErrorSnackBar::genericError(), true);
}

}  // namespace

// ---- Menu items -------------------------------------------------------------

ProductsList::ProductsList(const Services& services, QWidget* parent)
    : ManagementListPage(services, {QStringLiteral("productsList"), PageId::ProductsList, 0, RoundAdd::OnMobileLike},
                         parent),
      products_(services.products()) {
  connect(&products_, &ProductController::changed, this, &ProductsList::requestRebuild);
  // The title and the add label depend on the vendor type, so this list also follows the user
  // controller, which the other two lists do not.
  connect(&services.users(), &UserController::changed, this, &ProductsList::requestRebuild);
  // The first fill is started here because build() is virtual: during the base class's constructor
  // this class's version could not be reached yet.
  rebuild();
}

void ProductsList::build() {
  const ProductsListWording wording = productsListWording(vendorType(pageServices().users()));
  setHeader(wording.title, wording.addLabel);
  auto list = shared(products_.products());
  // The order is a list of row indices, which leaves the items themselves where they are: with
  // item 0 off and item 1 on it is 1, 0. It has to be worked out before the next line moves the
  // list away.
  std::vector<std::uint32_t> order = onBeforeOff(*list);
  showRows<ProductModel>(std::make_shared<PickedRows<ProductModel>>(std::move(list), std::move(order)), tableColumns());
}

// Id 0 asks for a new product; a row's edit button makes the same call with the id of its product.
void ProductsList::add() { products_.getProduct(0, true); }

void ProductsList::status(std::int64_t id, bool on) {
  switchStatus(products_, ProductController::MenuKind::Product, id, on);
}

void ProductsList::deleteItem(std::int64_t id) {
  deleteRow(*this, products_, ProductController::MenuKind::Product, id);
}

// Describes each column by its heading, the value it stands for, the maker of its cell, its weight
// and its fit. The picture and the buttons have no value to give and leave that part empty. The
// numbers given to giveUp rise in the order in which a narrow list drops the columns, from 1 for
// the picture to 4 for the buttons.
std::vector<DurvanTableColumn<ProductModel>> ProductsList::tableColumns() {
  using V = ColumnValue<ProductModel>;
  // Turns null when the page is destroyed, so a callback still held by a cell can tell and do
  // nothing.
  QPointer<ProductsList> self(this);
  std::vector<DurvanTableColumn<ProductModel>> c;
  // The name and the price are the row's key figures, the name what the row
  // is about. Where the list is narrow it gives up the picture, the
  // category, then the switch and the edit and delete: they stand under the
  // row's columns.
  c.push_back({QStringLiteral("تصویر"),
               {},
               [splash = pageServices().splash](const ProductModel& p) -> QWidget* {
                 // The captured splash is called when the cell is made, so the picture address
                 // uses the settings of that moment and not those of the time the columns were
                 // built.
                 return new CustomImage(pictureAddress(productPictureBase(splash()), p.image), kListPictureSide,
                                        kListPictureSide);
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(1, "a picture of what the name already names")});
  c.push_back({QStringLiteral("نام"), V::text([](const ProductModel& p) { return nameOf(p.name); }),
               [](const ProductModel& p) { return textCell(nameOf(p.name), 2); }, ColumnWeight::key,
               ColumnFit::whoOrWhatColumn()});
  // One function serves both the column's value and its cell, so the two cannot name different
  // categories.
  const auto category = [localization = pageServices().localization](const ProductModel& p) {
    return categoryNameOf(p, localization());
  };
  c.push_back({QStringLiteral("دسته بندی"), V::text(category),
               [category](const ProductModel& p) { return textCell(category(p), 1); }, ColumnWeight::normal,
               ColumnFit::giveUp(2, "the group the item is shown in, chosen on the category page too")});
  // The value and the cell read the same price in two ways: shownAmount gives the figure for the
  // column, getPrice the text that the cell shows.
  c.push_back({QStringLiteral("قیمت"), V::money([](const ProductModel& p) { return shownAmount(p.price); }),
               [](const ProductModel& p) { return textCell(PriceHelper::getPrice(p.price), 1); }, ColumnWeight::key});
  c.push_back({QStringLiteral("وضعیت"), V::text([](const ProductModel& p) { return activeText(p.status); }),
               [self](const ProductModel& p) {
                 // The id is copied out of the row, as the callback outlives the reference to the
                 // product. The true asks for the loading overlay while the switch is under way,
                 // which the add-on list leaves out.
                 return switchCell(isSwitchedOn(p.status), true, [self, id = p.id.value_or(0)](bool on) {
                   if (self) self->status(id, on);
                 });
               },
               ColumnWeight::normal, ColumnFit::giveUp(3, "its switch works as well under the row")});
  c.push_back({actionsTitle(),
               {},
               [self](const ProductModel& p) {
                 const std::int64_t id = p.id.value_or(0);
                 return actionsCell(
                     [self, id] {
                       // The controller is reached through the page, so the one check of the
                       // pointer covers both.
                       if (self) self->products_.getProduct(id, true);
                     },
                     [self, id] {
                       if (self) self->deleteItem(id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(4, "its buttons work as well under the row")});
  return c;
}

// ---- Categories -------------------------------------------------------------

CategoryScreen::CategoryScreen(const Services& services, QWidget* parent)
    : ManagementListPage(
          services, {QStringLiteral("categoryScreen"), PageId::CategoryScreen, 0, RoundAdd::BelowDesktopLike}, parent),
      products_(services.products()) {
  // The header has fixed wording here, so the product controller is the one source of changes to
  // follow.
  connect(&products_, &ProductController::changed, this, &CategoryScreen::requestRebuild);
  rebuild();
}

void CategoryScreen::build() {
  setHeader(QStringLiteral("لیست تمام دسته بندی ها"), QStringLiteral("افزودن دسته بندی جدید"));
  showRows<CategoryModel>(tableRowsOf(shared(products_.categories())), tableColumns());
}

void CategoryScreen::add() {
  // Without a category the dialog opens for adding. The picture address is worked out at the
  // moment of opening.
  CategoryAdd::openDialog(this, products_, categoryPictureBase(pageServices().splash()), std::nullopt);
}

std::vector<DurvanTableColumn<CategoryModel>> CategoryScreen::tableColumns() {
  using V = ColumnValue<CategoryModel>;
  QPointer<CategoryScreen> self(this);
  std::vector<DurvanTableColumn<CategoryModel>> c;
  // The name is the row's key and what it is about. Where the list is narrow
  // it gives up the picture, the priority, then the switch and the edit and
  // delete: they stand under the row's columns.
  c.push_back({QStringLiteral("تصویر"),
               {},
               [splash = pageServices().splash](const CategoryModel& k) -> QWidget* {
                 // A category without a picture gets no widget at all, whereas the product list
                 // makes an image for each row.
                 if (!k.image || k.image->empty()) return nullptr;
                 return new CustomImage(pictureAddress(categoryPictureBase(splash()), k.image), kListPictureSide,
                                        kListPictureSide);
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(1, "a picture of what the name already names")});
  c.push_back({QStringLiteral("نام"), V::text([](const CategoryModel& k) { return nameOf(k.name); }),
               [](const CategoryModel& k) { return textCell(nameOf(k.name), 2); }, ColumnWeight::key,
               ColumnFit::whoOrWhatColumn()});
  // The priority is given as a number, so that 10 counts as more than 9, which as text it would
  // not. A missing priority counts as 0 in both the value and the cell.
  c.push_back({QStringLiteral("اولویت"),
               V::number([](const CategoryModel& k) { return static_cast<double>(k.priority.value_or(0)); }),
               [](const CategoryModel& k) { return textCell(QString::number(k.priority.value_or(0)), 1); },
               ColumnWeight::normal, ColumnFit::giveUp(2, "the order of the categories, which the menu shows")});
  // The column's value is the status as a digit, while the product list gives it as a word.
  c.push_back({QStringLiteral("وضعیت"), V::text([](const CategoryModel& k) { return onOffDigit(k.status); }),
               [self](const CategoryModel& k) {
                 return switchCell(isSwitchedOn(k.status), true, [self, id = k.id.value_or(0)](bool on) {
                   if (self) switchStatus(self->products_, ProductController::MenuKind::Category, id, on);
                 });
               },
               ColumnWeight::normal, ColumnFit::giveUp(3, "its switch works as well under the row")});
  c.push_back({actionsTitle(),
               {},
               [self](const CategoryModel& k) {
                 // Editing needs the whole category, so the callback keeps a copy of it as it was
                 // when the cell was made; deleting needs the id alone.
                 return actionsCell(
                     [self, k] {
                       if (self)
                         CategoryAdd::openDialog(self, self->products_,
                                                 categoryPictureBase(self->pageServices().splash()), k);
                     },
                     [self, id = k.id.value_or(0)] {
                       // The page must be checked before it is dereferenced, since deleteRow takes
                       // it by reference and asks its question there.
                       if (!self) return;
                       deleteRow(*self, self->products_, ProductController::MenuKind::Category, id);
                     });
               },
               ColumnWeight::normal,
               ColumnFit::giveUp(4, "its buttons work as well under the row")});
  return c;
}

// ---- Add-ons ----------------------------------------------------------------

AddOnsScreen::AddOnsScreen(const Services& services, QWidget* parent)
    : ManagementListPage(services,
                         {QStringLiteral("addOnsScreen"), PageId::AddOnsScreen, 0, RoundAdd::BelowDesktopLike}, parent),
      products_(services.products()) {
  // Connected before the first fill, so a change reported from then on leads to a rebuild.
  connect(&products_, &ProductController::changed, this, &AddOnsScreen::requestRebuild);
  rebuild();
}

void AddOnsScreen::build() {
  setHeader(QStringLiteral("لیست تمام افزونه ها"), QStringLiteral("افزودن افزونه جدید"));
  // The rows keep the order in which the controller holds them; putting those switched on first is
  // done for products alone.
  showRows<AddOnModel>(tableRowsOf(shared(products_.addOns())), tableColumns());
}

// No add-on is given, so the dialog opens for adding; unlike the category dialog it needs no
// picture address.
void AddOnsScreen::add() { AddOnsAdd::openDialog(this, products_, std::nullopt); }

std::vector<DurvanTableColumn<AddOnModel>> AddOnsScreen::tableColumns() {
  using V = ColumnValue<AddOnModel>;
  QPointer<AddOnsScreen> self(this);
  std::vector<DurvanTableColumn<AddOnModel>> c;
  // The name says what the add-on is; the list gives up none of its four.
  c.push_back({QStringLiteral("نام"), V::text([](const AddOnModel& a) { return nameOf(a.name); }),
               [](const AddOnModel& a) { return textCell(nameOf(a.name), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  // This column and the two after it name no weight or fit and take the defaults of the column
  // type.
  c.push_back({QStringLiteral("قیمت"), V::money([](const AddOnModel& a) { return shownAmount(a.price); }),
               [](const AddOnModel& a) { return textCell(PriceHelper::getPrice(a.price), 1); }});
  c.push_back({QStringLiteral("وضعیت"), V::text([](const AddOnModel& a) { return onOffDigit(a.status); }),
               [self](const AddOnModel& a) {
                 // The add-on's switch leaves the page usable: no overlay.
                 return switchCell(isSwitchedOn(a.status), false, [self, id = a.id.value_or(0)](bool on) {
                   // The same helper as for categories, with another kind: the kind tells the
                   // controller which sort of item the id belongs to.
                   if (self) switchStatus(self->products_, ProductController::MenuKind::AddOn, id, on);
                 });
               }});
  c.push_back({actionsTitle(), {}, [self](const AddOnModel& a) {
                 return actionsCell(
                     [self, a] {
                       // The dialog starts from the copy of the add-on kept by this cell, so it
                       // can open even if the controller's list has changed since.
                       if (self) AddOnsAdd::openDialog(self, self->products_, a);
                     },
                     [self, id = a.id.value_or(0)] {
                       // As with categories, a page that is gone ends the deletion before any
                       // question is asked.
                       if (!self) return;
                       deleteRow(*self, self->products_, ProductController::MenuKind::AddOn, id);
                     });
               }});
  return c;
}

}  // namespace mezalo
