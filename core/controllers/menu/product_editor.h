#pragma once

// The product editor's form: the menu item being created or changed, its
// availability, picture, recipe and variation groups, the check before
// sending, the request body and the handling of the reply. The page lays it
// out and writes the typed texts into it; everything it decides is here.

#include <QObject>
#include <QPointer>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "controllers/forms/form_editor.h"
#include "controllers/menu/recipe_rows.h"
#include "controllers/menu/variation_groups_editor.h"
#include "platform/file_dialog.h"
#include "records/menu/new_food.h"
#include "util/text_forms.h"

namespace mezalo {

class ProductController;
struct ApiResponse;

class ProductEditor : public FormEditor {
  Q_OBJECT
public:
  // The check's message, and the one shown when groups cannot be edited here.
  static const QString& checkMessage();
  static const QString& unreadableGroupsMessage();
  // The route of the menu item list, where a new item's accepted send leads.
  static const QString& listRoute();

  // The texts of the five fields, as typed.
  struct Texts {
    QString name;
    QString description;
    QString price;  // in the display currency, with separators
    QString discount;
    QString preparingTime;
  };

  // One entry of the category picker: its name and the category's id.
  struct CategoryEntry {
    QString name;
    std::int64_t id = 0;
  };

  // What the picture box shows.
  enum class Picture { Picked, Stored, Upload };

  // `productId` 0: a new item.
  ProductEditor(std::int64_t productId, ProductController& products, QObject* parent = nullptr);

  std::int64_t productId() const { return productId_; }
  bool isNew() const { return productId_ == 0; }

  // Fills the form once, at the page's first build: for an existing item
  // from the controller's selected item, and its recipe rows from the menu's
  // list. Later calls do nothing. When some of the item's groups cannot be
  // read, a red snack bar says so.
  void initVariations();

  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // The category picker: the listed categories in their order, and the
  // position of the chosen one (none: the picker shows its hint, also while
  // the chosen id is no longer listed).
  std::vector<CategoryEntry> categoryEntries() const;
  std::optional<std::size_t> categoryIndex() const;
  std::optional<std::int64_t> categoryId() const { return categoryId_; }
  void chooseCategory(std::optional<std::int64_t> id) { categoryId_ = id; }

  // "H:M" or "H:M:S" (seconds ignored); 00:00 when there are fewer than two
  // parts or the hour or minute is not a whole number of the clock.
  static TimeOfDay parseTimeString(const QString& text);
  // "HH:MM", as the tiles show a time.
  static QString timeText(const TimeOfDay& time);
  // The chosen time when there is one, else the stored one.
  TimeOfDay startInForce() const { return chosenStart_.value_or(storedStart_); }
  TimeOfDay endInForce() const { return chosenEnd_.value_or(storedEnd_); }
  // Opens the time picker at the stored time of the tile; a picked time that
  // differs from the chosen one becomes the chosen time (changed() follows);
  // a cancelled picker changes nothing.
  void selectStartTime();
  void selectEndTime();

  // Opens the file dialog for one picture: a picked file becomes the
  // picture, a cancelled dialog clears it.
  void pickPicture();
  // Clears the picked picture (the stored one shows again; none is sent).
  void removePicture();
  const std::optional<XFile>& picture() const { return picture_; }
  Picture pictureShown() const;
  // The stored picture's address under `baseUrl` ("" when the item has none).
  QString storedPictureUrl(const QString& baseUrl) const;

  VariationGroupsEditor& groups() { return groups_; }
  const VariationGroupsEditor& groups() const { return groups_; }
  RecipeRows& recipe() { return recipe_; }
  const RecipeRows& recipe() const { return recipe_; }
  // A recipe row for the item from a dialog; false (and the check message)
  // when no stock item is picked or the amount is not a number above 0.
  bool addRecipeRow(const Json& stockItem, const QString& amountText);
  // An option's recipe row from its dialog: none (and the check message)
  // in the same cases.
  static std::optional<ProductUsageVariationValueModel> optionRecipeRow(const Json& stockItem,
                                                                        const QString& amountText);

  // The name holds a non-blank character, the price is not empty, a
  // category is chosen and every group can be ordered.
  bool checkValuesToSend() const;
  // The request body as the form stands.
  NewFood buildFood(std::int64_t restaurantId, const std::string& locale) const;
  // Empties the form: the five texts, the category, the picture, the chosen
  // times, the groups and the recipe rows. The stored times stay.
  void reset();

  // Checks, builds the body and posts it (store for a new item, update for
  // an existing one) under the loading overlay; presses while a send runs
  // are ignored. An accepted reply shows the service's message, empties the
  // form and leaves (the list for a new item, one page back for an update);
  // any other reply shows the service's message and keeps everything typed.
  void send();

private:
  std::int64_t productId_;
  ProductController& products_;
  bool initialised_ = false;
  Texts texts_;
  std::optional<std::int64_t> categoryId_;
  std::optional<XFile> picture_;
  std::optional<std::string> storedImage_;
  TimeOfDay storedStart_;
  TimeOfDay storedEnd_;
  std::optional<TimeOfDay> chosenStart_;
  std::optional<TimeOfDay> chosenEnd_;
  VariationGroupsEditor groups_;
  RecipeRows recipe_;
};

}  // namespace mezalo
