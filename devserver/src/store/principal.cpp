// The secret fields of the records.
#include "store/principal.hpp"

#include "vorlane/params/catalogue.hpp"

namespace vorlane::devserver {

// The answer depends only on the entity and the field name: for parameters it is true for each
// record's Value.
bool isSecretField(const EntityInfo& entity, std::string_view field) {
  if (entity.registryName == "agency") return field == "BatigestPassword";
  if (entity.registryName == "softwareUser") return field == "UserPassword";
  if (entity.registryName == "parameter") return field == "Value";  // only when masked, see maskSecrets
  return false;
}

// Masks in place: a secret member stays in the record with a null value instead of being removed.
void maskSecrets(const EntityInfo& entity, Value& record) {
  if (!record.is_object()) return;
  // Parameters return before the general loop, which would blank the Value of unmasked ones too.
  if (entity.registryName == "parameter") {
    auto name = record.find("Name");
    if (name != record.end() && name->is_string()) {
      const auto* p = params::findParameter(name->get<std::string>());
      if (p && p->masked && record.contains("Value")) record["Value"] = nullptr;
    }
    return;
  }
  for (auto& [k, v] : record.items()) {
    if (isSecretField(entity, k) && !v.is_null()) v = nullptr;
  }
}

}  // namespace vorlane::devserver
