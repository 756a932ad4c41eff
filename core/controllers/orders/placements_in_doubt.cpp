/*
 * Turns the queue's unanswered requests into items a notice can show, and passes the cashier's
 * answer back to the queue. Nothing is cached: items() reads the doubts, the request rows and the
 * order rows anew on each call, so a listener calls it again after changed(), which repeats the
 * queue's doubtsChanged. text() words one item, and the request id carried in that item is what
 * sendAgain() and keepWaiting() take.
 */
#include "controllers/orders/placements_in_doubt.h"

#include "controllers/orders/order_rows.h"
#include "records/orders/order_model.h"
#include "storage/database_helper.h"
#include "sync/queue_operations.h"
#include "sync/request_queue.h"
#include "util/price_helper.h"
#include "util/short_time.h"
#include "util/timestamp.h"

namespace mezalo {

PlacementsInDoubt::PlacementsInDoubt(DatabaseHelper& db, SyncDataController& queue, QObject* parent)
    : QObject(parent), db_(db), queue_(queue) {
  connect(&queue_, &SyncDataController::doubtsChanged, this, &PlacementsInDoubt::changed);
}

std::vector<PlacementsInDoubt::Item> PlacementsInDoubt::items() const {
  std::vector<Item> out;
  for (const SyncDataController::Doubt& doubt : queue_.doubts()) {
    auto request = db_.queryFirst("SELECT name, data_id FROM requests WHERE id = ?", {Json(doubt.requestId)});
    // The outer test catches a failed query, the inner one a row that is not there. Either way the
    // doubt is skipped, so the result can be shorter than the queue's own list.
    if (!request || !*request) continue;
    const auto orderId = wholeValue((**request).value("data_id", Json()));
    if (!orderId) continue;
    auto row = db_.queryFirst("SELECT * FROM orders WHERE id = ?", {Json(*orderId)});
    if (!row || !*row) continue;
    auto order = OrderModel::fromJson(**row);
    if (!order) continue;
    Item item;
    item.requestId = doubt.requestId;
    item.orderId = *orderId;
    item.number = orderNumberText(*order);
    // A counter order's local id is the time it was saved (ms).
    const Timestamp saved = order->createdAt ? *order->createdAt : Timestamp::localFromMsecs(*orderId);
    const QTime at = saved.toLocalDateTime().time();
    item.time = shortTimeText(TimeOfDay{at.hour(), at.minute()});
    item.total = order->orderAmount;
    // Each name other than PlaceOrder's counts as a payment, a missing one included, because
    // value() then gives null.
    item.payment = (**request).value("name", Json()) != Json(std::string(operationName(QueueOperation::PlaceOrder)));
    item.waiting = doubt.waiting;
    out.push_back(std::move(item));
  }
  return out;
}

QString PlacementsInDoubt::text(const Item& item) {
  const QString what = item.payment ? QStringLiteral("پرداخت سفارش %1 (ساعت %2، مبلغ %3)")
                                    : QStringLiteral("سفارش %1 (ساعت %2، مبلغ %3)");
  // The call with three texts fills all places in one pass, so a "%2" inside an order number is
  // not replaced in its turn.
  const QString named = what.arg(item.number, item.time, PriceHelper::format(item.total));
  if (item.waiting)
    return named +
           QStringLiteral(
               " هنوز از سرور پاسخی ندارد؛ منتظر می‌مانیم و اگر باز هم خبری نشد دوباره می‌پرسیم.");
  return named +
         QStringLiteral(
             " فرستاده شد اما سرور پاسخی نداد و هنوز نشانی از آن نیست. شاید سرور هنوز روی آن کار می‌کند: پیش از ارسال "
             "دوباره، فهرست سفارش‌ها را در پنل سرور ببینید؛ ارسال دوباره اگر سرور آن را داشته باشد، آن را دو بار ثبت "
             "می‌کند و سفارش پس از سفارش‌های تازه‌تر می‌رسد.");
}

bool PlacementsInDoubt::sendAgain(std::int64_t requestId) { return queue_.sendAgain(requestId); }

bool PlacementsInDoubt::keepWaiting(std::int64_t requestId) { return queue_.keepWaiting(requestId); }

}  // namespace mezalo
