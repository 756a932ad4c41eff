// The category and add-on dialogs driven through their lists (typing,
// clicks, the scripted file dialog) against the stand-in service.
#include <QDir>
#include <QFile>
#include <QPushButton>

#include "menu_lists_fixture.h"

namespace product_view_test {
namespace {

using mezalo::AddOnsAdd;
using mezalo::AddOnsScreen;
using mezalo::CategoryAdd;
using mezalo::CategoryScreen;

// Drives the add and update dialogs of the category and add-on lists from the page's button to the
// request the service records. pressSend turns the form's sendFinished signal into a return value,
// so a test can tell acceptance, refusal and silence apart. picturePath creates the files given to
// the scripted file dialog and notes them in a list, from which TearDown deletes them. A test
// opens the page first, then the dialog, and looks the card up again after each opening, because
// an accepted or cancelled dialog is destroyed.
class MenuDialogsView : public MenuListsFixture {
protected:
  // Presses send and waits until the dialog's form has handled the reply (or the check).
  template <class Card>
  std::optional<bool> pressSend(Card* card) {
    // Empty until the signal arrives, so a timeout comes back as nullopt and differs from false,
    // which stands for a failed check or a refusal.
    std::optional<bool> accepted;
    // Ties the connection to this call. Declared after `accepted`, it is destroyed first and takes
    // the connection with it, so a later send cannot write through the dead reference.
    QObject context;
    // Connected before the click, since a check that fails without a request could finish inside
    // the click. editor() returns a reference, which has to be stripped to name the signal's
    // class; that lets one template serve both cards.
    QObject::connect(&card->editor(), &std::remove_reference_t<decltype(card->editor())>::sendFinished, &context,
                     [&](bool ok) { accepted = ok; });
    click(card->sendButton());
    if (!testing_support::waitUntil([&] { return accepted.has_value(); })) return std::nullopt;
    settle();
    return accepted;
  }
  QString picturePath(const char* name) {
    // The process id keeps runs side by side from sharing a file, and the given name comes last so
    // that its extension survives.
    const QString path = QDir::temp().filePath(
        QStringLiteral("mezalo-lists-%1-%2").arg(QCoreApplication::applicationPid()).arg(QString::fromLatin1(name)));
    QFile file(path);
    // EXPECT and not ASSERT: a fatal assertion needs a function returning void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // The escape ends at P, which is no hex digit. The result is not a picture that can be
    // decoded; the tests look only at the picked state and the upload's field name.
    file.write("\x89PNG picture");
    written.append(path);
    return path;
  }
  void TearDown() override {
    for (const QString& p : written) QFile::remove(p);
    MenuListsFixture::TearDown();
  }
  QStringList written;
};

TEST_F(MenuDialogsView, ACategoryIsAddedWithItsPictureAndComesBackLive) {
  auto* page = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  CategoryAdd* card = dialog<CategoryAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("افزودن دسته بندی"));
  // Only update mode has a cancel button; the next test clicks it there.
  EXPECT_EQ(card->cancelButton(), nullptr);
  EXPECT_EQ(card->pictureKind(), QStringLiteral("upload"));
  type(card->nameField(), QStringLiteral("نوشیدنی گرم"));
  // The spaces are deliberate: the field sent below is "5", so the form trims before it checks and
  // sends.
  type(card->priorityField(), QStringLiteral(" 5 "));
  files.setNextFileName(picturePath("hot.png"));
  click(card->pictureButton());
  EXPECT_EQ(card->pictureKind(), QStringLiteral("picked"));

  ASSERT_EQ(pressSend(card), true);
  const char* store = "/api/v1/vendor/category/store";
  // Comparing lists of pairs pins the order of the fields as well as their values. The name goes
  // out twice, plain and inside the translations text.
  const QList<QPair<QString, QString>> expected{
      {QStringLiteral("name"), QStringLiteral("نوشیدنی گرم")},
      {QStringLiteral("priority"), QStringLiteral("5")},
      {QStringLiteral("translations"), QStringLiteral(R"([{"key":"name","locale":"fa","value":"نوشیدنی گرم"}])")}};
  EXPECT_EQ(lastFields(store), expected);
  ASSERT_EQ(lastFiles(store).size(), 1);
  EXPECT_EQ(lastFiles(store)[0].name, QStringLiteral("image"));
  // The card is destroyed, not hidden, so `card` must not be used from here on.
  EXPECT_TRUE(testing_support::waitUntil([&] { return window->findChild<CategoryAdd*>() == nullptr; }));

