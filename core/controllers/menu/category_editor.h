#pragma once

// The category dialog's form: a new category or the one it was opened for
// (kept as a copy, so a live update that reorders or removes categories
// meanwhile changes nothing here), its name and priority as typed, the
// picked picture, the check before sending and the handling of the reply.

#include <QObject>
#include <QString>
#include <optional>

#include "controllers/forms/form_editor.h"
#include "platform/file_dialog.h"
#include "records/menu/category_model.h"

namespace mezalo {

class ProductController;
struct ApiResponse;

class CategoryEditor : public FormEditor {
  Q_OBJECT
public:
  enum class Mode { Add, Update };
  // What the picture box shows.
  enum class Picture { Picked, Stored, Upload };

  struct Texts {
    QString name;
    QString priority;
  };

  // Add mode without a category; update mode on `category`, the fields
  // starting with its name and priority.
  explicit CategoryEditor(ProductController& products, std::optional<CategoryModel> category = std::nullopt,
                          QObject* parent = nullptr);

  Mode mode() const { return mode_; }
  const std::optional<CategoryModel>& category() const { return category_; }
  Texts& texts() { return texts_; }
  const Texts& texts() const { return texts_; }

  // The priority as sent: a whole number of ASCII digits once the blanks
  // around it are trimmed; none for anything else ("", "۵", "5.5", "-5", "1e1").
  static std::optional<QString> sentPriority(const QString& typed);
  // The name holds a non-blank character and the priority reads.
  bool checkValuesToSend() const;

  // Opens the file dialog for one picture: a picked file becomes the
  // picture, a closed dialog forgets it.
  void pickPicture();
  const std::optional<XFile>& picture() const { return picture_; }
  Picture pictureShown() const;
  // The stored picture's address (update mode; "" when none).
  QString storedPictureUrl(const std::optional<std::string>& baseUrl) const;

  // Checks and posts (store, or update with the category's id); presses
  // while a send runs are ignored. An accepted reply empties the form and
  // sendFinished(true) closes the dialog; any other reply keeps everything.
  void send();
  // Forgets the category, back to add mode with empty fields; nothing is sent.
  void cancel();
  // Empties both fields and forgets the picked picture.
  void reset();

private:
  ProductController& products_;
  Mode mode_ = Mode::Add;
  std::optional<CategoryModel> category_;
  Texts texts_;
  std::optional<XFile> picture_;
};

}  // namespace mezalo
