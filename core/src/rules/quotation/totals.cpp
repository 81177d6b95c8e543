// The quotation totals engine: composite lines take their prices from their members
// (deepest first, so a parent sums its nested composites' fresh aggregates), members take
// their composite's discount, every line its real margin, the header its totals and amount
// left to invoice, the quotation its VAT breakdown and each subtotal line the lines since
// the previous one. It reads one working copy and writes the header once and the changed
// lines in one batch without rules, so a large quotation stays responsive.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "line_margin.hpp"
#include "quotation_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/documents.hpp"
#include "vorlane/rules/quotation.hpp"
#include "vorlane/store/vat_breakdown.hpp"

namespace vorlane::rules {

using namespace quotation;

namespace {

// The fields of a line the engine reads, taken from the record in one pass over its members.
struct WorkLine {
  const Record* record = nullptr;
  std::string_view id, parentId, type, position;
  Value vatId;
  double quantity = 0, discount = 0, salePrice = 0, costPrice = 0, purchasePrice = 0, netPrice = 0, amount = 0;
  double invoicedQuantity = 0, hourlyCost = 0, labourMinutes = 0;
  bool noTotal = false, subTotal = false, subTotalWithTax = false;
  int parent = -1;
  Record pending;  // derived fields to write, merged field by field
  // The margin rate to write, set for about every line at each recalculation: kept here
  // rather than among the pending fields, so that a line with no other derived field to write
  // makes no pending object (a few heap blocks a line). It is written in its place among them:
  // after the fields pending when it was worked out.
  std::optional<double> marginRate;
  std::size_t fieldsBeforeRate = 0;
};

enum class Slot {
  Id, ParentId, Type, Position, VatId, Quantity, Discount, SalePrice, CostPrice, PurchasePrice, NetPrice, Amount,
  InvoicedQuantity, HourlyCost, LabourTime, NoTotal, SubTotal, SubTotalWithTax
};

const std::unordered_map<std::string_view, Slot>& slots() {
  static const std::unordered_map<std::string_view, Slot> map = {
      {"Id", Slot::Id},
      {"ParentId", Slot::ParentId},
      {"Type", Slot::Type},
      {"Position", Slot::Position},
      {"VatId", Slot::VatId},
      {"Quantity", Slot::Quantity},
      {"Discount", Slot::Discount},
      {"SalePrice", Slot::SalePrice},
      {"CostPrice", Slot::CostPrice},
      {"PurchasePrice", Slot::PurchasePrice},
      {"NetPrice", Slot::NetPrice},
      {"Amount", Slot::Amount},
      {"InvoicedQuantity", Slot::InvoicedQuantity},
      {"HourlyCost", Slot::HourlyCost},
      {"LabourTime", Slot::LabourTime},
      {"NoTotal", Slot::NoTotal},
      {"SubTotal", Slot::SubTotal},
      {"SubTotalWithTax", Slot::SubTotalWithTax}};
  return map;
}

std::string_view viewOf(const Value& v) {
  auto t = textOf(v);
  return t ? *t : std::string_view();
}

// The slot of a member's name, or none. A kept name (member_name.hpp) stays at one address
// for the life of the process, so the slot found for an address is remembered in a small
// table, and a line's members are told apart by their names' addresses instead of a hash of
// their characters: every member of every line is read at each recalculation, which runs at
// each line a command adds. A table entry taken by another name is found again by its
// characters; names that own their text always are.
std::optional<Slot> slotOf(const members::MemberName& name) {
  auto byText = [](std::string_view text) -> std::optional<Slot> {
    const auto& map = slots();
    auto found = map.find(text);
    return found == map.end() ? std::nullopt : std::optional<Slot>(found->second);
  };
  const std::string* kept = name.kept();
  if (!kept) return byText(name.view());
  struct Entry {
    const std::string* name = nullptr;
    std::optional<Slot> slot;
  };
  static thread_local std::array<Entry, 256> table;
  const auto address = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(kept) >> 3);
  Entry& entry = table[(address * 2654435761u) >> 24];
  if (entry.name != kept) entry = {kept, byText(*kept)};
  return entry.slot;
}

WorkLine readLine(const Record& record) {
  WorkLine w;
  w.record = &record;
  const auto* members = record.get_ptr<const Value::object_t*>();
  if (!members) return w;
  for (const auto& [name, v] : *members) {
    const std::optional<Slot> slot = slotOf(name);
    if (!slot) continue;
    switch (*slot) {
      case Slot::Id: w.id = viewOf(v); break;
      case Slot::ParentId: w.parentId = viewOf(v); break;
      case Slot::Type: w.type = viewOf(v); break;
      case Slot::Position: w.position = viewOf(v); break;
      case Slot::VatId: w.vatId = isMissing(v) ? Value(nullptr) : v; break;
      case Slot::Quantity: w.quantity = num(v); break;
      case Slot::Discount: w.discount = num(v); break;
      case Slot::SalePrice: w.salePrice = num(v); break;
      case Slot::CostPrice: w.costPrice = num(v); break;
      case Slot::PurchasePrice: w.purchasePrice = num(v); break;
      case Slot::NetPrice: w.netPrice = num(v); break;
      case Slot::Amount: w.amount = num(v); break;
      case Slot::InvoicedQuantity: w.invoicedQuantity = num(v); break;
      case Slot::HourlyCost: w.hourlyCost = num(v); break;
      case Slot::LabourTime: w.labourMinutes = static_cast<double>(dates::timeToMinutes(viewOf(v))); break;
      case Slot::NoTotal: w.noTotal = isTrue(v); break;
      case Slot::SubTotal: w.subTotal = isTrue(v); break;
      case Slot::SubTotalWithTax: w.subTotalWithTax = isTrue(v); break;
    }
  }
  if (w.vatId.is_discarded()) w.vatId = nullptr;
  return w;
}

// The derived fields the engine writes, named once.
struct DerivedFields {
  members::MemberName Amount{"Amount"};
  members::MemberName CostPrice{"CostPrice"};
  members::MemberName Discount{"Discount"};
  members::MemberName LabourTime{"LabourTime"};
  members::MemberName NetPrice{"NetPrice"};
  members::MemberName PurchasePrice{"PurchasePrice"};
  members::MemberName SalePrice{"SalePrice"};
  members::MemberName TotalMarginRate{"TotalMarginRate"};
};
const DerivedFields& derived() {
  static const DerivedFields fields;
  return fields;
}

bool before(const WorkLine& a, const WorkLine& b) {
  const int order = calc::comparePosition(a.position, b.position);
  if (order != 0) return order < 0;
  return calc::comparePosition(a.id, b.id) < 0;
}

class TotalsEngine {
 public:
  TotalsEngine(const RuleContext& ctx, const QuotationTotalsInput& input) : ctx_(ctx), input_(input), rates_(ctx) {}