  // A fatal assertion inside a helper leaves only the helper; the macro makes the test stop as
  // well.
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(waitForEvents([&] { return rowNamed(page, QStringLiteral("نوشیدنی گرم"), 1) != nullptr; }));
}

TEST_F(MenuDialogsView, TheCategoryDialogChecksKeepsRefusalsAndCancels) {
  auto* page = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  CategoryAdd* card = dialog<CategoryAdd>();
  ASSERT_NE(card, nullptr);
  type(card->nameField(), QStringLiteral("کیک"));
  // A Persian digit, a fraction, a sign, an exponent and nothing at all. "1e1" is ten to a number
  // parser, so the check has to look at the characters too.
  for (const char* priority : {"۵", "5.5", "-5", "1e1", ""}) {
    type(card->priorityField(), QString::fromUtf8(priority));
    EXPECT_EQ(pressSend(card), false) << priority;
    EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید")) << priority;
  }
  // Nothing has reached the service yet, so the five false results came from the form's own check.
  EXPECT_TRUE(service.requests().isEmpty());

  // A refusal keeps the dialog with its values and picture.
  service.script("POST", QStringLiteral("/api/v1/vendor/category/store"),
                 fake::Reply::json(422, R"({"errors":[{"code":"name","message":"نام تکراری است"}]})"));
  type(card->priorityField(), QStringLiteral("3"));
  files.setNextFileName(picturePath("cake.png"));
  click(card->pictureButton());
  EXPECT_EQ(pressSend(card), false);
  // The same pointer means the same dialog, not a new one filled with the old values.
  EXPECT_EQ(window->findChild<CategoryAdd*>(), card);
  EXPECT_EQ(card->nameField()->text(), QStringLiteral("کیک"));
  EXPECT_EQ(card->priorityField()->text(), QStringLiteral("3"));
  EXPECT_EQ(card->pictureKind(), QStringLiteral("picked"));
  EXPECT_FALSE(card->sendButton()->isLoading());
  drainStrips();
  ASSERT_FALSE(strips.isEmpty());
  EXPECT_EQ(strips.last().text, QStringLiteral("نام تکراری است"));
  // In add mode there is no cancel button to click, so the dialog is rejected directly.
  for (QDialog* d : window->findChildren<QDialog*>()) d->reject();
  settle();

  // Update mode: "لغو بروزرسانی" closes without sending; the status search.
  const int sent = service.requests().size();
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("کیک"), 1), "listEdit"));
  card = dialog<CategoryAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("به روزرسانی دسته بندی"));
  EXPECT_EQ(card->priorityField()->text(), QStringLiteral("3"));
  ASSERT_NE(card->cancelButton(), nullptr);
  click(card->cancelButton());
  EXPECT_TRUE(testing_support::waitUntil([&] { return window->findChild<CategoryAdd*>() == nullptr; }));
  // `sent` was counted before the dialog opened, so this covers opening as well as cancelling.
  EXPECT_EQ(service.requests().size(), sent);

  // This list's status column is searched by the stored number: with three categories on and this
  // one off, "1" keeps three rows and the word for "on" keeps none. The item list searches by the
  // word instead.
  category(9, "خاموش", 9, 0);
  reloadMenu();
  settle();
  page->table()->searchTextChanged(3, QStringLiteral("1"));
  EXPECT_EQ(page->table()->state().shownRows().size(), 3u);
  page->table()->searchTextChanged(3, QStringLiteral("فعال"));
  EXPECT_EQ(page->table()->state().shownRows().size(), 0u);
}

TEST_F(MenuDialogsView, AnUpdateKeepsItsCategoryWhenALiveUpdateReordersTheList) {
  data.putRow("categories", Json{{"id", 3}, {"name", "نوشیدنی"}, {"priority", 1}, {"status", 1}, {"deleted", 0}});
  auto* page = openPage<CategoryScreen>(QStringLiteral("/catagories"));
  ASSERT_NE(page, nullptr);
  click(inRow<mezalo::CustomHoverButton>(page->table()->rowCards().front(), "listEdit"));
  CategoryAdd* card = dialog<CategoryAdd>();
  ASSERT_NE(card, nullptr);
  // Makes sure the first row really was category 3; otherwise the reordering below would prove
  // nothing.
  ASSERT_EQ(card->editor().category()->id, 3);
  // The service moves another category to the front.
  data.putRow("categories", Json{{"id", 5}, {"name", "کیک"}, {"priority", 0}, {"status", 1}, {"deleted", 0}});
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  // Priority 0 sorts ahead of priority 1, so position 0 now belongs to category 5. A dialog that
  // remembered a position would send id 5.
  ASSERT_TRUE(testing_support::waitUntil([&] { return products().categories().front().id == 5; }));
  type(card->nameField(), QStringLiteral("نوشیدنی سرد"));
  ASSERT_EQ(pressSend(card), true);
  const auto fields = lastFields("/api/v1/vendor/category/update");
  ASSERT_EQ(fields.size(), 4);
  EXPECT_EQ(fields[0].second, QStringLiteral("نوشیدنی سرد"));
  // The priority was not typed, so 1 comes from the category the dialog opened with; category 5
  // would give 0.
  EXPECT_EQ(fields[1].second, QStringLiteral("1"));
  EXPECT_EQ(fields.last(), (QPair<QString, QString>{QStringLiteral("id"), QStringLiteral("3")}));
}

