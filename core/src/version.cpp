/*
 * Counts the entity types by taking the size of the catalogue.
 */
#include "vorlane/version.hpp"

#include "vorlane/entities/catalogue.hpp"

namespace vorlane {

int entityTypeCount() { return static_cast<int>(entities::catalogue().size()); }

}  // namespace vorlane