  // Each step below is a function of its own (never inlined): as one body of 20 KB of
  // WebAssembly, run once per line a command adds, the browser ran it on its baseline code
  // for the first commands while its optimising compiler, slow on one large body with the
  // exception edges of its calls, worked on it; each step now tiers up on its own.
  void run() {
    const Record& quotation = *input_.quotation;
    quotationId_ = idOf(quotation);
    lines_ = ctx_.getStore(LINES);
    if (quotationId_.empty() || !lines_) return;
    markupMode_ = isMarkupMode(ctx_.parameters());
    collect();
    index();
    processOuvrages();
    marginRates();
    headerTotals(quotation);
    vatBreakdown();
    subtotals();
    flush();
  }

 private:
  [[gnu::noinline]] void collect() {
    const std::string_view triggeringId = input_.triggeringLine ? viewOf(member(*input_.triggeringLine, "Id")) : "";
    const store::IdSet& deleted = lines_.deletedItemIds();
    work_.reserve(lines_.itemsCache().size());
    for (const auto& entry : lines_.itemsCache()) {
      // Nothing marked for deletion (most of the time): no line's id is hashed to be looked for.
      if (!refIs(*entry.record, "QuotationId", quotationId_) || (!deleted.empty() && deleted.contains(entry.id))) continue;
      // A new line is read as its creation rules left it, before those values reach the store.
      const Record& record = !triggeringId.empty() && entry.id == triggeringId ? *input_.triggeringLine : *entry.record;
      work_.push_back(readLine(record));
    }
  }