TEST_F(MenuDialogsView, AnAddOnIsCheckedSentOnceAndTheListOpensAnew) {
  addOn(7, "پنیر", 120);
  reloadMenu();
  places().addOnesPage = 0;
  auto* page = openPage<AddOnsScreen>(QStringLiteral("/addOnes"));
  ASSERT_NE(page, nullptr);
  click(page->addButton());
  AddOnsAdd* card = dialog<AddOnsAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->priceField()->titleLabel()->text(), QStringLiteral("قیمت (تومان)"));
  type(card->nameField(), QStringLiteral("سس"));
  // A separator, a sign, an exponent and Persian digits get the price's own notice, while the
  // empty price below gets the general one.
  for (const char* price : {"1,000", "-5", "1e3", "۲۵۰"}) {
    type(card->priceField(), QString::fromUtf8(price));
    EXPECT_EQ(pressSend(card), false) << price;
    EXPECT_EQ(noticeShown(), QStringLiteral("قیمت اشتباه است")) << price;
  }
  type(card->priceField(), QString());
  EXPECT_EQ(pressSend(card), false);
  EXPECT_EQ(noticeShown(), QStringLiteral("مشخصات را صحیح وارد کنید"));

  // A refusal keeps the dialog with what was typed.
  const QString store = QStringLiteral("/api/v1/vendor/addon/store");
  service.script("POST", store, fake::Reply::json(422, R"({"errors":[{"code":"price","message":"قیمت نامعتبر"}]})"));
  type(card->priceField(), QStringLiteral("250"));
  EXPECT_EQ(pressSend(card), false);
  EXPECT_EQ(window->findChild<AddOnsAdd*>(), card);
  EXPECT_EQ(card->priceField()->text(), QStringLiteral("250"));
  // An accepted add-on replaces the page, so the unchanged page shows that a refusal does not.
  EXPECT_EQ(nav->currentPage(), page);

  // Two quick presses send once; accepted, the list opens anew.
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  // No events run between the two presses, so the second one meets a form that is still waiting
  // for its reply.
  QTest::mouseClick(card->sendButton(), Qt::LeftButton);
  ASSERT_TRUE(testing_support::waitUntil([&] { return nav->currentPage() != page; }));
  settle();
  // One refused request and one accepted; a second press that got through would make three.
  ASSERT_EQ(service.requestsTo(store).size(), 2);
  EXPECT_EQ(Json::parse(service.requestsTo(store).last().body.toStdString())["price"], "250.0");
  EXPECT_EQ(window->findChild<AddOnsAdd*>(), nullptr);
  EXPECT_EQ(nav->currentRoute(), QStringLiteral("/addOnes"));
  // Depth 1 means the new list took the old one's place instead of being pushed over it. The old
  // `page` pointer is therefore fetched again below.
  EXPECT_EQ(nav->depth(), 1);
  page = qobject_cast<AddOnsScreen*>(nav->currentPage());
  ASSERT_NE(page, nullptr);
  ASSERT_NO_FATAL_FAILURE(liveUpdate());
  ASSERT_TRUE(waitForEvents([&] { return rowNamed(page, QStringLiteral("سس"), 0) != nullptr; }));

  // An update of add-on 7 (120 stored) shows 120 and sends its id as text, last.
  click(inRow<mezalo::CustomHoverButton>(rowNamed(page, QStringLiteral("پنیر"), 0), "listEdit"));
  card = dialog<AddOnsAdd>();
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("به روزرسانی افزونه"));
  EXPECT_EQ(card->priceField()->text(), QStringLiteral("120"));
  ASSERT_EQ(pressSend(card), true);
  const auto update = service.requestsTo(QStringLiteral("/api/v1/vendor/addon/update"));
  ASSERT_EQ(update.size(), 1);
  EXPECT_TRUE(update[0].body.endsWith(R"(,"id":"7"})")) << update[0].body.toStdString();
}

}  // namespace
}  // namespace product_view_test
