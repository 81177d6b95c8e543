// A new agency made as a copy of another one, with copies of its header lines.
#include "internal/values.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;

// The id alone decides: an agency with an id but no name still qualifies as a source.
bool canCreateAgencyFromSource(const Record& agency) { return idText(member(agency, fields::Agency::Id)).has_value(); }

// Trims first, then cuts to 30 UTF-16 units. "Copie de " takes 9 of them, which leaves 21 for the
// source's name; a missing name gives just "Copie de".
std::string agencyCopyName(const Record& agency) {
  const Value& name = member(agency, fields::Agency::Name);
  const auto text = textOf(name);
  return utf16Prefix(trimText("Copie de " + (text ? std::string(*text) : std::string())), 30);
}

BusinessRule& UCL_SOCIETE_001_AgencyCreateDefaults() {
  static BusinessRule rule = commandRecord(
      ENTITIES::AGENCY.endpoint, "create-agency-from-source",
      [](const Record& source, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        // The name comes from the command's parameters and is required: a blank one creates
        // nothing.
        const std::string name = trimmedTextOf(member(params, "name"));
        store::StoreState agencies = ctx.getStore(ENTITIES::AGENCY.endpoint);
        if (name.empty() || !agencies) return noChange();
        Record copy = source.is_object() ? source : Value::object();
        // The source's id must go, or the copy would carry the identity of the agency it was made
        // from.
        removeMember(copy, fields::Agency::Id);
        setMember(copy, fields::Agency::Name, name);
        // No creation rule runs on the copies: no default may override a copied value.
        const store::LocalOptions noRules{.skipRules = true};
        // The agency is created before its headers because they need its new id for their
        // AgencyId.
        auto agencyId = agencies.createItemLocally(std::move(copy), &txn, noRules);
        if (!agencyId) return noChange();

        auto sourceId = idText(member(source, fields::Agency::Id));
        store::StoreState headers = ctx.getStore(ENTITIES::AGENCY_HEADER.endpoint);
        if (sourceId && headers) {
          namespace H = fields::AgencyHeader;
          std::vector<Record> copies;
          // The copies are collected first and created together after the loop, so the header
          // cache is not added to while it is being walked.
          for (const auto& entry : headers.itemsCache()) {
            if (!sameText(member(*entry.record, H::AgencyId), *sourceId)) continue;
            Record header = *entry.record;
            removeMember(header, H::Id);
            setMember(header, H::AgencyId, *agencyId);
            copies.push_back(std::move(header));
          }
          if (!copies.empty())
            engine::requireWritten(headers.createItemsLocally(std::move(copies), &txn, noRules),
                                   "the agency's copied headers");
        }
        // Tells the caller which record was created; the source agency's own fields are not
        // touched.
        return Record{{"_createdEntity", std::string(ENTITIES::AGENCY.endpoint)}, {"_createdId", *agencyId}};
      });
  return rule;
}

}  // namespace vorlane::rules