  [[gnu::noinline]] void index() {
    const int n = static_cast<int>(work_.size());
    byId_.reserve(work_.size());
    for (int i = 0; i < n; ++i) byId_.emplace(work_[i].id, i);
    children_.assign(work_.size(), {});
    for (int i = 0; i < n; ++i) {
      WorkLine& w = work_[i];
      if (w.parentId.empty()) {
        roots_.push_back(i);
        continue;
      }
      auto found = byId_.find(w.parentId);
      if (found == byId_.end()) continue;
      w.parent = found->second;
      children_[w.parent].push_back(i);
    }
    auto order = [this](int a, int b) { return before(work_[a], work_[b]); };
    std::sort(roots_.begin(), roots_.end(), order);
    for (auto& group : children_) std::sort(group.begin(), group.end(), order);
    // Each line's nearest composite ancestor and whether it has one at all; a loop of
    // parents stops the walk.
    nearestOuvrage_.assign(work_.size(), -1);
    depth_.assign(work_.size(), 0);
    for (int i = 0; i < n; ++i) {
      int steps = 0;
      for (int p = work_[i].parent; p >= 0 && steps < n; p = work_[p].parent, ++steps) {
        if (p == i) break;
        if (nearestOuvrage_[i] < 0 && work_[p].type == "O") nearestOuvrage_[i] = p;
        ++depth_[i];
      }
    }
    members_.assign(work_.size(), {});
    for (int i = 0; i < n; ++i)
      if (work_[i].type != "C" && nearestOuvrage_[i] >= 0) members_[nearestOuvrage_[i]].push_back(i);
  }

  // A derived field to write, by its kept name: set for about every line at each
  // recalculation, it is found among the few pending ones by the name's address.
  static void set(WorkLine& w, const members::MemberName& field, Value value) {
    if (!w.pending.is_object()) w.pending = Value::object();
    auto& fields = w.pending.get_ref<Value::object_t&>();
    for (auto& [name, pending] : fields)
      if (name == field) {
        pending = std::move(value);
        return;
      }
    fields.emplace_back(field, std::move(value));
  }

  [[gnu::noinline]] void processOuvrages() {
    std::vector<int> composites;
    for (int i = 0; i < static_cast<int>(work_.size()); ++i)
      if (work_[i].type == "O" && !members_[i].empty()) composites.push_back(i);
    std::stable_sort(composites.begin(), composites.end(), [this](int a, int b) { return depth_[a] > depth_[b]; });
    for (int c : composites) {
      WorkLine& composite = work_[c];
      const double d = composite.discount;
      double minutes = 0;
      std::vector<calc::Amount> pa, pr, pv;
      for (int m : members_[c]) {
        WorkLine& member = work_[m];
        if (member.discount != d) {
          member.discount = d;
          member.netPrice = calc::applyDiscount(member.salePrice, d);
          member.amount = calc::multiplyQuantity(member.netPrice, member.quantity);
          set(member, derived().Discount, d);
          set(member, derived().NetPrice, member.netPrice);
          set(member, derived().Amount, member.amount);
        }
        minutes += member.quantity * member.labourMinutes;
        if (member.noTotal) continue;
        pa.emplace_back(member.quantity * member.purchasePrice);
        pr.emplace_back(member.quantity * member.costPrice);
        pv.emplace_back(member.quantity * member.salePrice);
      }
      composite.purchasePrice = calc::sumMoney(pa);
      composite.costPrice = calc::sumMoney(pr);
      composite.salePrice = calc::sumMoney(pv);
      composite.netPrice = calc::applyDiscount(composite.salePrice, d);
      composite.amount = calc::roundMoney(composite.quantity * composite.netPrice);
      const std::string labourTime = dates::minutesToTime(minutes);
      composite.labourMinutes = static_cast<double>(dates::timeToMinutes(labourTime));
      set(composite, derived().PurchasePrice, composite.purchasePrice);
      set(composite, derived().CostPrice, composite.costPrice);
      set(composite, derived().SalePrice, composite.salePrice);
      set(composite, derived().NetPrice, composite.netPrice);
      set(composite, derived().Amount, composite.amount);
      set(composite, derived().LabourTime, labourTime);
    }
  }

