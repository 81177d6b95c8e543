// Keeping RateAmount rows in step with the lines of their document.
#include "vorlane/store/vat_breakdown.hpp"

#include <string>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::calc {
namespace {

// The amounts of a group are summed as they come and rounded once, as sumMoney sums its
// list (the same additions in the same order): no list grows per line.
struct Group {
  Value vatId;
  double sum = 0;
};

struct ExistingRow {
  std::string id;
  Value vatId;
  double ht;
  double ttc;
  bool claimed = false;  // the row of its VAT id that a group updates
};

Value vatIdOf(const Record& row) {
  const Value& id = member(row, "VatId");
  return isMissing(id) ? Value(nullptr) : id;
}

const Value& noVatId() {
  static const Value value(nullptr);
  return value;
}

const Value& groupVatIdOf(const BreakdownEntry& entry) { return isMissing(entry.vatId) ? noVatId() : entry.vatId; }
const Value& groupVatIdOf(const BreakdownRef& entry) {
  const Value& id = *entry.vatId;
  const std::string* text = id.get_ptr<const std::string*>();
  return isMissing(id) || (text && text->empty()) ? noVatId() : id;
}

template <typename Entry>
Status sync(std::string_view fkField, const Value& documentId, const std::vector<Entry>& entries,
            const VatRateOf& vatRateOf, store::EntityStore& rateAmountStore, engine::TransactionContext& txn) {
  // Each entry's VAT id is compared where it stands and copied only for a new group: a text
  // value copied is an allocation, and a document's lines share a few VAT ids.
  std::vector<Group> groups;
  for (const Entry& entry : entries) {
    const Value& vatId = groupVatIdOf(entry);
    Group* group = nullptr;
    for (Group& g : groups)
      if (strictEquals(g.vatId, vatId)) group = &g;
    if (!group) group = &groups.emplace_back(Group{vatId});
    if (entry.ht) group->sum += *entry.ht;
  }

  // Copied out first: the store operations below replace the store's data.
  std::vector<ExistingRow> existing;
  {
    const store::StoreData& data = rateAmountStore.data();
    for (const auto& [id, row] : data.itemsCache) {
      if (!strictEquals(member(*row, fkField), documentId) || data.deletedItemIds.contains(id)) continue;
      existing.push_back({id, vatIdOf(*row), numberOf(member(*row, "TotalAmountExcludingTax")).value_or(0.0),
                          numberOf(member(*row, "TotalAmountIncludingTax")).value_or(0.0)});
    }
  }

  for (const Group& group : groups) {
    const double ht = roundMoney(group.sum);
    const double rate = vatRateOf ? vatRateOf(group.vatId) : 0.0;
    const double ttc = roundMoney(ht * (1 + rate / 100));
    ExistingRow* row = nullptr;
    for (ExistingRow& r : existing)
      if (strictEquals(r.vatId, group.vatId)) {
        row = &r;
        break;
      }
    if (row) {
      row->claimed = true;
      if (row->ht == ht && row->ttc == ttc) continue;
      Record values = Record::object();
      setMember(values, "TotalAmountExcludingTax", Value(ht));
      setMember(values, "TotalAmountIncludingTax", Value(ttc));
      if (Status s = rateAmountStore.updateItemLocally(row->id, values, &txn); !s.ok()) return s;
    } else {
      Record created = Record::object();
      setMember(created, fkField, documentId);
      setMember(created, "VatId", group.vatId);
      setMember(created, "TotalAmountExcludingTax", Value(ht));
      setMember(created, "TotalAmountIncludingTax", Value(ttc));
      if (auto id = rateAmountStore.createItemLocally(std::move(created), &txn); !id.ok()) return id.error();
    }
  }

  for (const ExistingRow& row : existing) {
    if (row.claimed) continue;
    bool grouped = false;
    for (const Group& group : groups) grouped = grouped || strictEquals(group.vatId, row.vatId);
    if (grouped) continue;  // a duplicate row of a VAT id still in use stays as it is
    if (Status s = rateAmountStore.markForDeletion(row.id); !s.ok()) return s;
  }
  return okStatus();
}

}  // namespace

Status syncRateAmounts(std::string_view fkField, const Value& documentId, const std::vector<BreakdownEntry>& entries,
                       const VatRateOf& vatRateOf, store::EntityStore& rateAmountStore,
                       engine::TransactionContext& txn) {
  return sync(fkField, documentId, entries, vatRateOf, rateAmountStore, txn);
}

Status syncRateAmounts(std::string_view fkField, const Value& documentId, const std::vector<BreakdownRef>& entries,
                       const VatRateOf& vatRateOf, store::EntityStore& rateAmountStore,
                       engine::TransactionContext& txn) {
  return sync(fkField, documentId, entries, vatRateOf, rateAmountStore, txn);
}

}  // namespace vorlane::calc
