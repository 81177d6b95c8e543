/*
 * Expands the address through AddressId and attaches installerInformation rows by InstallerId,
 * marked cascadeSave.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig installer() {
  RelationConfig config;
  config.expand = {link("address", "AddressId", "address")};
  config.children = {
      child("installerInformation", "installerInformation", "InstallerId", {.cascadeSave = true})};
  return config;
}

}  // namespace vorlane::relations::configs
