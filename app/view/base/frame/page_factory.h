#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "routes/route_helper.h"
#include "view/base/frame/durvan_scaffold.h"

namespace mezalo {

// Builds the page a route names, from the route's query. Each feature folder
// of view/screens registers its pages' builders under their page ids (one
// function per folder, all called by registerScreenPages); a page with no
// builder yet shows a placeholder.
using PageBuilder = std::function<QWidget*(const ParsedRoute& route, QWidget* parent)>;

namespace PageFactory {
void registerPage(PageId page, PageBuilder builder);
QWidget* build(PageId page, const ParsedRoute& route, QWidget* parent);
}  // namespace PageFactory

// The stand-in for a page whose screen is not built yet: its name and a note,
// in the page frame (with the app bar and the side bar, its entry
// highlighted, when it is a page of the signed-in workspace).
class PlaceholderPage : public DurvanScaffold {
  Q_OBJECT
public:
  PlaceholderPage(PageId page, const ParsedRoute& route, QWidget* parent = nullptr);
  QString pageName() const { return pageName_; }

private:
  QString pageName_;
};

}  // namespace mezalo
