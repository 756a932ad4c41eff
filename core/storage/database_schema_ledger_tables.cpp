// Tables of people, money, stock, expenses, the customer club and support.
// Generated once from the table layouts and kept by hand since.
#include "storage/database_schema_tables.h"

namespace mezalo::schema_tables {

namespace {

// Describes the tables as constant arrays of columns, each giving name, SQLite type, default and
// constraint, and hands them out as one list of table names with their layouts. createTables()
// runs one CREATE TABLE per entry of the schema's list, for a new file and for one rebuilt by
// upgradeTables(). A file upgraded in steps skips that, so a column added here reaches it only
// through a new step in upgradeStep(). Each layout has an update_code without a default:
// getLastUpdate() reports its highest value, and deleteRowsWithNullUpdateCode() removes rows where
// it is still NULL. No layout declares a foreign key, so writers must keep references valid
// themselves.
constexpr ColumnDef kExpensesType[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"rest_id", "INTEGER", "", ""},
    {"type", "INTEGER", "0", ""},
    {"name", "TEXT", "", ""},
    {"default_lifetime", "INTEGER", "0", ""},
    {"created_at", "TEXT", "", ""},
    {"updated_at", "TEXT", "", ""},
    {"update_code", "INTEGER", "", ""},
};

// AUTOINCREMENT keeps SQLite from handing out the id of a deleted row again, so the data_id of a
// queued request cannot come to mean a newer expense. life_time falls back to a plain 0: nothing
// here copies default_lifetime from expenses_type, so the writer has to pass it. Upgrade step 72
// adds the index vendor_expenses_seller, for reading the expenses by person.
constexpr ColumnDef kVendorExpenses[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"rest_id", "INTEGER", "", ""},
    {"type", "INTEGER", "0", ""},
    {"life_time", "INTEGER", "0", ""},
    {"expense_type", "INTEGER", "", ""},
    {"description", "TEXT", "", ""},
    {"amount", "INTEGER", "0", ""},
    {"seller_id", "INTEGER", "", "NULL"},
    {"date", "TEXT", "", ""},
    {"cycle_ids", "TEXT", "", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TEXT", "", ""},
    {"updated_at", "TEXT", "", ""},
    {"update_code", "INTEGER", "", ""},
};

// Without AUTOINCREMENT, a row stored without an id gets the highest id plus one, so the number of
// a deleted last row can come back: with rows 1 to 5, deleting 5 and inserting gives 5 again. The
// time defaults are in UTC and apply only when the INSERT leaves the column out; an explicit NULL
// stays NULL.
constexpr ColumnDef kInventoryItems[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"name", "TEXT", "", ""},
    {"rest_id", "INTEGER", "", ""},
    {"brand_id", "INTEGER", "", ""},
    {"unit_id", "INTEGER", "", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// DOUBLE makes SQLite store amounts as floating point, so a whole 3 reads back as 3.0. amount has
// no default: a row stored without it holds NULL, which SUM() skips, while confirmed starts at 0.
constexpr ColumnDef kInventoryUpdate[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", ""},
    {"item_id", "INTEGER", "", ""},
    {"amount", "DOUBLE", "", ""},
    {"confirmed", "INTEGER", "0", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// Both quantities are NULL, not 0, until written, and arithmetic with a NULL gives NULL: 5 minus a
// missing ghost_amount is not 5. The layout sets no uniqueness on rest_id and item_id, so it does
// not by itself stop two rows for one item.
constexpr ColumnDef kInventoryList[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", ""},
    {"item_id", "INTEGER", "", ""},
    {"amount", "DOUBLE", "", ""},
    {"ghost_amount", "DOUBLE", "", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// The prices and the discount are stored columns, none computed from amount, so an UPDATE of the
// quantity alone leaves them at their old values. date is separate from created_at: it stays NULL
// when left out, while created_at takes the time of the insert.
constexpr ColumnDef kInventory[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", ""},
    {"item_id", "INTEGER", "", ""},
    {"seller_id", "INTEGER", "", ""},
    {"amount", "DOUBLE", "", ""},
    {"unit_price", "INTEGER", "", ""},
    {"total_price", "INTEGER", "", ""},
    {"total_discount", "INTEGER", "", ""},
    {"date", "TEXT", "", "NULL"},
    {"cycle_ids", "TEXT", "", "NULL"},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// code is an INTEGER column, so SQLite turns text that looks like a number into one: "007" is
// stored as 7. A code whose leading zeros matter would not survive here.
constexpr ColumnDef kInventoryBrands[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", ""},
    {"name", "TEXT", "", ""},
    {"code", "INTEGER", "", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// name and symbol are independent texts, and neither is declared unique, so refer to a unit by its
// id. Both are NULL when left out.
constexpr ColumnDef kInventoryUnits[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", ""},
    {"name", "TEXT", "", ""},
    {"symbol", "TEXT", "", ""},
    {"deleted", "INTEGER", "0", ""},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", ""},
    {"update_code", "INTEGER", "", ""},
};

// Phone numbers are TEXT so that a leading zero or plus sign survives; an INTEGER column would
// store "0912" as 912. The constraint NULL only spells out what SQLite allows anyway: columns with
// an empty constraint accept NULL too. status starts at 1, unlike the flags beside it, which start
// at 0. The quotes in "'en'" belong to the SQL literal. Upgrade step 73 indexes the update code,
// as this table grows with the books.
constexpr ColumnDef kUsers[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"type", "INTEGER", "0", ""},
    {"rest_id", "INTEGER", "0", ""},
    {"gender", "INTEGER", "", "NULL"},
    {"title", "TEXT", "", "NULL"},
    {"company", "TEXT", "", "NULL"},
    {"f_name", "TEXT", "", "NULL"},
    {"l_name", "TEXT", "", "NULL"},
    {"alias", "TEXT", "", "NULL"},
    {"birth_date", "TEXT", "", "NULL"},
    {"date_of_marriage", "TEXT", "", "NULL"},
    {"date_of_membership", "TEXT", "", "NULL"},
    {"address", "TEXT", "", "NULL"},
    {"country_id", "INTEGER", "", "NULL"},
    {"province_id", "INTEGER", "", "NULL"},
    {"city_id", "INTEGER", "", "NULL"},
    {"phone", "TEXT", "", "NULL"},
    {"land_phone", "TEXT", "", "NULL"},
    {"email", "TEXT", "", "NULL"},
    {"website", "TEXT", "", "NULL"},
    {"image", "TEXT", "", "NULL"},
    {"is_phone_verified", "INTEGER", "0", ""},
    {"email_verified_at", "TEXT", "", "NULL"},
    {"password", "TEXT", "", "NULL"},
    {"remember_token", "TEXT", "", "NULL"},
    {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},
    {"deleted", "INTEGER", "0", ""},
    {"interest", "TEXT", "", "NULL"},
    {"cm_firebase_token", "TEXT", "", "NULL"},
    {"status", "INTEGER", "1", ""},
    {"is_vendor", "INTEGER", "0", ""},
    {"is_manager", "INTEGER", "0", ""},
    {"order_count", "INTEGER", "0", ""},
    {"login_medium", "TEXT", "", "NULL"},
    {"social_id", "TEXT", "", "NULL"},
    {"zone_id", "INTEGER", "", "NULL"},
    {"economic_number", "TEXT", "", "NULL"},
    {"registration_number", "TEXT", "", "NULL"},
    {"descriptions", "TEXT", "", "NULL"},
    {"wallet_balance", "REAL", "0.000", ""},
    {"loyalty_point", "REAL", "0.000", ""},
    {"ref_code", "TEXT", "", "NULL"},
    {"ref_by", "INTEGER", "", "NULL"},
    {"temp_token", "TEXT", "", "NULL"},
    {"current_language_key", "TEXT", "'en'", ""},
    {"last_perches", "TEXT", "", "NULL"},
    {"update_code", "INTEGER", "", "NULL"},
};

// The people, banks and cheque a row names are bare ids that may be NULL, so a query joining on
// them needs a LEFT JOIN to keep the rows without one. amount and balance are floating point and
// start at 0; compare sums with a tolerance, since 0.1 + 0.2 is not exactly 0.3. balance is a
// stored value: changing amount in one row does not move it there or in other rows.
constexpr ColumnDef kFinancialCycle[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},
    {"rest_id", "INTEGER", "", "NULL"},
    {"user_id", "INTEGER", "", "NULL"},
    {"type", "INTEGER", "", "NULL"},
    {"employee_id", "INTEGER", "", "NULL"},
    {"bank_name", "TEXT", "", "NULL"},
    {"bank_name_id", "INTEGER", "", "NULL"},
    {"bank_id", "INTEGER", "", "NULL"},
    {"to_bank_id", "INTEGER", "", "NULL"},
    {"cheque_id", "INTEGER", "", "NULL"},
    {"description", "TEXT", "", "NULL"},
    {"relation_id", "INTEGER", "", "NULL"},
    {"reference_number", "TEXT", "", "NULL"},
    {"amount", "REAL", "0", ""},
    {"balance", "REAL", "0", ""},
    {"date", "TEXT", "", "NULL"},
    {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},
    {"deleted", "INTEGER", "0", ""},
    {"update_code", "INTEGER", "", "NULL"},
};

// deleted is TEXT without a default here, where the other tables that have it use an INTEGER
// starting at 0. A bank name stored without it holds NULL, and a filter "deleted = 0" does not
// match NULL. code is an INTEGER, so "017" is kept as 17.
constexpr ColumnDef kBankNames[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"}, {"country_id", "INTEGER", "103", ""},   {"name", "TEXT", "", "NULL"},
    {"name_en", "TEXT", "", "NULL"},      {"code", "INTEGER", "", "NULL"},        {"logo_url", "TEXT", "", "NULL"},
    {"deleted", "TEXT", "", "NULL"},      {"update_code", "INTEGER", "", "NULL"},
};

// Account, card and terminal numbers are TEXT, which keeps leading zeros and every digit of a long
// number. balance is a stored figure starting at 0, and the layout does not tie it to the rows of
// financial_cycle.
constexpr ColumnDef kBanks[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},  {"type", "INTEGER", "", ""},
    {"bank_id", "INTEGER", "0", ""},       {"rest_id", "INTEGER", "", ""},
    {"name", "TEXT", "", "NULL"},          {"balance", "REAL", "0.000", ""},
    {"branch", "TEXT", "", "NULL"},        {"account_number", "TEXT", "", "NULL"},
    {"card_number", "TEXT", "", "NULL"},   {"iban", "TEXT", "", "NULL"},
    {"account_owner", "TEXT", "", "NULL"}, {"pos_number", "TEXT", "", "NULL"},
    {"descriptions", "TEXT", "", "NULL"},  {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},    {"deleted", "INTEGER", "0", ""},
    {"update_code", "INTEGER", "", ""},
};

// percent may be NULL, and nothing in the layout holds the shares of one rest_id to a total of
// 100; code that writes them has to check the sum. user_id and employee_id may both be NULL, so
// neither can be relied on alone.
constexpr ColumnDef kOwners[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"},   {"rest_id", "INTEGER", "", ""},
    {"user_id", "INTEGER", "", "NULL"},     {"percent", "INTEGER", "", "NULL"},
    {"employee_id", "INTEGER", "", "NULL"}, {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},     {"deleted", "INTEGER", "0", ""},
    {"update_code", "INTEGER", "", "NULL"},
};

// bank_id and the bank_name text are independent and may each be NULL, so changing one does not
// update the other. type and status start at 0. Dates are plain TEXT, so they sort by time only if
// written year first with fixed widths: "2024-9-1" sorts after "2024-10-1".
constexpr ColumnDef kCheques[] = {
    {"id", "INTEGER", "", "PRIMARY KEY"}, {"type", "INTEGER", "0", ""},       {"user_id", "INTEGER", "", "NULL"},
    {"rest_id", "INTEGER", "", ""},       {"status", "INTEGER", "0", ""},     {"serial_number", "TEXT", "", "NULL"},
    {"social_id", "TEXT", "", "NULL"},    {"amount", "REAL", "0", ""},        {"order_to", "TEXT", "", "NULL"},
    {"bank_name", "TEXT", "", "NULL"},    {"bank_id", "INTEGER", "", "NULL"}, {"branch", "TEXT", "", "NULL"},
    {"number", "TEXT", "", "NULL"},       {"date", "TEXT", "", "NULL"},       {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},   {"deleted", "INTEGER", "0", ""},    {"update_code", "INTEGER", "", "NULL"},
};

// Most groups repeat one pattern: a switch, then time, expiry, reminder, type and amount under the
// same prefix. The switches start at 0, while the expiries already hold 7 and the amounts 20.0, so
// turning one on without writing the rest uses those figures. TIME and TIMESTAMP do not make
// SQLite check a clock time: '09:00:00' is kept as text, but cash_back_time is an INTEGER starting
// at 0. The odd spellings are the stored column names, and queries must use them exactly. Only
// created_at and updated_at refuse NULL.
constexpr ColumnDef kCrmConfig[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"rest_id", "INTEGER", "", "NULL"},
    {"sms_count", "INTEGER", "0", "NULL"},
    {"birthday", "INTEGER", "0", "NULL"},
    {"birthday_time", "TIMESTAMP", "'09:00:00'", "NULL"},
    {"birthday_expire", "INTEGER", "7", "NULL"},
    {"birthday_expire_reminder", "INTEGER", "0", "NULL"},
    {"birthday_type", "INTEGER", "0", "NULL"},
    {"birthday_amount", "REAL", "20.0", "NULL"},
    {"engament_day", "INTEGER", "0", "NULL"},
    {"engament_day_time", "TIME", "'09:00:00'", "NULL"},
    {"engament_day_expire", "INTEGER", "7", "NULL"},
    {"engament_day_expire_reminder", "INTEGER", "0", "NULL"},
    {"engament_day_type", "INTEGER", "0", "NULL"},
    {"engament_day_amount", "REAL", "20.0", "NULL"},
    {"membership_day", "INTEGER", "0", "NULL"},
    {"membership_day_time", "TIME", "'09:00:00'", "NULL"},
    {"membership_day_expire", "INTEGER", "7", "NULL"},
    {"membership_day_expire_reminder", "INTEGER", "0", "NULL"},
    {"membership_day_type", "INTEGER", "0", "NULL"},
    {"membership_day_amount", "REAL", "20.0", "NULL"},
    {"custom_days", "INTEGER", "0", "NULL"},
    {"cash_back", "INTEGER", "0", "NULL"},
    {"cash_back_time", "INTEGER", "0", "NULL"},
    {"cash_back_expire", "INTEGER", "7", "NULL"},
    {"cash_back_expire_reminder", "INTEGER", "0", "NULL"},
    {"cash_back_purches", "INTEGER", "0", "NULL"},
    {"cash_back_type", "INTEGER", "0", "NULL"},
    {"cash_back_amount", "REAL", "20.0", "NULL"},
    {"after_purches_poll", "INTEGER", "0", "NULL"},
    {"miss_you", "INTEGER", "0", "NULL"},
    {"miss_you_time", "TIME", "'09:00:00'", "NULL"},
    {"miss_you_expire", "INTEGER", "7", "NULL"},
    {"miss_you_expire_reminder", "INTEGER", "0", "NULL"},
    {"miss_you_date", "INTEGER", "30", "NULL"},
    {"miss_you_type", "INTEGER", "0", "NULL"},
    {"miss_you_amount", "REAL", "20.0", "NULL"},
    {"created_at", "TIMESTAMP", "CURRENT_TIMESTAMP", "NOT NULL"},
    {"updated_at", "TIMESTAMP", "CURRENT_TIMESTAMP", "NOT NULL"},
    {"update_code", "INTEGER", "", "NULL"},
};

// josn_body is the real column name, so a query with the usual spelling fails with "no such
// column". The body is plain TEXT, and SQLite does not check that it parses. page is not unique,
// so two rows for one page can exist.
constexpr ColumnDef kInfoAreas[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"page", "TEXT", "", "NULL"},
    {"josn_body", "TEXT", "", "NULL"},
    {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},
    {"update_code", "INTEGER", "", "NULL"},
};

// minimum_add_amount has no default, so a row stored without it holds NULL rather than 0, and a
// comparison such as "100 >= minimum_add_amount" is then NULL, which a WHERE treats as not met.
// There is no deleted column to filter on; status starts at 1.
constexpr ColumnDef kCrmWallet[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"user_id", "INTEGER", "", "NULL"},
    {"rest_id", "INTEGER", "", "NULL"},
    {"description", "TEXT", "", "NULL"},
    {"type", "INTEGER", "0", "NULL"},
    {"amount", "REAL", "0", "NULL"},
    {"minimum_add_amount", "REAL", "", "NULL"},
    {"start_date", "TEXT", "", "NULL"},
    {"end_date", "TEXT", "", "NULL"},
    {"status", "INTEGER", "1", "NULL"},
    {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},
    {"update_code", "INTEGER", "", "NULL"},
};

// type falls back to 4 when left out, so writers of other kinds must set it. page_count is not
// derived from message and stays NULL unless written.
constexpr ColumnDef kSmses[] = {
    {"id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"message", "TEXT", "", "NULL"},
    {"rest_id", "INTEGER", "", "NULL"},
    {"user_id", "INTEGER", "", "NULL"},
    {"type", "INTEGER", "4", "NULL"},
    {"page_count", "INTEGER", "", "NULL"},
    {"created_at", "TEXT", "", "NULL"},
    {"updated_at", "TEXT", "", "NULL"},
    {"update_code", "INTEGER", "", "NULL"},
};

// The key is ticket_id and there is no id column, so deleteRowsWithNullUpdateCode() adds no check
// for queued requests here: a ticket whose update_code is NULL goes at the next run. ticket_status
// is a number starting at 1, ticket_active_state a separate text starting at 'active'; writing one
// does not change the other.
constexpr ColumnDef kTickets[] = {
    {"ticket_id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"ticket_created", "TEXT", "", ""},
    {"ticket_updated", "TEXT", "", ""},
    {"ticket_creatorid", "INTEGER", "", ""},
    {"ticket_categoryid", "INTEGER", "", ""},
    {"ticket_clientid", "INTEGER", "", ""},
    {"ticket_projectid", "INTEGER", "", ""},
    {"ticket_subject", "TEXT", "", ""},
    {"ticket_message", "TEXT", "", ""},
    {"ticket_priority", "TEXT", "'normal'", ""},
    {"ticket_last_updated", "TEXT", "", ""},
    {"ticket_status", "INTEGER", "1", ""},
    {"ticket_source", "TEXT", "'web'", ""},
    {"ticket_active_state", "TEXT", "'active'", ""},
    {"ticket_user_type", "TEXT", "'user'", ""},
    {"ticket_imap_sender_email_address", "TEXT", "", ""},
    {"ticket_imap_sender_email_id", "TEXT", "", ""},
    {"ticket_imap_email_payload", "TEXT", "", ""},
    {"update_code", "INTEGER", "", "NULL"},
};

// ticketreply_ticketid is not a foreign key, so removing a ticket leaves its replies behind. The
// clean-up by update_code also judges each table alone and can remove a ticket while keeping its
// replies.
constexpr ColumnDef kTicketReplies[] = {
    {"ticketreply_id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"ticketreply_created", "TEXT", "", ""},
    {"ticketreply_updated", "TEXT", "", ""},
    {"ticketreply_creatorid", "INTEGER", "", ""},
    {"ticketreply_clientid", "INTEGER", "", ""},
    {"ticketreply_ticketid", "INTEGER", "", ""},
    {"ticketreply_text", "TEXT", "", ""},
    {"ticketreply_source", "TEXT", "'web'", ""},
    {"ticketreply_imap_sender_email_id", "TEXT", "", ""},
    {"ticketreply_type", "TEXT", "'reply'", ""},
    {"update_code", "INTEGER", "", ""},
};

// attachmentresource_id means something only together with attachmentresource_type, since ids are
// unique within one table: two kinds of owner can both have a row 7. Filter on both.
// attachment_size is TEXT, so comparing sizes as stored goes by characters, with "900" above
// "1000"; cast it to a number first.
constexpr ColumnDef kAttachments[] = {
    {"attachment_id", "INTEGER", "", "PRIMARY KEY AUTOINCREMENT"},
    {"attachment_uniqiueid", "TEXT", "", ""},
    {"attachment_created", "TEXT", "", ""},
    {"attachment_updated", "TEXT", "", ""},
    {"attachment_creatorid", "INTEGER", "", ""},
    {"attachment_clientid", "INTEGER", "", ""},
    {"attachment_directory", "TEXT", "", ""},
    {"attachment_filename", "TEXT", "", ""},
    {"attachment_extension", "TEXT", "", ""},
    {"attachment_type", "TEXT", "", ""},
    {"attachment_size", "TEXT", "", ""},
    {"attachment_thumbname", "TEXT", "", ""},
    {"attachmentresource_type", "TEXT", "", ""},
    {"attachmentresource_id", "INTEGER", "", ""},
    {"update_code", "INTEGER", "", ""},
};

}  // namespace

// An array above takes effect only through its entry here: one without an entry is never created.
// The names are those SQL uses, so renaming one also needs an upgrade step for existing files.
std::span<const TableDef> peopleMoneyStockTables() {
  // The list must be static because the returned span only points at it; a plain local array would
  // be gone when the caller reads it. It is built once, on the first call.
  static const TableDef tables[] = {
      {"expenses_type", kExpensesType, ""},
      {"vendor_expenses", kVendorExpenses, ""},
      {"inventory_items", kInventoryItems, ""},
      {"inventory_update", kInventoryUpdate, ""},
      {"inventory_list", kInventoryList, ""},
      {"inventory", kInventory, ""},
      {"inventory_brands", kInventoryBrands, ""},
      {"inventory_units", kInventoryUnits, ""},
      {"users", kUsers, ""},
      {"financial_cycle", kFinancialCycle, ""},
      {"bank_names", kBankNames, ""},
      {"banks", kBanks, ""},
      {"owners", kOwners, ""},
      {"cheques", kCheques, ""},
      {"crm_config", kCrmConfig, ""},
      {"info_areas", kInfoAreas, ""},
      {"crm_wallet", kCrmWallet, ""},
      {"smses", kSmses, ""},
      {"tickets", kTickets, ""},
      {"ticket_replies", kTicketReplies, ""},
      {"attachments", kAttachments, ""},
  };
  return tables;
}

}  // namespace mezalo::schema_tables
