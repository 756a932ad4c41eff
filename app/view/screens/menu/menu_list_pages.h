#pragma once

#include <cstdint>
#include <vector>

#include "records/menu/add_on_model.h"
#include "records/menu/category_model.h"
#include "records/menu/product_model.h"
#include "view/base/tables/management_list_page.h"

namespace mezalo {

struct Services;

class ProductController;

// "/products" (the page ProductsList): every menu item with its picture,
// name, category, price and on/off switch, those on before those off; the
// wording follows the restaurant's kind. Add and edit push the product
// editor over the list; deleting asks first and waits for the service.
class ProductsList : public ManagementListPage {
  Q_OBJECT
public:
  ProductsList(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<ProductModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  void status(std::int64_t id, bool on);
  void deleteItem(std::int64_t id);

  ProductController& products_;
};

// "/catagories" (the page CategoryScreen): the categories by priority with
// their picture, name, priority and on/off switch; add and edit open the
// category dialog (CategoryAdd).
class CategoryScreen : public ManagementListPage {
  Q_OBJECT
public:
  CategoryScreen(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<CategoryModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  ProductController& products_;
};

// "/addOnes" (the page AddOnsScreen): the add-ons with their name, price and
// on/off switch (which leaves the page usable: no loading overlay); add and
// edit open the add-on dialog (AddOnsAdd).
class AddOnsScreen : public ManagementListPage {
  Q_OBJECT
public:
  AddOnsScreen(const Services& services, QWidget* parent = nullptr);

  std::vector<DurvanTableColumn<AddOnModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  ProductController& products_;
};

}  // namespace mezalo
