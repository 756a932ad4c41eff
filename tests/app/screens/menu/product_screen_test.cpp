// The product editor's page driven as a user drives it (typing and clicks)
// against the stand-in service: the request it sends, what each reply
// leaves on screen, an existing item's values, times and picture, and the
// two layouts.
#include <QFile>
#include <QTemporaryDir>
#include <QTimeEdit>

#include "product_screen_fixture.h"
#include "support/fit_check.h"
#include "sync/live_channel.h"
#include "view/base/controls/pop_up.h"
#include "view/base/dialogs/time_picker.h"
#include "view/base/frame/durvan_scaffold.h"
#include "view/screens/menu/product_form_parts.h"
#include "view/screens/menu/product_usage_panel.h"
#include "view/screens/menu/variation_groups_card.h"

namespace product_view_test {
namespace {

using mezalo::ProductsScreen;

TEST_F(ProductScreenFixture, ANewItemIsSentAsOneMultipartStoreAndComesBackLive) {
  ProductsScreen* page = openEditor(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/product?type=0"));
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("افزودن غذای جدید"));
  type(page->nameField(), QStringLiteral("قهوه ترک"));
  // Index 0 is the category of priority 1, id 3, which the request must carry. Another category
  // has the same name, so the name could not tell them apart.
  choose(page->categoryPicker(), 0);
  type(page->priceField(), QStringLiteral("1500"));
  EXPECT_EQ(page->priceField()->text(), QStringLiteral("1,500"));
  // This marker stays if the signal never comes, so an empty name later means that the form really
  // was emptied.
  QString nameWhenAnswered = QStringLiteral("<not answered>");
  // The name is read inside the signal because the page is gone once an accepted send has been
  // handled.
  QObject::connect(&page->editor(), &mezalo::ProductEditor::sendFinished, page,
                   [&nameWhenAnswered, page] { nameWhenAnswered = page->editor().texts().name; });

  ASSERT_TRUE(sendAndWait(page));
  ASSERT_EQ(service.requestsTo(QString::fromLatin1(kStore)).size(), 1);
  // The whole list is compared, so order counts and an extra field fails the test. No
  // preparing_time is expected because none was typed, and the times are the defaults of a new
  // item, 00:00 to 23:59.
  const QList<QPair<QString, QString>> expected{
      {QStringLiteral("id"), QStringLiteral("0")},
      {QStringLiteral("translations"),
       QStringLiteral(
           R"([{"key":"name","locale":"fa","value":"قهوه ترک"},{"key":"description","locale":"fa","value":""}])")},
      {QStringLiteral("category_id"), QStringLiteral("3")},
      {QStringLiteral("price"), QStringLiteral("1500.0")},
      {QStringLiteral("discount"), QStringLiteral("0.0")},
      {QStringLiteral("veg"), QStringLiteral("0")},
      {QStringLiteral("usage"), QStringLiteral("[]")},
      {QStringLiteral("discount_type"), QStringLiteral("percent")},
      {QStringLiteral("tags"), QStringLiteral("[]")},
      {QStringLiteral("options"), QStringLiteral("[]")},
      {QStringLiteral("attribute_id"), QStringLiteral("[]")},
      {QStringLiteral("restaurant_id"), QStringLiteral("12")},
      {QStringLiteral("available_time_starts"), QStringLiteral("00:00:00")},
      {QStringLiteral("available_time_ends"), QStringLiteral("23:59:00")}};
  EXPECT_EQ(lastFields(kStore), expected);
  EXPECT_TRUE(lastFiles(kStore).isEmpty());
  // Accepted: the form was emptied, the stack is the item list, the overlay off.
  EXPECT_EQ(nameWhenAnswered, QString());
  // A depth of 1 shows that the list replaced the editor instead of being pushed on top of it, so
  // there is no way back into the emptied form.
  EXPECT_EQ(nav->depth(), 1);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/products"));
  EXPECT_FALSE(host->isLoading());
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_FALSE(strips.last().error);

  // The stand-in stored the item; the live channel brings it into the menu.
  auto& socket = mezalo::find<mezalo::SocketController>();
  // The channel has to be up before an update can be asked for, hence the wait between the two
  // calls.
  socket.initSocket();
  ASSERT_TRUE(testing_support::waitUntil([&] { return socket.hasChannel(); }));
  ASSERT_TRUE(socket.newUpdate());
  ASSERT_TRUE(testing_support::waitUntil([&] {
    for (const auto& p : products().products())
      if (p.name == "قهوه ترک") return true;
    return false;
  }));
  // The menu held no items before this test, so the last product is the one just sent.
  const auto& stored = products().products().back();
  EXPECT_EQ(stored.category_id, 3);
  EXPECT_EQ(stored.price, mezalo::Money::whole(1500));
}

// The same page goes through two refused sends and then two local refusals, and must keep its
// input through the two replies.
TEST_F(ProductScreenFixture, RefusedRepliesKeepThePageWithEverythingTyped) {
  ProductsScreen* page = openEditor(0);
  ASSERT_NE(page, nullptr);
  type(page->nameField(), QStringLiteral("کیک شکلاتی"));
  typeKeys(page->descriptionEdit(), QStringLiteral("با گردو"));
  choose(page->categoryPicker(), 2);
  type(page->priceField(), QStringLiteral("85000"));
  // A group is added so that the group data, and not only the plain fields, is seen to survive a
  // refusal.
  click(page->groupsCard()->findChild<QToolButton*>(QStringLiteral("addGroup")));
  settle();

  struct Case {
    int status;
    const char* body;
    const char* shown;
  };
  // The second reply has status 200 but carries errors in its body, so the status alone must not
  // count as acceptance. In both cases the service's own message is what the user sees.
  for (const Case& c : std::initializer_list<Case>{
           {422, R"({"errors":[{"code":"name","message":"این نام قبلا ثبت شده"}]})", "این نام قبلا ثبت شده"},
           {200, R"({"errors":[{"code":"image","message":"تصویر نامعتبر است"}]})", "تصویر نامعتبر است"}}) {
    // Strips of the previous round are dropped so that last() can only come from this reply.
    strips.clear();
    service.script("POST", QString::fromLatin1(kStore), fake::Reply::json(c.status, c.body));
    EXPECT_FALSE(sendAndWait(page)) << c.status;
    // Strips are shown one after another, so the waiting ones are played out before the last is
    // read.
    drainStrips();
    ASSERT_FALSE(strips.isEmpty()) << c.status;
    EXPECT_EQ(strips.last().text, QString::fromUtf8(c.shown));
    EXPECT_TRUE(strips.last().error);
    // An ASSERT, because the lines below read through the page pointer, which is good only while
    // this page is still the current one.
    ASSERT_EQ(nav->currentPage(), page);
    EXPECT_EQ(page->nameField()->text(), QStringLiteral("کیک شکلاتی"));
    EXPECT_EQ(page->descriptionEdit()->toPlainText(), QStringLiteral("با گردو"));
    EXPECT_EQ(page->categoryPicker()->currentIndex(), 2);
    EXPECT_EQ(page->priceField()->text(), QStringLiteral("85,000"));
    EXPECT_EQ(page->editor().groups().size(), 1u);
    EXPECT_FALSE(host->isLoading());
    // The button has to leave its loading state, or the user could not try again.
    EXPECT_FALSE(page->sendButton()->isLoading());
  }

  // An empty price, or a name of blanks: nothing is sent, the check says so.
  const auto sentBefore = service.requestsTo(QString::fromLatin1(kStore)).size();
  type(page->priceField(), QString());
  click(page->sendButton());
  ASSERT_NE(host->currentNotice(), nullptr);
  EXPECT_EQ(host->currentNotice()->message(), QStringLiteral("مشخصات را صحیح وارد کنید"));
  // The price is no longer empty, which leaves the name of blanks as the case under test.
  type(page->priceField(), QStringLiteral("0"));
  type(page->nameField(), QStringLiteral("   "));
  click(page->sendButton());
  settle();
  EXPECT_EQ(service.requestsTo(QString::fromLatin1(kStore)).size(), sentBefore);
  EXPECT_EQ(nav->currentPage(), page);
  EXPECT_FALSE(host->isLoading());
}

TEST_F(ProductScreenFixture, AnExistingItemOpensWithItsValuesAndTimesFollowThePicker) {
  // The currency is a global setting; the fixture's TearDown puts toman back for the next test.
  mezalo::PriceHelper::setCurrency(mezalo::Currency::rial);
  // The row mixes plain values with awkward ones: a start time without leading zeros, an end time
  // that is not a time, and a null preparation time.
  food(Json{{"id", 7},
            {"name", "لاته"},
            {"description", "با شیر"},
            {"image", "latte.png"},
            {"category_id", 8},
            {"price", 1200},
            {"discount", 5},
            {"available_time_starts", "9:5:00"},
            {"available_time_ends", "ab:cd"},
            {"preparing_time", nullptr},
            {"variations", "[]"}});
  reloadMenu();
  ProductsScreen* page = openEditor(7);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->titleLabel()->text(), QStringLiteral("بروزرسانی غذا"));
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("لاته"));
  // 1200 toman shown in rial (the amount field groups the thousands).
  EXPECT_EQ(page->editor().texts().price, QStringLiteral("12000"));
  EXPECT_EQ(page->priceField()->text(), QStringLiteral("12,000"));
  EXPECT_EQ(page->categoryPicker()->currentIndex(), 1);  // id 8, the second of one name
  // The stored 9:5:00 is padded to two digits and loses its seconds, while the unreadable ab:cd
  // falls back to 00:00.
  EXPECT_EQ(page->startTile()->time(), QStringLiteral("09:05"));
  EXPECT_EQ(page->endTile()->time(), QStringLiteral("00:00"));
  EXPECT_EQ(page->pictureKind(), QStringLiteral("stored"));
  EXPECT_EQ(page->sendButton()->label(), QStringLiteral("اعمال تغییرات"));

