/*
 * Ties the name of each update type to the record class that reads its rows. The registrations run
 * on the first call and later calls return at once, so updateTypeStorage and rowReaderFor can both
 * ask for them, whichever comes first. Afterwards rowReaderFor finds a reader by type name, and
 * the first-run import and the live updates both read raw rows through it.
 */
#include "sync/update_types.h"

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
#include "records/people/user_model.h"
#include "records/staff/employee_role_model.h"
#include "records/staff/vendor_employee_model.h"
#include "records/stock/inventory_brand_model.h"
#include "records/stock/inventory_item_model.h"
#include "records/stock/inventory_list_model.h"
#include "records/stock/inventory_model.h"
#include "records/stock/inventory_unit_model.h"
#include "records/stock/inventory_update_model.h"
#include "records/support/attachment_model.h"
#include "records/support/ticket_model.h"
#include "records/support/ticket_reply_model.h"
#include "records/venue/app_update_model.h"
#include "records/venue/business_setting_model.h"
#include "records/venue/calling_waiter_model.h"
#include "records/venue/data_setting_model.h"
#include "records/venue/rest_table_model.h"
#include "records/venue/restaurant_model.h"
#include "records/venue/restaurant_schedule_model.h"

namespace mezalo {

// The record that reads each update type's rows.
void installRecordReaders() {
  // The flag has no lock, so the first call has to finish before another thread asks for a reader.
  // updateTypeStorage makes that call before it builds the storage, ahead of any readBatch on a
  // worker thread.
  static bool installed = false;
  if (installed) return;
  installed = true;
  // The names must match those of the synced tables, which updateTypes uses as its type names. A
  // synced type without a line here has no reader, and storing its rows ends in the error "no
  // record reads". The lines name different types, so their order does not matter.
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
  // No include above is named after this class, so its declaration comes through one of the other
  // record headers; the same goes for BankNameModel.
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
  registerRecord<AttachmentModel>("attachments");
}

}  // namespace mezalo
