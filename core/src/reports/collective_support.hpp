// What the collective contract reports share: the selected contracts, the period and the
// subtitle, the payer and client details, the management unit labels, the appointment
// states, the orderings over several keys and the load-plan pieces they all start with.
#pragma once

#include <map>

#include "activity_support.hpp"
#include "contract_support.hpp"
#include "vorlane/reports/collective_reports.hpp"

namespace vorlane::reports::coll {

using namespace act;

constexpr const char* CONTRACTS = "collectiveContract";

// The period of a report: its two date bounds, each a non-empty text.
struct Period {
  std::optional<std::string> from, to;
  bool any() const { return from || to; }
  // Bounds included, on the first ten characters; a bound set fails an empty date.
  bool contains(std::string_view date) const { return inPeriod(date, from, to); }
};
inline Period periodOf(const Value& params) { return {dateParam(params, "periodFrom"), dateParam(params, "periodTo")}; }

// "<count>", then "du <from> au <to>" when a bound is set, joined by ", ".
inline std::string subtitle(std::string count, const Period& period) {
  if (!period.any()) return count;
  return count + ", " + periodText(period.from, period.to);
}

inline bool archived(const Value& appointment) { return flag(appointment, "Archived"); }
inline bool archivedOrValidated(const Value& appointment) { return flag(appointment, "Archived") || flag(appointment, "Validated"); }

// Management unit label: empty for no id, "Introuvable" for an id not cached.
inline std::string labelOrUnavailable(const Table& units, std::string_view id) {
  if (id.empty()) return {};
  const Value* unit = units.get(id);
  return unit ? std::string(sv(*unit, "Label")) : std::string("Introuvable");
}

// The client details of the lodgings: names, contact addresses, residences.
class Clients {
 public:
  explicit Clients(store::StoreRegistry& stores)
      : names(stores), clients(stores, "client"), residences(stores, "residence"), siteClients(stores, "siteClient"),
        addresses_(stores, "address") {
    Table(stores, "clientAddress").each([&](const Value& ca) {
      if (sv(ca, "AddressType") == "contact") contacts_.emplace(sv(ca, "ClientId"), &ca);  // the first one stays
    });
  }
  const Value* contactAddress(std::string_view clientId) const {
    auto it = contacts_.find(clientId);
    return it == contacts_.end() ? nullptr : addresses_.get(sv(*it->second, "AddressId"));
  }
  // Address1, AdditionalAddress, Zip and City, the present ones joined by blanks.
  std::string addressLine(std::string_view clientId) const {
    const Value* a = contactAddress(clientId);
    if (!a) return {};
    return joinNonEmpty({std::string(sv(*a, "Address1")), std::string(sv(*a, "AdditionalAddress")), std::string(sv(*a, "Zip")),
                         std::string(sv(*a, "City"))},
                        " ");
  }
  std::string_view residenceId(std::string_view clientId) const { return clients.text(clientId, "ResidenceId"); }
  std::string_view residenceName(std::string_view clientId) const { return residences.name(residenceId(clientId)); }
  std::string_view reference(std::string_view clientId) const { return clients.text(clientId, "Reference"); }
  // The client of an appointment, through its site client.
  std::string_view ofAppointment(const Value& appointment) const { return siteClients.text(sv(appointment, "SiteClientId"), "ClientId"); }

  ClientNames names;
  Table clients, residences, siteClients;