  // 10:00 picked; the picker opens again at the stored time; cancelled, 10:00 stays.
  click(page->startTile());
  mezalo::TimePickerDialog* picker = host->openTimePicker();
  ASSERT_NE(picker, nullptr);
  EXPECT_EQ(picker->time(), (mezalo::TimeOfDay{9, 5}));
  picker->setTime({10, 0});
  click(picker->okButton());
  settle();
  EXPECT_EQ(page->startTile()->time(), QStringLiteral("10:00"));
  click(page->startTile());
  picker = host->openTimePicker();
  ASSERT_NE(picker, nullptr);
  // The picker starts from the item's stored 9:05 and not from the 10:00 picked a moment ago;
  // cancelling leaves the tile alone.
  EXPECT_EQ(picker->time(), (mezalo::TimeOfDay{9, 5}));
  click(picker->cancelButton());
  settle();
  EXPECT_EQ(page->startTile()->time(), QStringLiteral("10:00"));

  // The second category of one name is sent by its id; unchanged price back in toman.
  choose(page->categoryPicker(), 0);
  choose(page->categoryPicker(), 1);
  ASSERT_TRUE(sendAndWait(page));
  const auto fields = lastFields(kUpdate);
  EXPECT_EQ(field(fields, "id"), QStringLiteral("7"));
  EXPECT_EQ(field(fields, "category_id"), QStringLiteral("8"));
  // The field shows 12,000 rial, which is divided by ten again on the way out: 1200.0 toman.
  EXPECT_EQ(field(fields, "price"), QStringLiteral("1200.0"));
  EXPECT_EQ(field(fields, "discount"), QStringLiteral("5.0"));
  EXPECT_EQ(field(fields, "available_time_starts"), QStringLiteral("10:00:00"));
  // What the tile shows is what is sent, so the unreadable end time goes back as midnight.
  EXPECT_EQ(field(fields, "available_time_ends"), QStringLiteral("00:00:00"));
  // A preparation time that was never set is left out of the request instead of being sent empty.
  EXPECT_EQ(field(fields, "preparing_time"), QStringLiteral("<absent>"));
}

