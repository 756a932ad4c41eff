#pragma once

#include <QStringList>
#include <QTextBrowser>
#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

#include "controllers/support/support_tickets.h"
#include "view/base/dialogs/form_card.h"
#include "view/base/tables/management_list_page.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QTextEdit;
class QVBoxLayout;

namespace mezalo {

struct Services;

class CustomButton;
class CustomTextField;
class DurvanScaffold;
class FlowLayout;
class RestaurantSupport;

// "/tickets?type=": the open (0) or closed (1) tickets with their tabs; any
// other type lists none. A row or its eye opens the ticket; the add control
// (a round "+" on mobile-like windows) opens the new-ticket form.
class TicketsScreen : public ManagementListPage {
  Q_OBJECT
public:
  TicketsScreen(const Services& services, int type, QWidget* parent = nullptr);
  int type() const { return type_; }
  std::vector<DurvanTableColumn<TicketModel>> tableColumns();

protected:
  void build() override;
  void add() override;

private:
  int type_;
  RestaurantSupport& support_;
};

// Server HTML shown as rich text: no resource is ever loaded (no image, no
// style sheet, no local file), no link followed by itself; a clicked link
// goes to openServiceLink (https only). Its height follows its text.
class SafeRichText : public QTextBrowser {
  Q_OBJECT
public:
  explicit SafeRichText(const QString& html, QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  // Resources asked for (always refused).

protected:
  void resizeEvent(QResizeEvent* event) override;

private:
  int refused_ = 0;
};

// The chips of picked files under "فایلهای انتخاب شده:", each with its close
// icon; shown only while there are files.
class FileChips : public QWidget {
  Q_OBJECT
public:
  explicit FileChips(QWidget* parent = nullptr);
  const QStringList& files() const { return files_; }
  void append(const QStringList& paths);
  void removeAt(int index);
  void clear();
  // Asks the file dialog for several files of the support types.
  void pick();

private:
  void rebuild();
  QStringList files_;
  QLabel* title_;
  QWidget* box_;
  FlowLayout* flow_;
};

// "/newTicket", a page's form card titled "تیکت جدید": subject, department,
// priority, message (each with its message under it when it fails), the
// picked files, "آپلود فایل" and "ارسال".
class NewTicketScreen : public FormCard {
  Q_OBJECT
public:
  explicit NewTicketScreen(QWidget* parent = nullptr);

  QLineEdit* subjectField() const;
  QComboBox* departmentBox() const { return department_; }
  QComboBox* priorityBox() const { return priority_; }
  QTextEdit* messageField() const { return message_; }
  QLabel* errorLabel(int field) const { return errors_[std::size_t(field)]; }
  FileChips* chips() const { return chips_; }
  QPushButton* uploadButton() const { return upload_; }
  SupportSender& sender() { return sender_; }
  SupportTickets::TicketForm form() const;

protected:
  void onSend() override { submit(); }
  void onCancel() override {}

private:
  void submit();

  SupportSender sender_;
  CustomTextField* subject_ = nullptr;
  QComboBox* department_ = nullptr;
  QComboBox* priority_ = nullptr;
  QTextEdit* message_ = nullptr;
  std::array<QLabel*, 4> errors_{};
  FileChips* chips_ = nullptr;
  QPushButton* upload_ = nullptr;
};

// The reply form under a ticket's conversation, a form card: the message
// (its message under it when empty), the picked files, "آپلود فایل" and
// "ارسال", which sends through its SupportSender (the busy button ignores
// presses; a lost reply's notice stands above it). Cleared once the service
// took the reply; otherwise kept for another try.
class TicketReplyForm : public FormCard {
  Q_OBJECT
public:
  TicketReplyForm(std::int64_t ticketId, RestaurantSupport& support, QWidget* parent = nullptr);

  QTextEdit* replyField() const { return reply_; }
  QLabel* errorLabel() const { return error_; }
  FileChips* chips() const { return chips_; }
  QPushButton* uploadButton() const { return upload_; }
  SupportSender& sender() { return sender_; }

  // As tall as its card's rows at its width, the notice's lines included:
  // the conversation above takes the rest, and the form never scrolls
  // inside itself.
  QSize sizeHint() const override;

protected:
  void onSend() override;
  void onCancel() override {}
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::int64_t ticketId_;
  SupportSender sender_;
  QTextEdit* reply_ = nullptr;
  QLabel* error_ = nullptr;
  FileChips* chips_ = nullptr;
  QPushButton* upload_ = nullptr;
};

// "/ticket?id=": the ticket with the files sent with it, its replies as
// bubbles with their attachments, and, while the ticket is open, the reply
// form. "Ticket not found" for an
// id without a local ticket.
class TicketPage : public QWidget {
  Q_OBJECT
public:
  TicketPage(std::int64_t id, QWidget* parent = nullptr);

  QLabel* notFound() const { return notFound_; }
  QScrollArea* conversation() const { return scroll_; }
  TicketReplyForm* replyForm() const { return form_; }
  QTextEdit* replyField() const { return form_->replyField(); }
  FileChips* chips() const { return form_->chips(); }
  CustomButton* sendButton() const { return form_->sendButton(); }
  QPushButton* uploadButton() const { return form_->uploadButton(); }
  SupportSender& sender() { return form_->sender(); }

  // Opens an attachment at the file store; the red snack bar when it cannot.
  static void openAttachment(const AttachmentModel& attachment);

private:
  void rebuild();
  QWidget* bubble(const TicketReplyModel& reply, const std::vector<AttachmentModel>& files);
  // The files of a message as a grid of two columns of tiles, each opening its file.
  static QGridLayout* attachmentGrid(const std::vector<AttachmentModel>& files, QWidget* parent);

  std::int64_t id_;
  RestaurantSupport& support_;
  DurvanScaffold* frame_ = nullptr;
  QWidget* body_ = nullptr;
  QVBoxLayout* column_ = nullptr;
  QLabel* notFound_ = nullptr;
  QScrollArea* scroll_ = nullptr;
  QWidget* list_ = nullptr;
  TicketReplyForm* form_ = nullptr;
  bool atEnd_ = true;
};

void registerSupportPages(const Services& services);

}  // namespace mezalo
