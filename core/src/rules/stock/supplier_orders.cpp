// Supplier orders: the order's total from its lines, the supplier's order reference on a
// new order, every line kept on the order's supplier, the delivery site and a new line
// inheriting the order's references.
#include <string>
#include <vector>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/transaction.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

// The order id is appended to this prefix, so each order has its own mark in the transaction and
// the mark stays apart from keys that other rules may set.
constexpr std::string_view kTotalKey = "__supplier-order-total-recalc__:";

// Sums the order's lines, the line being processed with its current values (ahead of the
// cache within a step, or not cached yet while it is being created), and writes the total
// on the order; once per order and transaction.
void recomputeOrderTotal(const std::string& orderId, const Record& line, bool lineCounts, RuleContext& ctx,
                         TransactionContext& txn) {
  const std::string key = std::string(kTotalKey) + orderId;
  if (txn.isProcessedKey(key)) return;
  // Marked before any reading or writing, so a later line of the same order stops at the test
  // above. The first call must therefore see all lines in their final state, which is why the rule
  // runs at POST_CASCADE_PRIORITY.
  txn.markProcessedKey(key);
  store::StoreState lines = ctx.getStore("purchase");
  store::StoreState orders = ctx.getStore("supplierOrder");
  if (!lines || !orders || !orders.getById(orderId)) return;
  const std::string selfId = idOf(line);
  std::vector<calc::Amount> totals;
  bool selfSeen = false;
  for (const auto& entry : lines.itemsCache()) {
    const bool self = !selfId.empty() && entry.id == selfId;
    // Noted before the line can be skipped below, so that the check after the loop knows whether
    // the cache held it.
    selfSeen = selfSeen || self;
    const Record& l = self ? line : *entry.record;
    if (self && !lineCounts) continue;
    // The test uses the line's current values: a line just moved to another order no longer counts
    // here, even if its cached record still names this one.
    if (refOf(l, "SupplierOrderId") != orderId || lines.deletedItemIds().contains(entry.id)) continue;
    totals.push_back(num(member(l, "TotalPrice")));
  }
  // Adds a line that the cache does not hold yet. With cached lines at 30 and 20 and a new one at
  // 15, the total is 65; selfSeen prevents adding 15 twice once the line is cached.
  if (!selfSeen && lineCounts && refOf(line, "SupplierOrderId") == orderId) totals.push_back(num(member(line, "TotalPrice")));
  engine::requireWritten(orders.updateItemLocally(orderId, Record{{"TotalPrice", calc::sumMoney(totals)}}, &txn),
                         "the supplier order's total");
}

}  // namespace

// The order a line leaves is recomputed too: the line only knows its new order, so the
// former one is taken from the edit's log entry, which holds the value before the edit.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_010_OrderTotalFromLines() {
  // Up to two orders are recomputed for one line: the one it names now, then the one it left. Both
  // writes go to the supplierOrder store, so the line itself gets nothing back.
  static BusinessRule rule = makeRule(
      "purchase",
      {"TotalPrice", "SupplierOrderId", creation(), std::string(engine::TRIGGERS::DELETION)},
      engine::POST_CASCADE_PRIORITY,
      [](const Record& r, std::string_view field, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const bool creating = field == engine::TRIGGERS::CREATION;
        const bool deleting = field == engine::TRIGGERS::DELETION;
        const std::string orderId = refOf(r, "SupplierOrderId");
        if (!orderId.empty()) {
          // Outside creation a line no longer cached (its creation reverted) counts no more.
          store::StoreState lines = ctx.getStore("purchase");
          const bool cached = lines && lines.get(idOf(r)) != nullptr;
          recomputeOrderTotal(orderId, r, !deleting && (creating || cached), ctx, txn);
        }
        // A line being created has left no order, so the log is searched only for the other
        // triggers.
        if (!creating) {
          const engine::RuleLogEntry* edit =
              txn.findLatest(engine::LogType::Update, "purchase", engine::itemIdOf(r), "SupplierOrderId");
          if (edit) {
            const std::string former = isEmptyRef(edit->oldValue) ? std::string() : text(edit->oldValue);
            // For a line moved from order A to order B, B was recomputed above with the line and A
            // is recomputed here without it. When the former order equals the current one there is
            // nothing more to do.
            if (!former.empty() && former != orderId) recomputeOrderTotal(former, r, false, ctx, txn);
          }
        }
        return Value::object();
      });
  return rule;
}

