// The registry of relation configurations and what is read from them.
#include "vorlane/relations/config.hpp"

#include <algorithm>
#include <cctype>
#include <iterator>

#include "configs/configs.hpp"

namespace vorlane::relations {
namespace {

using Module = RelationConfig (*)();

// Calls each module once and keeps the table's order. A configuration is found by relationConfig
// only if it has a row in this table, under the endpoint name used there.
std::vector<std::pair<std::string, RelationConfig>> buildConfigs() {
  static constexpr std::pair<const char*, Module> kModules[] = {
      {"accountingEntry", configs::accountingEntry},
      {"city", configs::city},
      {"constructionSite", configs::constructionSite},
      {"geographicalArea", configs::geographicalArea},
      {"comment", configs::comment},
      {"typicalEmailContent", configs::typicalEmailContent},
      {"technicianUnavailability", configs::technicianUnavailability},
      {"tariff", configs::tariff},
      {"residence", configs::residence},
      {"anomaly", configs::anomaly},
      {"installer", configs::installer},
      {"guarantee", configs::guarantee},
      {"measurementDevice", configs::measurementDevice},
      {"bottle", configs::bottle},
      {"detector", configs::detector},
      {"wasteReceiver", configs::wasteReceiver},
      {"bank", configs::bank},
      {"anomalyModel", configs::anomalyModel},
      {"bankDeposit", configs::bankDeposit},
      {"workDay", configs::workDay},
      {"agency", configs::agency},
      {"company", configs::company},
      {"vehicle", configs::vehicle},
      {"articleSupplier", configs::articleSupplier},
      {"quotation", configs::quotation},
      {"article", configs::article},
      {"client", configs::client},
      {"collectiveContract", configs::collectiveContract},
      {"contract", configs::contract},
      {"salesperson", configs::salesperson},
      {"technician", configs::technician},
      {"saleType", configs::saleType},
      {"clientAddress", configs::clientAddress},
      {"siteClient", configs::siteClient},
      {"site", configs::site},
      {"siteDevice", configs::siteDevice},
      {"appointment", configs::appointment},
      {"device", configs::device},
      {"call", configs::call},
      {"interventionType", configs::interventionType},
      {"contractType", configs::contractType},
      {"deviceType", configs::deviceType},
      {"deviceCategory", configs::deviceCategory},
      {"typicalCheck", configs::typicalCheck},
      {"interventionCheck", configs::interventionCheck},
      {"invoice", configs::invoice},
      {"deliveryNote", configs::deliveryNote},
      {"paymentReceipt", configs::paymentReceipt},
      {"purchase", configs::purchase},
      {"supplierInvoice", configs::supplierInvoice},
      {"supplierOrder", configs::supplierOrder},
      {"movement", configs::movement},
      {"planning", configs::planning}
  };
  std::vector<std::pair<std::string, RelationConfig>> out;
  out.reserve(std::size(kModules));
  for (const auto& [name, module] : kModules) out.emplace_back(name, module());
  return out;
}

// Walks the links depth first and writes each parent before what hangs below it: a site link
// holding an address link gives "site", then "site.address".
void addLinkPaths(const std::vector<ParentLink>& links, const std::string& prefix, std::vector<std::string>& out) {
  for (const ParentLink& link : links) {
    std::string path = prefix.empty() ? link.path : prefix + "." + link.path;
    out.push_back(path);
    addLinkPaths(link.expand, path, out);
  }
}

// Collects the links whose path differs from their store, such as agencyDeliverySite to site.
// Paths are taken without their prefix, so the first link with a given path wins at any depth.
// Links that add no pair are still searched for nested ones.
void addNavigation(const std::vector<ParentLink>& links, std::vector<std::pair<std::string, std::string>>& out) {
  for (const ParentLink& link : links) {
    const bool known = std::any_of(out.begin(), out.end(), [&](const auto& entry) { return entry.first == link.path; });
    if (link.path != link.store && !known) out.emplace_back(link.path, link.store);
    addNavigation(link.expand, out);
  }
}

}  // namespace

// An explicit nav name wins; otherwise the store name gets a capital first letter, so
// "devicePiece" becomes "DevicePiece".
std::string ChildRelation::deleteRelationName() const {
  if (!flags.nav.empty()) return flags.nav;
  std::string name = store;
  // The cast to unsigned char is needed because toupper is undefined for negative char values.
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

// Built on the first call and kept until the program ends, so the pointers that relationConfig
// returns stay valid.
const std::vector<std::pair<std::string, RelationConfig>>& entityRelationConfigs() {
  static const std::vector<std::pair<std::string, RelationConfig>> configs = buildConfigs();
  return configs;
}

// Searches the list from the start and returns null for an endpoint without a configuration, which
// callers must expect.
const RelationConfig* relationConfig(std::string_view endpoint) {
  for (const auto& [name, config] : entityRelationConfigs())
    if (name == endpoint) return &config;
  return nullptr;
}

// Returns the paths exactly as the configuration lists them. Links nested inside an entry are not
// followed, so a deeper path appears only if it has its own entry.
std::vector<std::string> expansionPaths(const RelationConfig& config) {
  std::vector<std::string> out;
  out.reserve(config.expand.size());
  for (const ExpandEntry& entry : config.expand) out.push_back(entry.path);
  return out;
}

// Unlike expansionPaths, this follows nested links and returns the full dotted path of each.
std::vector<std::string> linkPaths(const std::vector<ParentLink>& links) {
  std::vector<std::string> out;
  addLinkPaths(links, "", out);
  return out;
}

std::vector<std::pair<std::string, std::string>> navigationToStore(const std::vector<ParentLink>& links) {
  std::vector<std::pair<std::string, std::string>> out;
  addNavigation(links, out);
  return out;
}

std::vector<std::pair<std::string, std::string>> navigationToStore(const RelationConfig& config) {
  return navigationToStore(parentLinks(config));
}

// Copies the links out of the entries that carry one, nested links included; entries without a
// link are passed over.
std::vector<ParentLink> parentLinks(const RelationConfig& config) {
  std::vector<ParentLink> out;
  for (const ExpandEntry& entry : config.expand)
    if (entry.link) out.push_back(*entry.link);
  return out;
}

// The pointers lead into the given vector, so it must outlive the result and must not be resized
// meanwhile.
std::vector<const ChildRelation*> cascadeChildren(const std::vector<ChildRelation>& children) {
  std::vector<const ChildRelation*> out;
  for (const ChildRelation& child : children)
    if (child.flags.cascadeSave) out.push_back(&child);
  return out;
}

// Walks the cascadeDelete children breadth first and collects their relation names without
// duplicates. For article, only componentArticle has the flag, so the result is
// "ComponentArticleMainArticles"; that store has no configuration, and the walk ends there.
std::vector<std::string> deleteRelations(std::string_view endpoint) {
  std::vector<std::string> names;
  // Starting with the endpoint itself keeps a relation that leads back to it from being walked
  // again, so cycles come to an end.
  std::vector<std::string> visited{std::string(endpoint)};
  std::vector<std::string> queue{std::string(endpoint)};
  // The queue grows inside the loop, so it is read by index; an iterator could be invalidated by
  // push_back.
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const RelationConfig* config = relationConfig(queue[i]);
    if (!config) continue;
    for (const ChildRelation& child : config->children) {
      if (!child.flags.cascadeDelete) continue;
      // The name is recorded before the visited test, so a store reached through two relations
      // gives both names but has its own children walked once.
      std::string name = child.deleteRelationName();
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
      if (std::find(visited.begin(), visited.end(), child.store) != visited.end()) continue;
      visited.push_back(child.store);
      queue.push_back(child.store);
    }
  }
  return names;
}

}  // namespace vorlane::relations