  [[gnu::noinline]] void marginRates() {
    for (WorkLine& w : work_) {
      if (w.subTotal) continue;
      if (auto rate = totalMarginRateOf(w.discount, w.labourMinutes / 60 * w.hourlyCost, w.salePrice, w.costPrice,
                                        markupMode_)) {
        w.marginRate = *rate;
        w.fieldsBeforeRate = w.pending.is_object() ? w.pending.size() : 0;
      }
    }
  }

  bool countable(int i) const {
    const WorkLine& w = work_[i];
    if (w.type == "C" || w.noTotal) return false;
    int steps = 0;
    const int n = static_cast<int>(work_.size());
    for (int p = w.parent; p >= 0 && steps < n; p = work_[p].parent, ++steps) {
      if (p == i) break;
      if (work_[p].type == "O") return false;
    }
    return true;
  }

  // Asked two or three times per line: each id is looked up once (documents' VatRates).
  double vatRate(const Value& vatId) { return rates_(vatId); }

  [[gnu::noinline]] void headerTotals(const Record& quotation) {
    std::vector<calc::Amount> ht, vat, toInvoice;
    counted_.assign(work_.size(), false);
    for (int i = 0; i < static_cast<int>(work_.size()); ++i) {
      if (!countable(i)) continue;
      counted_[i] = true;
      const WorkLine& w = work_[i];
      ht.emplace_back(w.amount);
      vat.emplace_back(w.amount * vatRate(w.vatId) / 100);
      toInvoice.emplace_back((w.quantity - w.invoicedQuantity) * w.netPrice);
    }
    const double totalHt = calc::sumMoney(ht);
    const double totalVat = calc::sumMoney(vat);
    const double amountToInvoice = calc::sumMoney(toInvoice);
    const Record totals{{"TotalAmountExcludingTax", totalHt},
                        {"TotalVatAmount", totalVat},
                        {"TotalAmountIncludingTax", calc::roundMoney(totalHt + totalVat)},
                        {"AmountToInvoice", amountToInvoice},
                        {"Invoiced", amountToInvoice == 0}};
    store::StoreState quotations = ctx_.getStore("quotation");
    if (!quotations) return;
    store::RecordPtr current = quotations.getById(quotationId_);
    const Record& base = current ? *current : quotation;
    // Only the totals that move are written, so the header's own rules run on those alone.
    Record changed = Value::object();
    for (auto it = totals.begin(); it != totals.end(); ++it)
      if (!store::sameFieldValue(member(base, it.key()), it.value())) changed[it.key()] = it.value();
    if (!changed.empty() && current)
      engine::requireWritten(quotations.updateItemLocally(quotationId_, changed, input_.transaction),
                             "the quotation's totals");
  }

  [[gnu::noinline]] void vatBreakdown() {
    store::StoreState rateAmounts = ctx_.getStore("rateAmount");
    if (!rateAmounts || !input_.transaction) return;
    std::vector<calc::BreakdownEntry> entries;
    for (std::size_t i = 0; i < work_.size(); ++i)
      if (counted_[i]) entries.push_back({work_[i].vatId, work_[i].amount});
    engine::requireWritten(
        calc::syncRateAmounts(
            "QuotationId", Value(quotationId_), entries, [this](const Value& id) { return vatRate(id); },
            rateAmounts.live(), *input_.transaction),
        "the quotation's VAT rate amounts");
  }

  [[gnu::noinline]] void subtotals() {
    double ht = 0, ttc = 0;
    std::vector<char> visited(work_.size(), 0);
    std::vector<int> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
      const int i = stack.back();
      stack.pop_back();
      if (visited[i]) continue;
      visited[i] = 1;
      WorkLine& w = work_[i];
      if (w.subTotal) {
        w.amount = calc::roundMoney(w.subTotalWithTax ? ttc : ht);
        set(w, derived().Amount, w.amount);
        ht = 0;
        ttc = 0;
      } else if (counted_[i]) {
        ht += w.amount;
        ttc += w.amount * (1 + vatRate(w.vatId) / 100);
      }
      for (auto it = children_[i].rbegin(); it != children_[i].rend(); ++it) stack.push_back(*it);
    }
  }

