#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "routes/route_helper.h"

class QStackedWidget;

namespace mezalo {

// The page stack: opens routes by their text through the route table. A
// route the user has no right to, or one that leads nowhere, is refused with
// a red snack bar and the stack stays as it was.
class Navigator : public QWidget {
  Q_OBJECT
public:
  explicit Navigator(QWidget* parent = nullptr);

  bool push(const QString& route);
  bool replace(const QString& route);
  bool replaceAll(const QString& route);
  void pop();

  int depth() const { return static_cast<int>(stack_.size()); }
  QString currentRoute() const;
  QString currentPageName() const;
  QWidget* currentPage() const;

Q_SIGNALS:
  void currentChanged(const QString& route, const QString& page);

private:
  enum class Mode { Push, Replace, ReplaceAll };
  bool open(const QString& route, Mode mode);

  struct Entry {
    QString route;
    QString page;
    QWidget* widget;
  };
  QList<Entry> stack_;
  QStackedWidget* pages_;
};

}  // namespace mezalo