// On a new order, each change of supplier replaces OrderReference with that supplier's own, or
// with null when it has none. If the supplier is not loaded, the present reference stays.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_004_SupplierChangeInjection() {
  static BusinessRule rule =
      makeRule("supplierOrder", {"ArticleSupplierId"}, 1,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 // A saved order keeps the reference it was sent with.
                 if (!isNewIn(ctx.getStore("supplierOrder"), r)) return Value::object();
                 store::RecordPtr supplier = find(ctx.getStore("articleSupplier"), refOf(r, "ArticleSupplierId"));
                 if (!supplier) return Value::object();
                 return Record{{"OrderReference", refOrNull(member(*supplier, "OrderReference"))}};
               });
  return rule;
}

// Unlike the reference rule above, this applies to saved orders as well as new ones.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_005_OrderLinesSupplierSync() {
  static BusinessRule rule = makeRule(
      "supplierOrder", {"ArticleSupplierId"}, 10,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        const std::string orderId = idOf(r);
        store::StoreState lines = ctx.getStore("purchase");
        if (orderId.empty() || !lines) return Value::object();
        const std::string supplierId = refOf(r, "ArticleSupplierId");
        // The ids are collected first and updated afterwards, because the updates write to the
        // same store whose cache this loop is walking through.
        std::vector<std::string> ids;
        for (const auto& entry : lines.itemsCache())
          if (refOf(*entry.record, "SupplierOrderId") == orderId && !lines.deletedItemIds().contains(entry.id) &&
              refOf(*entry.record, "ArticleSupplierId") != supplierId)
            ids.push_back(entry.id);
        // The article reference belongs to the former supplier, so it is cleared together with the
        // change. Lines already on the right supplier were not collected and keep theirs.
        const Record updates{{"ArticleSupplierId", refOrNull(member(r, "ArticleSupplierId"))},
                             {"ArticleReferenceFromSupplier", nullptr}};
        for (const std::string& id : ids)
          engine::requireWritten(lines.updateItemLocally(id, updates, &txn), "the order lines' supplier");
        return Value::object();
      });
  return rule;
}

// The modes match the answers of deliveryAddressMode, except for an agency: that function returns
// "agency:" followed by the id, while this command expects the mode "agency" and the id in
// agencyId. An unknown mode changes nothing.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_002_DeliveryAddressInjection() {
  static BusinessRule rule = makeRule(
      "supplierOrder", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value& params) -> Record {
        const std::string mode = paramText(params, "mode");
        if (mode == "none") return Record{{"SiteId", nullptr}};
        if (mode == "client") {
          store::RecordPtr sc = find(ctx.getStore("siteClient"), refOf(r, "SiteClientId"));
          // A client-at-site without a site leaves the order's address alone, whereas a supplier
          // or agency without one sets it to null below.
          if (!sc || refOf(*sc, "SiteId").empty()) return Value::object();
          return Record{{"SiteId", member(*sc, "SiteId")}};
        }
        if (mode == "supplier") {
          store::RecordPtr supplier = find(ctx.getStore("articleSupplier"), refOf(r, "ArticleSupplierId"));
          if (!supplier) return Value::object();
          return Record{{"SiteId", refOrNull(member(*supplier, "SiteId"))}};
        }
        if (mode == "agency") {
          store::RecordPtr agency = find(ctx.getStore("agency"), paramText(params, "agencyId"));
          if (!agency) return Value::object();
          return Record{{"SiteId", refOrNull(member(*agency, "AgencyDeliverySiteId"))}};
        }
        return Value::object();
      },
      "set-delivery-address");
  return rule;
}

// The listed references carry the same field name on the order and on the line, so one loop copies
// them; a missing one becomes null.
BusinessRule& UCL_COMMANDE_FOURNISSEUR_011_OrderLineInheritance() {
  static BusinessRule rule = makeRule(
      "supplierOrder", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState lines = ctx.getStore("purchase");
        if (!lines) return Value::object();
        Record line{{"SupplierOrderId", refOrNull(member(r, "Id"))}};
        for (const char* f : {"ConstructionSiteId", "SiteClientId", "AppointmentId", "DepotId", "AnalyticId",
                              "QuotationId", "ArticleSupplierId"})
          line[f] = refOrNull(member(r, f));
        // The line inherits the supplier but names no article yet, so it starts without a
        // supplier's article reference.
        line["ArticleReferenceFromSupplier"] = nullptr;
        line["AgencyId"] = refOrNull(member(r, "AgencyId"));
        return createdAnswer("purchase", lines.createItemLocally(std::move(line), &txn));
      },
      "add-order-line");
  return rule;
}

}  // namespace vorlane::rules
