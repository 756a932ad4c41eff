/*
 * Registers the staff and roles pages and builds their tables from the lists of the shared
 * UserController. Both pages rebuild when that controller reports a change, so a table shows the
 * controller's state and keeps no list of its own to update. Before an edit dialog opens, the
 * chosen record is stored in the controller as the selected one, which is how the dialog finds it.
 * Deletions go through confirmDeletion, which receives the request to send, a record of what is
 * deleted and the function that shows the reply.
 */
#include "view/screens/staff/staff_pages.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

#include "api/api_response.h"
#include "controllers/restaurant/user_controller.h"
#include "controllers/staff/employee_editor.h"
#include "controllers/staff/staff_lists.h"
#include "platform/registry.h"
#include "platform/ui_host.h"
#include "registration.h"
#include "util/bidi_text.h"
#include "view/base/frame/custom_app_bar.h"
#include "view/base/frame/page_factory.h"
#include "view/base/theme/active_theme.h"
#include "view/base/theme/app_icons.h"
#include "view/base/theme/style_roles.h"
#include "view/screens/staff/employee_add.h"
#include "view/screens/staff/role_add.h"

namespace mezalo {

namespace {

// Takes the list by value and moves it into a shared constant vector, so the rows live as long as
// someone holds the pointer, whatever happens to the controller's list meanwhile.
template <class T>
std::shared_ptr<const std::vector<T>> staffRows(std::vector<T> list) {
  return std::make_shared<const std::vector<T>>(std::move(list));
}

// A deletion's reply as the service wrote it, then the pop-up closes.
void showReply(const ApiResponse& reply) { ErrorSnackBar::showErrorSnackBar(replyBodyText(reply)); }

}  // namespace

void registerStaffPages(const Services& services) {
  // The opener and the page builders below capture the services by value, since they run long
  // after this function and its reference argument are gone.
  CustomAppBar::setProfileOpener([services](QWidget* page) { EmployeeAdd::openOwnProfile(page, services); });
  PageFactory::registerPage(
      PageId::Employees, [services](const ParsedRoute&, QWidget* parent) { return new Employees(services, parent); });
  PageFactory::registerPage(PageId::EmployeesRoles, [services](const ParsedRoute&, QWidget* parent) {
    return new EmployeesRoles(services, parent);
  });
}

// ---- Staff ------------------------------------------------------------------

Employees::Employees(const Services& services, QWidget* parent)
    : ManagementListPage(services, {QStringLiteral("employees"), PageId::Employees, 0, RoundAdd::OnMobileLike}, parent),
      users_(services.users()) {
  // Later changes only request a rebuild; the first one is called directly so that the page has
  // its content once constructed.
  connect(&users_, &UserController::changed, this, &Employees::requestRebuild);
  rebuild();
}

void Employees::build() {
  setHeader(QStringLiteral("مدیریت نیرو ها"), QStringLiteral("افزودن نیروی جدید"));
  showRows<VendorEmployeeModel>(tableRowsOf(staffRows(users_.employees())), tableColumns());
}

void Employees::add() { EmployeeAdd::openDialog(this, pageServices(), 0, 0); }

void Employees::extendHeader(QHBoxLayout* row) {
  // A page with the round add button gets no roles button in its header. Callers of rolesButton()
  // must therefore expect null.
  if (showsRoundAdd()) return;
  auto* button = new QPushButton(QStringLiteral("لیست نقش ها"), row->parentWidget());
  button->setObjectName(QStringLiteral("employeesRoles"));
  button->setIcon(AppIcons::icon(AppIcon::List, kAddIconPx, QColor(activeTheme().schemeOnPrimary)));
  button->setIconSize(QSize(kAddIconPx, kAddIconPx));
  button->setCursor(Qt::PointingHandCursor);
  connect(button, &QPushButton::clicked, this, [] { uiHost().replaceAllRoutes(QString::fromLatin1(kRolesRoute)); });
  row->addWidget(button);
  roles_ = button;
}

void Employees::edit(const VendorEmployeeModel& employee) {
  // The dialog is given only the id, so the employee and the role must be in the controller before
  // it opens. A missing role id is looked up as 0.
  users_.setEmployee(employee);
  // An employee whose role is not loaded opens with none chosen.
  users_.setSelectedRole(users_.returnRoleById(employee.role_id.value_or(0)));
  EmployeeAdd::openDialog(this, pageServices(), 0, employee.id.value_or(0));
}

void Employees::remove(std::optional<std::int64_t> id) {
  // The request captures the controller and the id, not the page, so sending it does not depend on
  // this widget. The body takes the optional id as it is, whereas the record replaces a missing
  // one with 0.
  confirmDeletion(
      FormId::DeleteEmployee,
      [&users = users_, id](FormEditor::ReplyHandler done) {
        users.deleteEmployee(staffDeletionBody(id), std::move(done));
      },
      SentRecord::deleted(users_.database(),
                          {"vendor_employees", {{"id", id.value_or(0)}}, QStringLiteral("فهرست کارکنان")}),
      showReply);
}

std::vector<DurvanTableColumn<VendorEmployeeModel>> Employees::tableColumns() {
  using E = VendorEmployeeModel;
  using V = ColumnValue<E>;
  // The column functions can be called after the page is destroyed, so the row actions hold a
  // QPointer, which turns null by itself, and test it before use.
  QPointer<Employees> self(this);
  const UserController* users = &users_;
  std::vector<DurvanTableColumn<E>> c;
  // The name says who; the list gives up none of its four (they fit).
  c.push_back({QStringLiteral("نام"), V::text([](const E& e) { return employeeNameText(e); }),
               [](const E& e) { return textCell(employeeNameText(e), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  // The column's value stays the plain phone text; only the visible cell is wrapped as a
  // left-to-right run, which keeps the number's order within right-to-left text.
  c.push_back({QStringLiteral("شماره تماس"), V::text([](const E& e) { return employeePhoneText(e); }),
               [](const E& e) { return textCell(leftToRightRun(employeePhoneText(e)), 1); }});
  c.push_back({QStringLiteral("نقش"), V::text([users](const E& e) { return employeeRoleText(*users, e); }),
               [users](const E& e) { return textCell(employeeRoleText(*users, e), 1); }});
  // Read once for the whole set of columns; 0 stands for no signed-in account or one without an
  // id.
  const std::int64_t signedIn = users_.vendor() ? users_.vendor()->id.value_or(0) : 0;
  c.push_back({actionsTitle(), {}, [self, signedIn](const E& e) {
                 // Stays an empty function when the employee may not be deleted, and actionsCell
                 // is then handed that empty function as its delete action.
                 std::function<void()> remove;
                 if (employeeDeletable(e, signedIn))
                   remove = [self, id = e.id] {
                     if (self) self->remove(id);
                   };
                 return actionsCell(
                     [self, e] {
                       if (self) self->edit(e);
                     },
                     std::move(remove));
               }});
  return c;
}

// ---- Roles ------------------------------------------------------------------

EmployeesRoles::EmployeesRoles(const Services& services, QWidget* parent)
    : ManagementListPage(services,
                         {.name = QStringLiteral("employeesRoles"),
                          .page = PageId::EmployeesRoles,
                          .roundAdd = RoundAdd::BelowListWidth,
                          .desktopTableShare = 0.5},
                         parent),
      users_(services.users()) {
  connect(&users_, &UserController::changed, this, &EmployeesRoles::requestRebuild);
  rebuild();
}

void EmployeesRoles::build() {
  setHeader(QStringLiteral("لیست تمام نقش ها"), QStringLiteral("افزودن نقش جدید"));
  showRows<EmployeeRoleModel>(tableRowsOf(staffRows(listedRoles(users_.roles()))), tableColumns());
}

void EmployeesRoles::add() {
  // Replaces the role left selected by an earlier edit; without this, that role would still be the
  // selected one when the dialog for a new role opens.
  users_.setSelectedRole(newRoleTemplate());
  RoleAdd::openDialog(this, users_, 0);
}

void EmployeesRoles::extendHeader(QHBoxLayout* row) {
  // The staff page opens this one by replacing all routes, so there is no earlier route to step
  // back to and the arrow has to name the staff route itself.
  auto* back = backArrow(
      QStringLiteral("employeesRolesBack"), [] { uiHost().replaceAllRoutes(QString::fromLatin1(kStaffRoute)); },
      row->parentWidget());
  row->addWidget(back);
  back_ = back;
}

std::vector<DurvanTableColumn<EmployeeRoleModel>> EmployeesRoles::tableColumns() {
  using R = EmployeeRoleModel;
  using V = ColumnValue<R>;
  QPointer<EmployeesRoles> self(this);
  std::vector<DurvanTableColumn<R>> c;
  c.push_back({QStringLiteral("نقش"), V::text([](const R& r) { return roleNameText(r); }),
               [](const R& r) { return textCell(roleNameText(r), 2); }, ColumnWeight::normal,
               ColumnFit::whoOrWhatColumn()});
  // Unlike the staff table, every listed role gets both actions; which roles are listed was
  // already settled by listedRoles in build. The handlers keep their own copy of the role or its
  // id, so they do not depend on the row staying alive.
  c.push_back({actionsTitle(), {}, [self](const R& r) {
                 return actionsCell(
                     [self, r] {
                       if (!self) return;
                       // The role has to be selected before the dialog is constructed, because
                       // mode 1 edits whichever role the controller holds as selected.
                       self->users_.setSelectedRole(r);
                       RoleAdd::openDialog(self, self->users_, 1);
                     },
                     [self, id = r.id] {
                       if (!self) return;
                       self->confirmDeletion(
                           FormId::DeleteRole,
                           [&users = self->users_, id](FormEditor::ReplyHandler done) {
                             users.deleteRole(staffDeletionBody(id), std::move(done));
                           },
                           SentRecord::deleted(self->users_.database(), {"employee_roles",
                                                                         {{"id", id.value_or(0)}},
                                                                         QStringLiteral("فهرست نقش‌ها")}),
                           showReply);
                     });
               }});
  return c;
}

}  // namespace mezalo
