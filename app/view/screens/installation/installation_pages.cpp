#include "view/screens/installation/installation_pages.h"

#include "view/base/page_factory.h"
#include "view/screens/installation/installation_progress_screen.h"

namespace mezalo {

void registerInstallationPages() {
  PageFactory::registerPage(PageId::InstallationProgressScreen, [](const ParsedRoute& route, QWidget* parent) {
    return static_cast<QWidget*>(new InstallationProgressScreen(route.text(QStringLiteral("download_url")), parent));
  });
}

}  // namespace mezalo
