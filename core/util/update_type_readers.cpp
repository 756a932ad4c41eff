/*
 * Ties the name of each update type to the record class that reads its rows, through a single
 * function that makes one registerRecord call per type. The class is given as a template argument,
 * so its declaration has to be visible here. Only the first call registers; later ones return at
 * once.
 */
#include "util/update_types.h"

#include "data/model/data/add_on_model.h"
#include "data/model/data/app_update_model.h"
#include "data/model/data/attachment_model.h"
#include "data/model/data/bank_model.h"
#include "data/model/data/business_setting_model.h"
#include "data/model/data/calling_waiter_model.h"
#include "data/model/data/category_model.h"
#include "data/model/data/cheques_model.h"
#include "data/model/data/crm_config_model.h"
#include "data/model/data/crm_wallet_model.h"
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
#include "data/model/data/product_model.h"
#include "data/model/data/product_usage_model.h"
#include "data/model/data/rest_table_model.h"
#include "data/model/data/restaurant_model.h"
#include "data/model/data/restaurant_schedule_model.h"
#include "data/model/data/sms_model.h"
#include "data/model/data/ticket_model.h"
#include "data/model/data/ticket_reply_model.h"
#include "data/model/data/translation_model.h"
#include "data/model/data/user_model.h"
#include "data/model/data/vendor_employee_model.h"
#include "data/model/data/vendor_expense_model.h"

namespace mezalo {

// The record that reads each update type's rows.
void installRecordReaders() {
  // Lives as long as the process, so calling this from several places still registers once. The
  // flag has no lock: the first call must not overlap another from a second thread.
  static bool installed = false;
  if (installed) return;
  // Set before the registrations, so a nested call made while they run would return without
  // starting over.
  installed = true;
  // The string must be the update type's exact name; it does not follow from the class name:
  // ProductModel goes with food, SmsModel with smses, and some names are singular.
  registerRecord<OrderModel>("orders");
  registerRecord<ProductModel>("food");
  registerRecord<CategoryModel>("categories");
  registerRecord<AddOnModel>("add_ons");
  registerRecord<TranslationModel>("translations");
  registerRecord<RestaurantModel>("restaurants");
  registerRecord<RestaurantScheduleModel>("restaurant_schedule");
  registerRecord<RestTableModel>("rest_tables");
  registerRecord<InventoryUnitModel>("inventory_units");
  registerRecord<InventoryItemModel>("inventory_items");
  registerRecord<InventoryBrandModel>("inventory_brands");
  registerRecord<InventoryModel>("inventory");
  registerRecord<InventoryListModel>("inventory_list");
  registerRecord<InventoryUpdateModel>("inventory_update");
  registerRecord<ProductUsageModel>("product_usage");
  registerRecord<OrderDetailModel>("order_details");
  registerRecord<UserModel>("users");
  registerRecord<BusinessSettingModel>("business_settings");
  registerRecord<DataSettingModel>("data_settings");
  registerRecord<CallingWaiterModel>("calling_waiters");
  registerRecord<EmployeeRoleModel>("employee_roles");
  registerRecord<VendorExpenseModel>("vendor_expenses");
  // ExpenseTypeModel, like BankNameModel below, has no header of its own name in the list above;
  // it arrives through one of the others.
  registerRecord<ExpenseTypeModel>("expenses_type");
  registerRecord<VendorEmployeeModel>("vendor_employees");
  registerRecord<AppUpdateModel>("app_update");
  registerRecord<BankNameModel>("bank_names");
  registerRecord<BankModel>("banks");
  registerRecord<FinancialCycleModel>("financial_cycle");
  registerRecord<ChequesModel>("cheques");
  registerRecord<CrmConfigModel>("crm_config");
  registerRecord<InfoAreaModel>("info_areas");
  registerRecord<CrmWalletModel>("crm_wallet");
  registerRecord<SmsModel>("smses");
  registerRecord<TicketModel>("tickets");
  registerRecord<TicketReplyModel>("ticket_replies");
  // A new update type needs its own line in this list and, where no header above declares the
  // class, an include.
  registerRecord<AttachmentModel>("attachments");
}

}  // namespace mezalo
