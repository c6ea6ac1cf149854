/*
 * Holds one fixed snapshot, empty when given null, indexed once before being shared read-only.
 */
#include "StaticUniverse.h"

namespace backoffice {

StaticUniverse::StaticUniverse(std::shared_ptr<UniverseSnapshot> snapshot) {
    if (!snapshot) snapshot = std::make_shared<UniverseSnapshot>();
    snapshot->index();
    snapshot_ = std::move(snapshot);
}

}  // namespace backoffice
