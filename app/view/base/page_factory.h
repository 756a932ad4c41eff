#pragma once

#include <QString>
#include <QWidget>
#include <functional>

#include "routes/route_helper.h"

namespace mezalo {

// Builds the page a route names, from the route's query. Screens register
// their builder under the page name of the route table; a page with no
// builder yet shows a placeholder.
using PageBuilder = std::function<QWidget*(const ParsedRoute& route, QWidget* parent)>;

namespace PageFactory {
void registerPage(const QString& page, PageBuilder builder);
bool hasBuilder(const QString& page);
QWidget* build(const QString& page, const ParsedRoute& route, QWidget* parent);
// The pages the shell itself provides (the maintenance and language pages).
void registerShellPages();
}  // namespace PageFactory

// The stand-in for a page whose screen is not built yet: its name and a note.
class PlaceholderPage : public QWidget {
  Q_OBJECT
public:
  PlaceholderPage(const QString& pageName, const ParsedRoute& route, QWidget* parent = nullptr);
  QString pageName() const { return pageName_; }

private:
  QString pageName_;
};

}  // namespace mezalo