TEST_F(ProductScreenFixture, AnUnlistedCategoryShowsTheHintAndIsSentAsStored) {
  // No category row has id 77, as when an item's category is not in the list.
  food(Json{{"id", 9}, {"name", "دمنوش"}, {"category_id", 77}, {"price", 900}, {"variations", "[]"}});
  reloadMenu();
  ProductsScreen* page = openEditor(9);
  ASSERT_NE(page, nullptr);
  // With no match the picker stays at -1 and shows its hint instead of falling back to the first
  // category.
  EXPECT_EQ(page->categoryPicker()->currentIndex(), -1);
  EXPECT_EQ(page->categoryPicker()->placeholderText(), QStringLiteral("دسته بندی را وارد کنید  (الزامی)"));
  type(page->preparingField(), QStringLiteral("15"));
  ASSERT_TRUE(sendAndWait(page));
  // The untouched picker must not overwrite the stored id, even though other fields were edited
  // and sent.
  EXPECT_EQ(field(lastFields(kUpdate), "category_id"), QStringLiteral("77"));
  EXPECT_EQ(field(lastFields(kUpdate), "preparing_time"), QStringLiteral("15"));
}

TEST_F(ProductScreenFixture, APictureComesFromTheFileDialogAndCanBeTakenBack) {
  // The directory is removed with this object, so it is declared first and the picked file exists
  // through both sends.
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("iced-tea.jpg"));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("JPEGDATA");
  file.close();
  food(Json{
      {"id", 7}, {"name", "چای سرد"}, {"image", "tea.png"}, {"category_id", 3}, {"price", 900}, {"variations", "[]"}});
  reloadMenu();

  ProductsScreen* page = openEditor(7);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->removePictureButton()->toolTip(), QStringLiteral("حذف عکس"));
  // Sets the answer of the next file dialog, so it is set again before the second pick below.
  files.setNextFileName(path);
  click(page->pictureButton());
  settle();
  EXPECT_EQ(page->pictureKind(), QStringLiteral("picked"));
  click(page->removePictureButton());
  settle();
  // Removing a picked file only undoes the pick: the item's stored picture shows again, and the
  // update carries no file part.
  EXPECT_EQ(page->pictureKind(), QStringLiteral("stored"));
  ASSERT_TRUE(sendAndWait(page));
  EXPECT_TRUE(lastFiles(kUpdate).isEmpty());

  // A new item: the upload picture, then the picked file as the part "image".
  page = openEditor(0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->pictureKind(), QStringLiteral("upload"));
  files.setNextFileName(path);
  click(page->pictureButton());
  settle();
  type(page->nameField(), QStringLiteral("چای سرد"));
  choose(page->categoryPicker(), 0);
  type(page->priceField(), QStringLiteral("900"));
  ASSERT_TRUE(sendAndWait(page));
  const auto parts = lastFiles(kStore);
  ASSERT_EQ(parts.size(), 1);
  EXPECT_EQ(parts[0].name, QStringLiteral("image"));
  EXPECT_EQ(parts[0].fileName, QStringLiteral("iced-tea.jpg"));
}

