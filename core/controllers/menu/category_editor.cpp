/*
 * Holds the category form's state and turns it into a store or an update request. The constructor
 * picks the mode from whether a category was given, and send branches on that same pair of mode_
 * and category_. The typed texts and the picked picture are separate members; reset empties both,
 * after an accepted reply and as the last step of cancel, and then emits changed.
 */
#include "controllers/menu/category_editor.h"

#include <QPointer>
#include <algorithm>

#include "api/api_response.h"
#include "controllers/forms/form_editor.h"
#include "controllers/menu/menu_lists.h"
#include "controllers/menu/product_controller.h"
#include "controllers/menu/product_editor.h"
#include "platform/ui_host.h"

namespace mezalo {

CategoryEditor::CategoryEditor(ProductController& products, std::optional<CategoryModel> category, QObject* parent)
    : FormEditor(FormId::Category, parent), products_(products), category_(std::move(category)) {
  if (!category_) return;
  mode_ = Mode::Update;
  texts_.name = QString::fromStdString(category_->name.value_or(std::string()));
  texts_.priority = QString::number(category_->priority.value_or(0));
}

std::optional<QString> CategoryEditor::sentPriority(const QString& typed) {
  const QString trimmed = typed.trimmed();
  // Eighteen digits fit a signed 64-bit integer (its largest value has nineteen), so accepted text
  // cannot overflow one; "0007" passes and keeps its zeros.
  if (trimmed.isEmpty() || trimmed.size() > 18) return std::nullopt;
  const bool digits = std::all_of(trimmed.cbegin(), trimmed.cend(),
                                  [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
  if (!digits) return std::nullopt;
  return trimmed;
}

bool CategoryEditor::checkValuesToSend() const {
  return !texts_.name.trimmed().isEmpty() && sentPriority(texts_.priority).has_value();
}

void CategoryEditor::pickPicture() {
  const auto picked = fileDialog().pickFile(QStringLiteral("تصویر دسته بندی"), pictureExtensions());
  if (picked)
    picture_ = platformFileToXFile(*picked);
  else
    picture_.reset();
  Q_EMIT changed();
}

// A picked file wins in both modes. Without one, update mode reports Stored even if the category
// has no image, so storedPictureUrl may still be empty.
CategoryEditor::Picture CategoryEditor::pictureShown() const {
  if (picture_) return Picture::Picked;
  return mode_ == Mode::Update ? Picture::Stored : Picture::Upload;
}

QString CategoryEditor::storedPictureUrl(const std::optional<std::string>& baseUrl) const {
  return category_ ? pictureAddress(baseUrl, category_->image) : QString();
}

void CategoryEditor::send() {
  runSend({
      .check = [this] { return FormRefusal::notice(checkValuesToSend() ? QString() : ProductEditor::checkMessage()); },
      .post =
          [this](ReplyHandler done) {
            const QString priority = sentPriority(texts_.priority).value_or(QString());
            // Without a picked file this stays empty, so an update passes no path rather than the
            // stored picture's name.
            std::optional<QString> image;
            if (picture_) image = picture_->path;
            if (mode_ == Mode::Update && category_)
              products_.updateCategory(category_->id.value_or(0), texts_.name, priority, image, std::move(done));
            else
              products_.addCategory(texts_.name, priority, image, std::move(done));
          },
      .accepted = [this] { reset(); },
      // A new category is found by its name; an edit by its id writes the
      // same values again.
      .record =
          mode_ == Mode::Update && category_
              ? SentRecord::repeatHarmless()
              : SentRecord::created(products_.database(), {"categories",
                                                           {{"name", texts_.name.toStdString()}},
                                                           QStringLiteral("فهرست دسته بندی‌ها")}),
  });
}

// Mode and category are cleared first because reset emits changed, and listeners that read the
// form then already find add mode.
void CategoryEditor::cancel() {
  category_.reset();
  mode_ = Mode::Add;
  reset();
}

void CategoryEditor::reset() {
  texts_ = Texts{};
  picture_.reset();
  Q_EMIT changed();
}

}  // namespace mezalo