  [[gnu::noinline]] void flush() {
    std::vector<store::ItemUpdate> updates;
    for (const WorkLine& w : work_) {
      if (w.pending.empty() && !w.marginRate) continue;
      store::RecordPtr current = lines_.getById(w.id);
      if (!current) continue;
      // Most lines' derived fields are as stored: the object of changes is made at the first
      // that is not.
      Record changed;
      const auto write = [&](const members::MemberName& name, const Value& value) {
        if (store::sameFieldValue(member(*current, name), value)) return;
        if (changed.is_null()) changed = Value::object();
        changed.get_ref<Value::object_t&>().emplace_back(name, value);
      };
      const Value::object_t* fields = w.pending.is_object() ? &w.pending.get_ref<const Value::object_t&>() : nullptr;
      std::size_t k = 0;
      if (fields)
        for (const auto& [name, value] : *fields) {
          if (k++ == w.fieldsBeforeRate && w.marginRate) write(derived().TotalMarginRate, Value(*w.marginRate));
          write(name, value);
        }
      if (w.marginRate && w.fieldsBeforeRate >= k) write(derived().TotalMarginRate, Value(*w.marginRate));
      if (!changed.is_null()) updates.push_back({std::string(w.id), std::move(changed)});
    }
    // The engine owns these derived fields: no line rule runs on them.
    if (!updates.empty())
      engine::requireWritten(lines_.updateItemsLocally(updates, input_.transaction, {.skipRules = true}),
                             "the quotation's subtotals");
  }

  const RuleContext& ctx_;
  const QuotationTotalsInput& input_;
  std::string quotationId_;
  store::StoreState lines_;
  bool markupMode_ = false;
  std::vector<WorkLine> work_;
  std::unordered_map<std::string_view, int> byId_;
  std::vector<std::vector<int>> children_;
  std::vector<int> roots_;
  std::vector<int> nearestOuvrage_;
  std::vector<int> depth_;
  std::vector<std::vector<int>> members_;
  std::vector<bool> counted_;
  VatRates rates_;
};

}  // namespace

void recalcQuotationTotals(const engine::RuleContext& context, const QuotationTotalsInput& input) {
  if (!input.quotation) return;
  TotalsEngine(context, input).run();
}

BusinessRule& UCL_DEVIS_063_AUTO_QuotationLineRecalcOnChange() {
  static BusinessRule rule = makeRule(
      LINES,
      {"Amount", "VatId", "NoTotal", "SubTotal", "SubTotalWithTax", "Position", "ParentId", "Level", "PurchasePrice",
       "CostPrice", "SalePrice", "Discount", "Quantity", "LabourTime", creation(),
       std::string(engine::TRIGGERS::DELETION)},
      engine::POST_CASCADE_PRIORITY,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string quotationId = refOf(line, "QuotationId");
        if (quotationId.empty()) return Value::object();
        const std::string key = "__post-cascade-recalc__:" + quotationId;
        if (txn.isProcessedKey(key)) return Value::object();
        txn.markProcessedKey(key);
        store::RecordPtr quotation = find(ctx.getStore("quotation"), quotationId);
        if (!quotation || !ctx.getStore(LINES)) return Value::object();
        recalcQuotationTotals(ctx, {quotation.get(), &txn, &line});
        return Value::object();
      });
  return rule;
}

BusinessRule& UCL_DEVIS_063_QuotationRecalcTotalsRecursive() {
  static BusinessRule rule = makeRule(
      "quotation", {command()}, 0,
      [](const Record& q, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        if (idOf(q).empty() || !ctx.getStore(LINES) || !ctx.getStore("quotation")) return Value::object();
        recalcQuotationTotals(ctx, {&q, &txn, nullptr});
        return Value::object();
      },
      std::string(QUOTATION_RECALC_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
