#pragma once

class QObject;

namespace mezalo {

// Deletes `object` when the application object is destroyed, before Qt tears
// itself down. For objects held for the whole run outside any parent (a
// network manager kept in a function's static): such an object runs a thread
// of its own, which must stop while Qt is still whole rather than during the
// process's static destruction. An object deleted earlier is skipped.
void deleteWithApplication(QObject* object);

}  // namespace mezalo
