#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <functional>

namespace mezalo {

// Everything core code asks of the screen: snack bars, the page frame's
// loading overlay, navigation by route, and confirmation pop-ups. The
// application implements it with widgets; tests record it.
class UiHost {
public:
  virtual ~UiHost() = default;

  // A floating message for 3 seconds, red when `isError`, green otherwise.
  virtual void showSnackBar(const QString& text, bool isError) = 0;

  // The page frame's shared loading flag; while on, the overlay blocks clicks.
  virtual void setLoading(bool on) = 0;
  virtual bool isLoading() const = 0;

  // Navigation by route (path with query). A request made before the
  // navigator exists is kept and carried out once it does.
  virtual void pushRoute(const QString& route) = 0;         // on top of the current page
  virtual void replaceRoute(const QString& route) = 0;      // in place of the current page
  virtual void replaceAllRoutes(const QString& route) = 0;  // the whole stack becomes this page
  virtual void popRoute() = 0;

  // "آیا مطمئنید؟" with "بله" / "خیر"; the answer arrives later.
  virtual void confirm(const QString& text, std::function<void(bool)> answer) = 0;
};

UiHost& uiHost();
// Installs a host; nullptr restores the silent one. The caller keeps ownership.
void setUiHost(UiHost* host);

// A host that records what was asked of it (tests, and the silent default).
class RecordingUiHost : public UiHost {
public:
  struct Snack {
    QString text;
    bool isError;
  };
  QList<Snack> snacks;
  QList<QString> routes;  // "push:/x", "replace:/x", "replaceAll:/x", "pop"
  QList<bool> loadingHistory;
  bool nextConfirmAnswer = true;

  void showSnackBar(const QString& text, bool isError) override { snacks.append({text, isError}); }
  void setLoading(bool on) override {
    loading_ = on;
    loadingHistory.append(on);
  }
  bool isLoading() const override { return loading_; }
  void pushRoute(const QString& r) override { routes.append(QStringLiteral("push:") + r); }
  void replaceRoute(const QString& r) override { routes.append(QStringLiteral("replace:") + r); }
  void replaceAllRoutes(const QString& r) override { routes.append(QStringLiteral("replaceAll:") + r); }
  void popRoute() override { routes.append(QStringLiteral("pop")); }
  void confirm(const QString&, std::function<void(bool)> answer) override { answer(nextConfirmAnswer); }

private:
  bool loading_ = false;
};

// Shows `text` in a snack bar; nothing when it is empty.
void showCustomSnackBar(const QString& text, bool isError = true);

// Shows a failure body: one red snack bar per message of its `errors` list
// ("خطایی پیش آمده" once when the list is empty), a green one for a body
// with `message`, nothing for JSON null, and "خطایی پیش آمده" in red when
// the text is not a JSON map.
namespace ErrorSnackBar {
void showErrorSnackBar(const QString& text);
}

}  // namespace mezalo