 private:
  Table addresses_;
  std::unordered_map<std::string_view, const Value*> contacts_;
};

// The payer of a contract: its second payer, else its client.
inline std::string_view payerId(const Value& contract) {
  const auto paying = sv(contract, "PayingClientId");
  return paying.empty() ? sv(contract, "ClientId") : paying;
}

// "<number> <name>", the present ones.
inline std::string numberAndName(const Value& contract) {
  return joinNonEmpty({std::string(sv(contract, "CollectiveContractNumber")), std::string(sv(contract, "CollectiveContractName"))}, " ");
}

// The records of a store whose `field` is one of the keys, grouped by that value, in cache order.
inline std::unordered_map<std::string_view, std::vector<const Value*>> byField(store::StoreRegistry& stores, std::string_view endpoint,
                                                                               std::string_view field) {
  std::unordered_map<std::string_view, std::vector<const Value*>> out;
  Table(stores, endpoint).each([&](const Value& r) {
    if (auto k = sv(r, field); !k.empty()) out[k].push_back(&r);
  });
  return out;
}
inline const std::vector<const Value*>& listOf(const std::unordered_map<std::string_view, std::vector<const Value*>>& map,
                                               std::string_view key) {
  static const std::vector<const Value*> none;
  auto it = map.find(key);
  return it == map.end() ? none : it->second;
}

// Sort keys compared one after the other, each with the locale or the natural ordering.
struct SortKey {
  std::string text;
  bool natural = false;
};
inline SortKey loc(std::string_view t) { return {std::string(t), false}; }
inline SortKey nat(std::string_view t) { return {std::string(t), true}; }
template <typename T, typename KeysFn>
void sortByKeys(std::vector<T>& items, KeysFn keysOf) {
  struct Keys {
    std::vector<std::pair<text::TextKey, bool>> keys;
  };
  stableSortByKey(
      items,
      [&](const T& item) {
        Keys k;
        for (const auto& key : keysOf(item)) k.keys.emplace_back(text::textKey(key.text), key.natural);
        return k;
      },
      [](const Keys& a, const Keys& b) {
        for (std::size_t i = 0; i < a.keys.size() && i < b.keys.size(); ++i) {
          const int c = a.keys[i].second ? text::compareTextKeysNatural(a.keys[i].first, b.keys[i].first)
                                         : text::compareTextKeys(a.keys[i].first, b.keys[i].first);
          if (c) return c;
        }
        return 0;
      });
}

// Up to three absences of distinct, non-empty dates.
struct Absence {
  std::string date, reason;
};
inline void addAbsence(std::vector<Absence>& absences, std::string_view date, std::string_view reason = {}) {
  if (date.empty() || absences.size() >= 3) return;
  for (const auto& a : absences)
    if (a.date == date) return;
  absences.push_back({std::string(date), std::string(reason)});
}

// The header and the one table of a collective contract report; the agency of the first
// selected contract.
inline ReportDocument collectiveDocument(const ReportInput& input, std::string title, std::string subtitleText, ReportTable table) {
  std::string agency;
  if (!input.entityIds.empty())
    if (const Value* c = Table(input.stores, CONTRACTS).get(input.entityIds.front()))
      agency = std::string(Table(input.stores, "agency").name(sv(*c, "AgencyId")));
  ReportDocument doc = document(std::move(agency), std::move(title), std::move(subtitleText), input);
  doc.items.push_back(tableItem(std::move(table)));
  return doc;
}
inline ReportTable oneGroupTable(std::vector<ReportColumn> columns, std::vector<ReportRow> rows) {
  ReportTable table;
  table.columns = std::move(columns);
  ReportGroup all;
  all.id = "all";
  all.rows = std::move(rows);
  table.groups.push_back(std::move(all));
  return table;
}

// Minutes as hours and minutes, each of at least two digits ("125:40").
inline Cell hoursCell(long long minutes) { return text(hhmm(minutes)); }

// Load-plan pieces: the selection, then records pointing to it.
inline LoadSpec selection() { return byId("contracts", CONTRACTS, "selection"); }
inline LoadSpec entities(std::string from) {
  return byId("", "legalEntity", from + ".LegalEntityId");
}
inline LoadSpec physical(std::string from) { return byId("", "physicalEntity", from + ".PhysicalEntityId"); }
inline LoadSpec keepIf(LoadSpec load, std::function<bool(const Value&)> test) {
  load.keep = [test = std::move(test)](const Value& r, store::StoreRegistry&) { return test(r); };
  return load;
}

}  // namespace vorlane::reports::coll
