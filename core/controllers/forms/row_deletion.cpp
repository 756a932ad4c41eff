/*
 * Runs a row's deletion as a form send with a one-time completion callback.
 */
#include "controllers/forms/row_deletion.h"

#include "api/api_response.h"

namespace mezalo {

void RowDeletion::remove(std::function<void(ReplyHandler)> post, SentRecord record,
                         std::function<void(const ApiResponse&)> show, std::function<void()> done) {
  // Checked before connecting: runSend would drop this press, yet its `done` would still run when
  // the earlier send ends.
  if (isSending()) return;
  auto finished = std::make_shared<QMetaObject::Connection>();
  *finished = connect(this, &FormEditor::sendFinished, this, [finished, done = std::move(done)](bool) {
    QObject::disconnect(*finished);
    if (done) done();
  });
  // Connected first, since a send may finish before runSend returns.
  runSend({
      .post = std::move(post),
      .show = std::move(show),
      .accepts = [](const ApiResponse& reply) { return reply.isOk(); },
      .record = std::move(record),
  });
}

}  // namespace mezalo
