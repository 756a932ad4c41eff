// Fuzz target: every record's fromJson. The first byte picks the record, the
// rest is decoded as JSON; a read may fail, but must never crash, and a record
// that reads is written back.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <tuple>

#include "data/model/body/notification_body.h"
#include "data/model/body/place_order_body.h"
#include "data/model/body/selected_food.h"
#include "data/model/data/add_on_model.h"
#include "data/model/data/app_update_model.h"
#include "data/model/data/apps_sessions_model.h"
#include "data/model/data/attachment_model.h"
#include "data/model/data/bank_model.h"
#include "data/model/data/business_setting_model.h"
#include "data/model/data/calling_waiter_model.h"
#include "data/model/data/category_model.h"
#include "data/model/data/cheques_model.h"
#include "data/model/data/city.h"
#include "data/model/data/crm_config_model.h"
#include "data/model/data/crm_wallet_model.h"
#include "data/model/data/curency_model.h"
#include "data/model/data/data_setting_model.h"
#include "data/model/data/employee_role_model.h"
#include "data/model/data/financial_cycle_model.h"
#include "data/model/data/info_area_model.h"
#include "data/model/data/inventory_brand_model.h"
#include "data/model/data/inventory_item_model.h"
#include "data/model/data/inventory_list_model.h"
#include "data/model/data/inventory_model.h"
#include "data/model/data/inventory_unit_model.h"
#include "data/model/data/inventory_update_model.h"
#include "data/model/data/order_detail_model.h"
#include "data/model/data/order_model.h"
#include "data/model/data/printer_model.h"
#include "data/model/data/product.h"
#include "data/model/data/product_model.h"
#include "data/model/data/product_usage_model.h"
#include "data/model/data/province.h"
#include "data/model/data/rest_table_model.h"
#include "data/model/data/restaurant_model.h"
#include "data/model/data/restaurant_schedule_model.h"
#include "data/model/data/sms_model.h"
#include "data/model/data/ticket_model.h"
#include "data/model/data/ticket_reply_model.h"
#include "data/model/data/translation_model.h"
#include "data/model/data/user_model.h"
#include "data/model/data/variations.h"
#include "data/model/data/vendor_employee_model.h"
#include "data/model/data/vendor_expense_model.h"
#include "data/model/data/vendor_model.h"
#include "data/model/response/config_model.h"
#include "data/model/response/config_parts.h"
#include "data/model/response/error_response.h"
#include "util/json.h"

using namespace mezalo;

namespace {

using Records = std::tuple<
    AddOnModel,
    AddOns,
    AppUpdateModel,
    AppsSessionsModel,
    AttachmentModel,
    BankModel,
    BankNameModel,
    BannerData,
    BaseUrls,
    BusinessSettingModel,
    CallingWaiterModel,
    CategoryIds,
    CategoryModel,
    ChequesModel,
    ChoiceOptions,
    City,
    ConfigModel,
    CrmConfigModel,
    CrmWalletModel,
    CurencyModel,
    DataModel,
    DataSettingModel,
    DeepLinkBody,
    DefaultLocation,
    DeliverymanAdditionalJoinUsPageData,
    DigitalPaymentInfo,
    EmployeeRoleModel,
    ErrorResponse,
    Errors,
    ExpenseTypeModel,
    FinancialCycleModel,
    InfoAreaModel,
    InventoryBrandModel,
    InventoryItemModel,
    InventoryListModel,
    InventoryModel,
    InventoryUnitModel,
    InventoryUpdateModel,
    LandingPageLinks,
    Language,
    MediaData,
    NotificationBody,
    OnlineCart,
    OrderDetailModel,
    OrderModel,
    PaymentBody,
    PlaceOrderBody,
    PrinterModel,
    Product,
    ProductModel,
    ProductUsageModel,
    ProductUsageVariationValueModel,
    Province,
    RestTableModel,
    RestaurantAdditionalJoinUsPageData,
    RestaurantModel,
    RestaurantScheduleModel,
    SelectedFood,
    SmsModel,
    SocialLogin,
    SocialMedia,
    TicketModel,
    TicketReplyModel,
    TranslationModel,
    UserModel,
    Variant,
    VariationCollectionValue,
    VariationValue,
    Variations,
    VendorEmployeeModel,
    VendorExpenseModel,
    VendorModel
    >;

template <class R>
void readOne(const Json& map) {
  if constexpr (requires { R::fromJson(map); }) {
    auto record = R::fromJson(map);
    if constexpr (requires { record->toJson(); }) {
      if (record) {
        const Json written = record->toJson();
        (void)written.dump();
      }
    }
  }
}

template <std::size_t... I>
void readPicked(std::size_t pick, const Json& map, std::index_sequence<I...>) {
  ((pick == I ? readOne<std::tuple_element_t<I, Records>>(map) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  constexpr std::size_t kCount = std::tuple_size_v<Records>;
  const std::size_t pick = data[0] % kCount;
  auto decoded = decodeJson(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  if (!decoded) return 0;
  readPicked(pick, *decoded, std::make_index_sequence<kCount>{});
  return 0;
}
