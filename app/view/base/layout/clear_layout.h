#pragma once

#include <QLayout>

namespace mezalo {

// Empties a layout that is about to be filled again: each widget it held is
// hidden at once and deleted once the event loop turns (a click being
// handled may still run in one), and the layouts nested in it are emptied
// the same way.
void clearLayout(QLayout* layout);

}  // namespace mezalo
