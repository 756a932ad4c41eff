/*
 * Builds a bare widget that carries only the object name updateScreen.
 */
#include "view/screens/update/update_screen.h"

namespace mezalo {

UpdateScreen::UpdateScreen(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("updateScreen")); }

}  // namespace mezalo
