#pragma once

// A list's deletion of one row, through the form protocol (FormEditor): a
// press while one runs is ignored, a reply that came is shown as the list
// shows it (`show`, e.g. showDeleteReply), and a lost reply reads the lists again and looks for the
// row (`SentRecord::deleted`): gone, "deleted" in green; still there, a
// notice that stands on the list's page until its next deletion, never a
// snack bar that fades.

#include <functional>

#include "controllers/forms/form_editor.h"

namespace mezalo {

class RowDeletion : public FormEditor {
  Q_OBJECT
public:
  explicit RowDeletion(FormId form, QObject* parent = nullptr) : FormEditor(form, parent) {}

  // Posts the deletion (`post`) of the row `record` names; `done` runs once
  // the send has ended, whatever its end (the confirmation closes).
  void remove(std::function<void(ReplyHandler)> post, SentRecord record, std::function<void(const ApiResponse&)> show,
              std::function<void()> done);
};

}  // namespace mezalo
