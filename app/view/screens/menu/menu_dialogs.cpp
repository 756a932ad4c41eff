/*
 * Builds the category and add-on dialogs as cards around an editor that each card owns. Typed text
 * goes from a field into the editor's texts, and the editor's changed signal brings the texts back
 * to the fields. Whether the editor starts in update or add mode decides the title and the button
 * wording. Sending is left to the editor, while cancelling also asks for the card to be closed.
 */
#include "view/screens/menu/menu_dialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "controllers/menu/product_controller.h"
#include "platform/registry.h"
#include "util/price_helper.h"
#include "view/base/controls/custom_button.h"
#include "view/base/controls/custom_image.h"
#include "view/base/controls/custom_text_field.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/layout/rounded_box.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/painted_icons.h"
#include "view/base/theme/style_roles.h"

namespace mezalo {

namespace {

// Both dialogs share the width; the category one is 300 taller and carries the picture box that
// the add-on one lacks.
constexpr int kMenuDialogWidth = 450;
constexpr int kCategoryDialogHeight = 720;
constexpr int kAddOnDialogHeight = 420;

// Keeps the card's field in step with the form's text as typed.
void followField(CustomTextField* field, QString* text) {
  // textEdited fires for the user's typing but not for setText, so writing the editor's texts back
  // into the field does not loop. The pointer leads into the card's editor and must stay valid for
  // as long as the field can be edited.
  QObject::connect(field->lineEdit(), &QLineEdit::textEdited, field, [text](const QString& typed) { *text = typed; });
}

}  // namespace

// ---- Categories -------------------------------------------------------------

CategoryAdd::CategoryAdd(ProductController& products, std::optional<std::string> pictureBase,
                         std::optional<CategoryModel> category, QWidget* parent)
    : FormCard(QStringLiteral("categoryAdd"), parent),
      pictureBase_(std::move(pictureBase)),
      editor_(products, std::move(category)) {
  // The editor is built in the initializer list, so its mode is already settled when the wording
  // is chosen here.
  const bool update = editor_.mode() == CategoryEditor::Mode::Update;
  setTitle(update ? QStringLiteral("به روزرسانی دسته بندی") : QStringLiteral("افزودن دسته بندی"));
  name_ =
      addTextRow(QStringLiteral("نام"), QStringLiteral("نام دسته بندی را وارد کنید"), QStringLiteral("categoryName"));
  priority_ = addNumberRow(QStringLiteral("اولویت"), QStringLiteral("اولویت دسته بندی را وارد کنید"),
                           QStringLiteral("categoryPriority"));
  name_->setText(editor_.texts().name);
  priority_->setText(editor_.texts().priority);
  followField(name_, &editor_.texts().name);
  followField(priority_, &editor_.texts().priority);

  auto* box = new RoundedBox(this);
  box->setObjectName(QStringLiteral("categoryPictureBox"));
  box->setRadius(10);
  box->setBorder(QColor(activeTheme().divider), 1);
  auto* boxColumn = new QVBoxLayout(box);
  boxColumn->setContentsMargins(10, 8, 10, 10);
  auto* heading = new QLabel(QStringLiteral("تصویر دسته بندی"), box);
  setTextRole(heading, "secondary");
  boxColumn->addWidget(heading);
  // The button is the clickable frame of fixed size; what it shows is a separate child widget that
  // showPicture() lays over it.
  auto* picture = new QPushButton(box);
  picture->setObjectName(QStringLiteral("categoryPicture"));
  picture->setFlat(true);
  picture->setCursor(Qt::PointingHandCursor);
  picture->setFixedSize(kPictureSide, kPictureSide);
  setRole(picture, "transparent");
  picture_ = picture;
  boxColumn->addWidget(picture, 0, Qt::AlignHCenter);
  fieldColumn()->addWidget(box);
  connect(picture, &QPushButton::clicked, this, [this] { editor_.pickPicture(); });
  // The editor's texts and picture can change without typing, for instance after a file is picked,
  // so the whole form is shown again from the editor.
  connect(&editor_, &CategoryEditor::changed, this, [this] {
    name_->setText(editor_.texts().name);
    priority_->setText(editor_.texts().priority);
    showPicture();
  });
  follow(editor_);
  showPicture();
  addButtons(update ? QStringLiteral("بروز رسانی دسته بندی") : QStringLiteral("افزودن دسته بندی جدید"), update);
}

// Reads the mark that showPicture() left on the current view; without a view the result is an
// empty string.
QString CategoryAdd::pictureKind() const {
  return pictureView_ ? pictureView_->property("pictureKind").toString() : QString();
}

// Puts a new view in place of the old one instead of updating it, as each kind of picture needs
// its own widget. The old view goes once control is back in the event loop; until then the new
// one, a later child, lies above it.
void CategoryAdd::showPicture() {
  if (pictureView_) pictureView_->deleteLater();
  QWidget* view = nullptr;
  switch (editor_.pictureShown()) {
    case CategoryEditor::Picture::Picked:
      // This case relies on the editor holding a picked picture whenever it reports Picked, since
      // the value is read without a check.
      view = new CustomFileImage(editor_.picture()->path, picture_);
      view->setProperty("pictureKind", QStringLiteral("picked"));
      view->setGeometry(0, 0, kPictureSide, kPictureSide);
      break;
    case CategoryEditor::Picture::Stored:
      view = new CustomImage(editor_.storedPictureUrl(pictureBase_), kPictureSide, kPictureSide, picture_);
      view->setProperty("pictureKind", QStringLiteral("stored"));
      view->setGeometry(0, 0, kPictureSide, kPictureSide);
      break;
    case CategoryEditor::Picture::Upload: {
      auto* label = new QLabel(picture_);
      // The icon is asked for at 100 and centred in a label of 200, which leaves 50 on each side.
      label->setPixmap(PaintedIcons::upload(kUploadSide, kUploadSide, QColor(activeTheme().primary)));
      label->setAlignment(Qt::AlignCenter);
      view = label;
      view->setProperty("pictureKind", QStringLiteral("upload"));
      view->setGeometry(0, 0, kPictureSide, kPictureSide);
      break;
    }
  }
  // Each case above must have set the view, so a new kind of picture needs its own case or this
  // line meets a null pointer.
  view->setObjectName(QStringLiteral("categoryPictureView"));
  // Lets clicks pass through the view to the button beneath, which opens the file choice.
  view->setAttribute(Qt::WA_TransparentForMouseEvents);
  // A child added to a parent that is already on screen stays hidden until it is shown, which
  // matters for each change after the first.
  view->show();
  pictureView_ = view;
}

void CategoryAdd::onSend() { editor_.send(); }

void CategoryAdd::onCancel() {
  // The editor is reset before the close request, because closing the dialog can end this card and
  // its editor with it.
  editor_.cancel();
  Q_EMIT closeRequested();
}

QDialog* CategoryAdd::openDialog(QWidget* parent, ProductController& products, std::optional<std::string> pictureBase,
                                 std::optional<CategoryModel> category) {
  // The card starts without a parent and is handed to openFormDialog, which puts it in the dialog.
  auto* view = new CategoryAdd(products, std::move(pictureBase), std::move(category));
  QDialog* dialog =
      openFormDialog(parent, view, QSize(kMenuDialogWidth, kCategoryDialogHeight), QStringLiteral("categoryAddDialog"));
  return dialog;
}

// ---- Add-ons ----------------------------------------------------------------

AddOnsAdd::AddOnsAdd(ProductController& products, std::optional<AddOnModel> addOn, QWidget* parent)
    : FormCard(QStringLiteral("addOnsAdd"), parent), editor_(products, std::move(addOn)) {
  const bool update = editor_.mode() == AddOnEditor::Mode::Update;
  setTitle(update ? QStringLiteral("به روزرسانی افزونه") : QStringLiteral("افزودن افزونه"));
  name_ = addTextRow(QStringLiteral("نام"), QStringLiteral("نام افزونه را وارد کنید"), QStringLiteral("addOnName"));
  // The currency symbol is read once, while the card is built, and stays in the label for the life
  // of the dialog.
  price_ = addNumberRow(QStringLiteral("قیمت (") + PriceHelper::currencySymbol() + QStringLiteral(")"),
                        QStringLiteral("قیمت افزونه را وارد کنید"), QStringLiteral("addOnPrice"));
  name_->setText(editor_.texts().name);
  price_->setText(editor_.texts().price);
  followField(name_, &editor_.texts().name);
  followField(price_, &editor_.texts().price);
  // Enter in the name moves on to the price (the card's keyboard path).
  connect(&editor_, &AddOnEditor::changed, this, [this] {
    // Both fields are rewritten on each change, so the editor's texts are what counts if a field
    // and the editor differ.
    name_->setText(editor_.texts().name);
    price_->setText(editor_.texts().price);
  });
  follow(editor_);
  addButtons(update ? QStringLiteral("بروز رسانی  افزونه") : QStringLiteral("افزودن افزونه جدید"), update);
}

void AddOnsAdd::onSend() { editor_.send(); }

void AddOnsAdd::onCancel() {
  editor_.cancel();
  Q_EMIT closeRequested();
}

// An empty add-on opens the dialog for adding; a given one opens it for updating that add-on.
QDialog* AddOnsAdd::openDialog(QWidget* parent, ProductController& products, std::optional<AddOnModel> addOn) {
  auto* view = new AddOnsAdd(products, std::move(addOn));
  QDialog* dialog =
      openFormDialog(parent, view, QSize(kMenuDialogWidth, kAddOnDialogHeight), QStringLiteral("addOnsAddDialog"));
  return dialog;
}

}  // namespace mezalo
