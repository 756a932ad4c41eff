// Fuzz target: every record's fromJson. The first byte picks the record, the
// rest is decoded as JSON; a read may fail, but must never crash, and a record
// that reads is written back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "records/club/crm_config_model.h"
#include "records/club/crm_wallet_model.h"
#include "records/club/info_area_model.h"
#include "records/club/sms_model.h"
#include "records/menu/add_on_model.h"
#include "records/menu/category_model.h"
#include "records/menu/product_model.h"
#include "records/menu/product_usage_model.h"
#include "records/menu/translation_model.h"
#include "records/money/bank_model.h"
#include "records/money/cheques_model.h"
#include "records/money/financial_cycle_model.h"
#include "records/money/vendor_expense_model.h"
#include "records/orders/order_detail_model.h"
#include "records/orders/order_model.h"
#include "records/orders/place_order_body.h"
#include "records/orders/product.h"
#include "records/orders/selected_food.h"
#include "records/orders/variations.h"
#include "records/people/apps_sessions_model.h"
#include "records/people/city.h"
#include "records/people/province.h"
#include "records/people/user_model.h"
#include "records/people/vendor_model.h"
#include "records/service/config_model.h"
#include "records/service/config_parts.h"
#include "records/service/error_response.h"
#include "records/staff/employee_role_model.h"
#include "records/staff/vendor_employee_model.h"
#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_list_model.h"
#include "records/stock/inventory_model.h"
#include "records/stock/inventory_unit_model.h"
#include "records/stock/inventory_update_model.h"
#include "records/support/attachment_model.h"
#include "records/support/notification_body.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"
#include "records/venue/app_update_model.h"
#include "records/venue/business_setting_model.h"
#include "records/venue/calling_waiter_model.h"
#include "records/venue/currency_model.h"
#include "records/venue/data_setting_model.h"
#include "records/venue/printer_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "records/venue/restaurant_schedule_model.h"
#include "util/json.h"

using namespace mezalo;

namespace {

using Records = std::tuple<
    AddOnModel, AddOns, AppUpdateModel, AppsSessionsModel, AttachmentModel, BankModel, BankNameModel, BannerData,
    BaseUrls, BusinessSettingModel, CallingWaiterModel, CategoryIds, CategoryModel, ChequesModel, ChoiceOptions, City,
    ConfigModel, CrmConfigModel, CrmWalletModel, CurrencyModel, DataModel, DataSettingModel, DeepLinkBody,
    DefaultLocation, DeliverymanAdditionalJoinUsPageData, DigitalPaymentInfo, EmployeeRoleModel, ErrorResponse, Errors,
    ExpenseTypeModel, FinancialCycleModel, InfoAreaModel, InventoryBrandModel, InventoryItemModel, InventoryListModel,
    InventoryModel, InventoryUnitModel, InventoryUpdateModel, LandingPageLinks, Language, MediaData, NotificationBody,
    OnlineCart, OrderDetailModel, OrderModel, PaymentBody, PlaceOrderBody, PrinterModel, Product, ProductModel,
    ProductUsageModel, ProductUsageVariationValueModel, Province, RestTableModel, RestaurantAdditionalJoinUsPageData,
    RestaurantModel, RestaurantScheduleModel, SelectedFood, SmsModel, SocialLogin, SocialMedia, TicketModel,
    TicketReplyModel, TranslationModel, UserModel, Variant, VariationCollectionValue, VariationValue, Variations,
    VendorEmployeeModel, VendorExpenseModel, VendorModel>;

// Reads one JSON value as an R and, if that succeeds, writes it back. Both capabilities are probed
// at compile time, so one template serves every type in Records whatever its interface offers.
template <class R>
void readOne(const Json& map) {
  // A type whose fromJson cannot take a Json compiles to an empty body here. It stays in the list
  // without a build error, but its inputs then exercise nothing.
  if constexpr (requires { R::fromJson(map); }) {
    auto record = R::fromJson(map);
    // A record without toJson is still read above; only the way back is left out.
    if constexpr (requires { record->toJson(); }) {
      if (record) {
        // Dumping the result makes the serialiser walk every value the record produced. The text
        // itself is not compared with the input, since a record may drop or normalise fields.
        const Json written = record->toJson();
        (void)written.dump();
      }
    }
  }
}

// Turns the run-time pick into a compile-time type. The fold compares pick with each index in turn
// and calls readOne for the one that matches: pick 2 skips AddOnModel and AddOns and reads an
// AppUpdateModel. The void() arm gives both sides of the conditional the same type.
template <std::size_t... I>
void readPicked(std::size_t pick, const Json& map, std::index_sequence<I...>) {
  ((pick == I ? readOne<std::tuple_element_t<I, Records>>(map) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An empty input has no selector byte, and size - 1 below would wrap around to a huge length.
  if (size < 1) return 0;
  constexpr std::size_t kCount = std::tuple_size_v<Records>;
  // With the 72 types listed, byte 2 and byte 74 both pick index 2. Adding, removing or reordering
  // types changes what a saved corpus input exercises.
  const std::size_t pick = data[0] % kCount;
  // A one-byte input passes an empty view here, so the decoder also gets to see empty text.
  auto decoded = decodeJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  // Text that is not JSON ends the run as a normal outcome, before a record type is involved.
  if (!decoded) return 0;
  readPicked(pick, *decoded, std::make_index_sequence<kCount>{});
  return 0;
}
