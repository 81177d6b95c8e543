// The delivery note: defaults, the agency's depot, what the client brings and the
// recipient's name from the chosen delivery address; the bulk import of lines.
#include <map>
#include <vector>

#include "../shared/document_line_rules.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/model/text.hpp"
#include "vorlane/rules/addresses.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "../shared/document_agency.hpp"

namespace vorlane::rules {

using namespace shared::rule_names;
using shared::DELIVERY_NOTE_DOCUMENT;

// Fills the header of a delivery note as its agency, client and address are chosen, and imports
// lines in bulk. The header rules return a record of the fields to change, an empty one meaning no
// change. Choosing a client writes AddressId and, on a new note, AgencyId, which are the triggers
// of the recipient and depot rules. The display name takes the legal entity's name first, then the
// person's civility, last name and first name; both rules that write Name use it. The import
// instead writes to the line store itself and returns the created ids.
std::string getClientDisplayName(const Record& client, const engine::RuleContext& context) {
  if (store::RecordPtr legal = find(context.getStore("legalEntity"), refOf(client, "LegalEntityId"))) {
    std::string name = text(member(*legal, "Name"));
    if (!name.empty()) return name;
  }
  store::RecordPtr person = find(context.getStore("physicalEntity"), refOf(client, "PhysicalEntityId"));
  if (!person) return {};
  std::string out;
  // Blank parts are skipped before the separator is added, so no double space appears: "Mme", an
  // empty last name and "Anne" give "Mme Anne".
  for (const char* field : {"Civility", "LastName", "FirstName"}) {
    const std::string part = trimText(text(member(*person, field)));
    if (part.empty()) continue;
    if (!out.empty()) out += ' ';
    out += part;
  }
  return out;
}

namespace {

// An import row's source number: empty, absent or 0 mean none; anything else as text.
std::string sourceNumber(const Value& v) {
  // Numbers and texts both end up as text, because the import uses the result as a map key to
  // match a row with its parent reference.
  if (isMissing(v)) return {};
  if (v.is_number()) return num(v) == 0 ? std::string() : toText(v);
  std::string t = text(v);
  return t == "0" ? std::string() : t;
}

}  // namespace

// Only empty fields are filled, so values given at creation stay. The date comes from the
// context's clock, not straight from the system.
BusinessRule& UCL_BL_003_DeliveryNoteDefaults() {
  static BusinessRule rule =
      makeRule("deliveryNote", {creation()}, 0,
               [](const Record& note, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 if (isEmptyRef(member(note, "Date"))) out["Date"] = dates::todayIso(ctx.clock());
                 if (isEmptyRef(member(note, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
                 return out;
               });
  return rule;
}

BusinessRule& UCL_BL_005_DeliveryNoteAgencyToDepot() {
  static BusinessRule rule =
      makeRule("deliveryNote", {"AgencyId"}, 1,
               [](const Record& note, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::RecordPtr agency = find(ctx.getStore("agency"), refOf(note, "AgencyId"));
                 // An unknown agency leaves the depot as it is, whereas a known one always writes
                 // DepotId, even when it has no depot of its own.
                 if (!agency) return Value::object();
                 return Record{{"DepotId", refOrNull(member(*agency, "DepotId"))}};
               });
  return rule;
}

BusinessRule& UCL_BL_004_DeliveryNoteClientChangeInjection() {
  static BusinessRule rule = makeRule(
      "deliveryNote", {"SiteClientId"}, 1,
      [](const Record& note, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        store::RecordPtr client = shared::clientOfDocument(ctx, DELIVERY_NOTE_DOCUMENT, note);
        if (!client) return Value::object();
        Record out = Value::object();
        out["AnalyticId"] = shared::clientAnalyticOfDocument(ctx, *client);
        // The client's own address of the delivery type comes first, then the address of the site
        // behind the chosen siteClient link. When neither is found, AddressId is not written and
        // keeps its former value.
        auto address = findClientAddressIdByType(ctx, idOf(*client), DELIVERY_ADDRESS_TYPE);
        if (!address)
          if (store::RecordPtr link = find(ctx.getStore("siteClient"), refOf(note, "SiteClientId")))
            address = siteAddressId(ctx, refOf(*link, "SiteId"));
        if (address) out["AddressId"] = *address;
        // This is the client's name; the address rule, at the later priority 2, can put the name
        // of the delivery address in its place.
        out["Name"] = getClientDisplayName(*client, ctx);
        out["PaymentMethodId"] = refOrNull(member(*client, "PaymentMethodId"));
        out["SalespersonId"] = refOrNull(member(*client, "SalespersonId"));
        // Only a note that is still new takes the agency from the client; an existing one keeps
        // its agency when the client changes.
        if (isNewIn(ctx.getStore("deliveryNote"), note))
          out["AgencyId"] = shared::agencyForChosenClient(note, *client, ctx);
        return out;
      });
  return rule;
}

// The name on the clientAddress row wins, and the client's display name is the fallback. With
// neither a named address nor a client, Name is left alone.
BusinessRule& UCL_BL_023_DeliveryNoteDeliveryAddressInjection() {
  static BusinessRule rule =
      makeRule("deliveryNote", {"AddressId"}, 2,
               [](const Record& note, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 const std::string addressId = refOf(note, "AddressId");
                 if (!addressId.empty())
                   if (store::StoreState rows = ctx.getStore("clientAddress"))
                     for (const auto& entry : rows.itemsCache()) {
                       // The first row with this address decides: if its name is empty the loop
                       // stops, later rows are not tried, and the client's name is used.
                       if (refOf(*entry.record, "AddressId") != addressId) continue;
                       const std::string name = text(member(*entry.record, "Name"));
                       if (!name.empty()) return Record{{"Name", name}};
                       break;
                     }
                 store::RecordPtr client = shared::clientOfDocument(ctx, DELIVERY_NOTE_DOCUMENT, note);
                 if (!client) return Value::object();
                 return Record{{"Name", getClientDisplayName(*client, ctx)}};
               });
  return rule;
}

// Works in two passes. The first creates every row at the root, as a parent's id exists only once
// its line is created; the second attaches children through the source numbers. A child may thus
// refer to a row further down.
BusinessRule& UCL_BL_012_DeliveryNoteLineBulkImportCommand() {
  static BusinessRule rule = makeRule(
      "deliveryNote", {command()}, 0,
      [](const Record& note, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        const Value& rows = params.is_object() ? member(params, "rows") : Value(nullptr);
        store::StoreState lines = ctx.getStore("deliveryNoteLine");
        const std::string noteId = idOf(note);
        if (!rows.is_array() || rows.empty() || !lines || noteId.empty()) return Value::object();
        // Despite the name, this takes the note's lines of any level, minus those marked for
        // deletion. The raw pointers are used only for the next call, before any line is created.
        calc::LineRefs roots;
        for (const auto& entry : lines.itemsCache())
          if (!lines.deletedItemIds().contains(entry.id) && refOf(*entry.record, "DeliveryNoteId") == noteId)
            roots.push_back(entry.record.get());
        // One key per row is requested up front and picked by row index, so imported lines keep
        // the order of the rows. Without keys nothing is imported.
        auto keys = calc::positionsAfterLast(roots, Value(nullptr), static_cast<int>(rows.size()));
        if (!keys) return Value::object();
        struct Created {
          std::string id, source, parentSource;
        };
        std::vector<Created> created;
        std::map<std::string, std::string> bySource;
        for (std::size_t i = 0; i < rows.size(); ++i) {
          const Value& row = rows[i];
          Record values = row.is_object() && member(row, "values").is_object() ? member(row, "values") : Value::object();
          // Set after the row's own values are copied, so an imported row cannot choose its note,
          // parent, level or position.
          values["DeliveryNoteId"] = noteId;
          values["ParentId"] = nullptr;
          values["Level"] = 0;
          values["Position"] = (*keys)[i];
          auto id = lines.createItemLocally(std::move(values), &txn);
          // A row that could not be created is skipped and its position key goes unused. Its
          // source number is never recorded, so its children stay at the root.
          if (!id) continue;
          Created c{*id, sourceNumber(member(row, "sourceOrder")), sourceNumber(member(row, "sourceParentOrder"))};
          // When two rows carry the same source number, the later one becomes the parent for both
          // passes' purposes.
          if (!c.source.empty()) bySource[c.source] = c.id;
          created.push_back(std::move(c));
        }
        // Holds the depth of lines already attached; a parent not in it counts as 0. Rows 1, 2
        // under 1 and 3 under 2 get levels 0, 1 and 2. The walk follows row order, so a depth
        // beyond 1 relies on the parent row coming first.
        std::map<std::string, double> levels;
        for (const Created& c : created) {
          if (c.parentSource.empty()) continue;
          auto parent = bySource.find(c.parentSource);
          // A reference to an unknown row, or to the line itself, leaves the line at the root.
          if (parent == bySource.end() || parent->second == c.id) continue;
          const double level = levels.count(parent->second) ? levels[parent->second] : 0;
          levels[c.id] = level + 1;
          engine::requireWritten(
              lines.updateItemLocally(c.id, Record{{"ParentId", parent->second}, {"Level", level + 1}}, &txn),
              "the delivery note line's parent");
        }
        Value ids = Value::array();
        for (const Created& c : created) ids.push_back(c.id);
        return Record{{"_createdIds", ids}};
      },
      "bulk-import-delivery-note-lines");
  return rule;
}

}  // namespace vorlane::rules