TEST_F(ProductScreenFixture, WideAndNarrowLayouts) {
  storeBurgerWithGroup();
  ProductsScreen* page = openEditor(7, 1300);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->twoColumns());
  EXPECT_TRUE(page->frame()->sideBarBesideBody());
  EXPECT_TRUE(page->groupsCard()->namesInOneRow());
  EXPECT_EQ(page->nameField()->titleLabel(), nullptr);
  // Panel names hold the group and option index, so this is the recipe panel of the burger's only
  // choice.
  auto* options = page->findChild<mezalo::OptionUsagePanel*>(QStringLiteral("optionUsage_0_0"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->columns(), 2);

  window->resize(500, 800);
  settle();
  EXPECT_FALSE(page->twoColumns());
  EXPECT_FALSE(page->frame()->sideBarBesideBody());
  EXPECT_FALSE(page->groupsCard()->namesInOneRow());
  // In the narrow layout the name field carries its own title; in the wide one it has none.
  ASSERT_NE(page->nameField()->titleLabel(), nullptr);
  EXPECT_EQ(page->nameField()->titleLabel()->text(), QStringLiteral("نام"));
  EXPECT_NE(page->findChild<QWidget*>(QStringLiteral("pictureCard")), nullptr);
  EXPECT_EQ(page->removePictureButton()->toolTip(), QStringLiteral("Remove image"));
  // Found again by name, since the change of layout may have rebuilt the groups and the earlier
  // pointer cannot be relied on.
  options = page->findChild<mezalo::OptionUsagePanel*>(QStringLiteral("optionUsage_0_0"));
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->columns(), 1);

  // Between 1000 and 950: the form keeps two columns, a group's name and kind stand one under the other.
  window->resize(980, 800);
  settle();
  // The form and the groups card switch at different widths, and 980 lies between the two limits.
  EXPECT_TRUE(page->twoColumns());
  EXPECT_FALSE(page->groupsCard()->namesInOneRow());
  // The name typed before the rebuilds is still there.
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("برگر"));
}

