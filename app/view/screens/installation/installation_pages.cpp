/*
 * Ties the installation page's id to a builder that holds a copy of services and reads
 * download_url from the route each time a page is built.
 */
#include "view/screens/installation/installation_pages.h"

#include "registration.h"
#include "view/base/frame/page_factory.h"
#include "view/screens/installation/installation_progress_screen.h"

namespace mezalo {

void registerInstallationPages(const Services& services) {
  PageFactory::registerPage(PageId::InstallationProgressScreen, [services](const ParsedRoute& route, QWidget* parent) {
    return static_cast<QWidget*>(
        new InstallationProgressScreen(services, route.text(QStringLiteral("download_url")), parent));
  });
}

}  // namespace mezalo
