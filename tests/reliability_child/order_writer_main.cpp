// A helper process for the crash test: places orders through OrderController
// in an endless loop on the database file it is given, and after each placed
// order writes its id on a line of its own. The test kills it with SIGKILL at
// random points and then checks the file.
//
//   reliability_order_writer <database file> <first order id>
//
// Order `id` has 1 + id % 6 lines; its `order_note` says how many, so the
// checker can tell a whole order from a torn one.
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "controllers/orders/order_controller.h"
#include "storage/database_helper.h"

using namespace mezalo;

namespace {

Json orderRow(std::int64_t id, std::int64_t lines) {
  return Json{{"id", id},
              {"order_amount", 25000 * lines},
              {"restaurant_discount_amount", 0},
              {"total_tax_amount", 0},
              {"payment_status", "unpaid"},
              {"order_status", "pending"},
              {"order_type", "indoor"},
              {"payment_method", "0"},
              {"transaction_reference", 0},
              {"restaurant_id", 7},
              {"delivery_charge", 0},
              {"partially_paid_amount", 0},
              {"order_note", "lines=" + std::to_string(lines)},
              {"update_code", nullptr},
              {"table_number", "4"}};
}

Json lineRow(std::int64_t orderId, std::int64_t foodId) {
  return Json{{"rest_id", 7},
              {"food_id", foodId},
              {"food_details", encodeCompact(Json{{"id", foodId}, {"name", "چلوکباب"}, {"price", 25000}})},
              {"quantity", 1},
              {"price", 25000},
              {"tax_amount", 0},
              {"discount_on_food", 0},
              {"discount_type", "amount"},
              {"variation", "[]"},
              {"add_ons", "[]"},
              {"total_add_on_price", 0},
              {"order_id", orderId}};
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s <database file> <first order id>\n", argv[0]);
    return 2;
  }
  DatabaseHelper db(QString::fromLocal8Bit(argv[1]));
  if (auto r = db.initializeDatabase(); !r) {
    std::fprintf(stderr, "cannot open the database: %s\n", qPrintable(r.error().message));
    return 1;
  }
  OrderController orders(db);
  for (std::int64_t id = std::strtoll(argv[2], nullptr, 10);; ++id) {
    const std::int64_t lineCount = 1 + id % 6;
    std::vector<Json> lines;
    Json cart = Json::array();
    for (std::int64_t i = 0; i < lineCount; ++i) {
      lines.push_back(lineRow(id, 100 + i));
      cart.push_back(Json{{"food_id", 100 + i}, {"quantity", 1}, {"price", 25000}});
    }
    if (auto r = orders.placeOrder(orderRow(id, lineCount), cart, lines); !r) {
      std::fprintf(stderr, "placing order %lld failed: %s\n", static_cast<long long>(id),
                   qPrintable(r.error().message));
      return 1;
    }
    std::printf("%lld\n", static_cast<long long>(id));
    std::fflush(stdout);
  }
}