// The editor is a page's form card: Enter moves from the price to the
// discount and the preparation time and sends from it; Escape leaves for the
// page under it, asking first once something is typed ("خیر" keeps it).
TEST_F(ProductScreenFixture, ThePageTakesTheCardsKeys) {
  // Gives the editor a page underneath, so that Escape has somewhere to return to.
  ASSERT_NE(openPage<QWidget>(QStringLiteral("/main")), nullptr);
  ProductsScreen* page = openEditor(0);
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(page->isPage());
  EXPECT_EQ(page->sendButton()->objectName(), QStringLiteral("productsScreenSend"));
  QTest::keyClick(page->priceField()->lineEdit(), Qt::Key_Escape);
  settle();
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/main")) << "nothing typed: left at once";

  page = openEditor(0);
  ASSERT_NE(page, nullptr);
  type(page->nameField(), QStringLiteral("قهوه ترک"));
  choose(page->categoryPicker(), 0);
  type(page->priceField(), QStringLiteral("1500"));
  settle();
  QTest::keyClick(page->priceField()->lineEdit(), Qt::Key_Return);
  // The focus move is waited for instead of being checked right after the key, since it need not
  // be done when the key press returns.
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->discountField()->lineEdit()->hasFocus(); }));
  QTest::keyClick(page->discountField()->lineEdit(), Qt::Key_Return);
  EXPECT_TRUE(testing_support::waitUntil([&] { return page->preparingField()->lineEdit()->hasFocus(); }));
  // Two presses of Enter have only moved the focus; nothing may be sent before the last field.
  EXPECT_TRUE(service.requestsTo(QString::fromLatin1(kStore)).isEmpty());

  QTest::keyClick(page->preparingField()->lineEdit(), Qt::Key_Escape);
  mezalo::PopUp* ask = shownPopUp();
  ASSERT_NE(ask, nullptr);
  click(ask->noButton());
  settle();
  ASSERT_EQ(nav->currentPage(), page) << "\"خیر\" keeps the page";
  EXPECT_EQ(page->nameField()->text(), QStringLiteral("قهوه ترک"));

  // The question took the focus, so it is put back on the last field before Enter is pressed
  // there.
  page->preparingField()->lineEdit()->setFocus();
  QTest::keyClick(page->preparingField()->lineEdit(), Qt::Key_Return);
  // The key starts the send here, so the test waits for the request itself instead of using
  // sendAndWait, which clicks the button.
  EXPECT_TRUE(testing_support::waitUntil([&] { return service.requestsTo(QString::fromLatin1(kStore)).size() == 1; }));
  settle();
}

// The editor whole in the windows a cashier meets, an item with a group.
TEST_F(ProductScreenFixture, FitsAtThreeSizes) {
  storeBurgerWithGroup();
  ProductsScreen* page = openEditor(7, 1366);
  ASSERT_NE(page, nullptr);
  // The page stays open while the window changes size, so each step also tests the move from the
  // layout before it.
  for (const QSize size : {QSize(1366, 768), QSize(1024, 768), QSize(500, 800)}) {
    // Adds the width to a failure message, which would otherwise not tell which size failed.
    SCOPED_TRACE(size.width());
    window->resize(size);
    settle();
    EXPECT_TRUE(testing_support::isWhole(window.get()));
  }
}

}  // namespace
}  // namespace product_view_test
