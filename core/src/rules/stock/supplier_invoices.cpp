// Supplier invoices: totals kept equal to the attached delivery-note movements, and the
// commands of the invoice sheet's panels (attach, detach, add a purchase movement, set the
// analytic code of several movements).
#include <string>
#include <vector>

#include "stock_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

// Both the supplier and the invoice number must be filled in. The attach and add-movement commands
// test this before they touch any movement; detaching and setting the analytic code do not.
bool canAttachMovements(const Record& invoice) {
  return !refOf(invoice, "ArticleSupplierId").empty() && !refOf(invoice, "InvoiceNumber").empty();
}

// Returns copies of the cached movements that point at the invoice. Deleted ids are filtered out
// because the cache can still hold their records. An empty invoice id returns nothing: without
// that test it would match every movement that has no invoice.
std::vector<Record> getLinkedMovements(const store::StoreState& movements, std::string_view invoiceId) {
  std::vector<Record> out;
  if (!movements || invoiceId.empty()) return out;
  for (const auto& entry : movements.itemsCache())
    if (refOf(*entry.record, "SupplierInvoiceId") == invoiceId && !movements.deletedItemIds().contains(entry.id))
      out.push_back(*entry.record);
  return out;
}

Record computeSupplierInvoiceTotals(const Record& invoice, const std::vector<Record>& movements) {
  std::vector<calc::Amount> amounts;
  for (const Record& m : movements) amounts.push_back(num(member(m, "Amount")));
  const double withoutTax = calc::sumMoney(amounts);
  const double vat = calc::roundMoney(withoutTax * num(member(invoice, "Vat")) / 100);
  return Record{{"AmountWithoutTax", withoutTax}, {"AmountIncludingTax", calc::sumMoney({withoutTax, vat})}};
}

// Covers a change of the rate on the invoice itself. The totals are returned as the rule's result,
// whereas the movement rule below has to write them on another entity.
BusinessRule& UCL_FACTURE_FOURNISSEUR_002_SupplierInvoiceTotals() {
  static BusinessRule rule =
      makeRule("supplierInvoice", {"Vat"}, 1,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 store::StoreState movements = ctx.getStore("movement");
                 // Without the movement store the totals stay as they are; going on with an empty
                 // list would overwrite them as if nothing were attached.
                 if (!movements) return Value::object();
                 return computeSupplierInvoiceTotals(r, getLinkedMovements(movements, idOf(r)));
               });
  return rule;
}

// Covers changes on the movement side. The result is written on the invoice through its store,
// within the same transaction, so the movement itself gets no new value and the rule returns an
// empty object.
BusinessRule& UCL_FACTURE_FOURNISSEUR_002_MovementTotalsToSupplierInvoice() {
  static BusinessRule rule = makeRule(
      "movement", {"Amount", "SupplierInvoiceId"}, 10,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        // A movement just detached no longer knows its invoice: detaching recomputes it.
        const std::string invoiceId = refOf(r, "SupplierInvoiceId");
        store::StoreState movements = ctx.getStore("movement");
        store::StoreState invoices = ctx.getStore("supplierInvoice");
        store::RecordPtr invoice = find(invoices, invoiceId);
        if (!movements || !invoice) return Value::object();
        // The movement counts with its current values, which may be ahead of the cache.
        const std::string selfId = idOf(r);
        std::vector<Record> linked;
        // The cached copy of this movement is dropped before the current record is added, so that
        // it counts once. With 80 in the cache, 100 in the record and another movement at 50, the
        // total is 150, not 130 or 230.
        for (Record& m : getLinkedMovements(movements, invoiceId))
          if (idOf(m) != selfId) linked.push_back(std::move(m));
        // A deleted movement is not put back, so its amount leaves the total.
        if (!movements.deletedItemIds().contains(selfId)) linked.push_back(r);
        engine::requireWritten(
            invoices.updateItemLocally(invoiceId, computeSupplierInvoiceTotals(*invoice, linked), &txn),
            "the supplier invoice's totals");
        return Value::object();
      });
  return rule;
}

// Answers with the number of movements really attached, 0 when a precondition fails. The invoice's
// totals are not computed here: they are left to the movement rule triggered by SupplierInvoiceId.
BusinessRule& UCL_FACTURE_FOURNISSEUR_003_AttachDeliveryNoteMovements() {
  static BusinessRule rule = makeRule(
      "supplierInvoice", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        int attached = 0;
        const std::vector<std::string> ids = paramIds(params, "movementIds");
        store::StoreState movements = ctx.getStore("movement");
        const std::string invoiceId = idOf(r);
        if (!canAttachMovements(r) || invoiceId.empty() || ids.empty() || !movements)
          return Record{{"_attachedCount", attached}};
        const std::string supplierId = refOf(r, "ArticleSupplierId");
        for (const std::string& id : ids) {
          store::RecordPtr m = movements.getById(id);
          // Skipped without an error: a movement that is not loaded, one that already has an
          // invoice, even this one, and one from another supplier. An invoice therefore never
          // takes a movement over from another.
          if (!m || !refOf(*m, "SupplierInvoiceId").empty() || refOf(*m, "ArticleSupplierId") != supplierId) continue;
          // A refused update is simply not counted and the loop goes on, so the answer can be
          // lower than the number of ids given.
          if (movements.updateItemLocally(id, Record{{"SupplierInvoiceId", invoiceId}}, &txn).ok()) ++attached;
        }
        return Record{{"_attachedCount", attached}};
      },
      "attach-bl-movements");
  return rule;
}

// Returns the invoice's new totals itself, because a movement whose SupplierInvoiceId is now null
// no longer leads the movement rule to this invoice.
BusinessRule& UCL_FACTURE_FOURNISSEUR_004_DetachDeliveryNoteMovements() {
  static BusinessRule rule = makeRule(
      "supplierInvoice", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        // An invoice transferred to accounting is read-only.
        if (isTrue(member(r, "TransferredToAccounting"))) return Value::object();
        const std::vector<std::string> ids = paramIds(params, "movementIds");
        store::StoreState movements = ctx.getStore("movement");
        const std::string invoiceId = idOf(r);
        if (ids.empty() || !movements) return Value::object();
        for (const std::string& id : ids) {
          store::RecordPtr m = movements.getById(id);
          // Ids of movements attached to another invoice, or to none, are ignored; otherwise this
          // command could detach them while only this invoice is recomputed.
          if (m && !invoiceId.empty() && refOf(*m, "SupplierInvoiceId") == invoiceId)
            engine::requireWritten(movements.updateItemLocally(id, Record{{"SupplierInvoiceId", nullptr}}, &txn),
                                   "the detached movement");
        }
        // The totals must come after the loop, and the store is asked for again, so that the links
        // are read as they stand once the movements are detached.
        return computeSupplierInvoiceTotals(r, getLinkedMovements(ctx.getStore("movement"), invoiceId));
      },
      "detach-bl-movements");
  return rule;
}

// The new movement takes its supplier and agency from the invoice. The record built here holds no
// SupplierInvoiceId, amount or article.
BusinessRule& UCL_FACTURE_FOURNISSEUR_005_AddMovementFromInvoice() {
  static BusinessRule rule = makeRule(
      "supplierInvoice", {command()}, 0,
      [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        store::StoreState movements = ctx.getStore("movement");
        if (!canAttachMovements(r) || !movements) return Value::object();
        Record m{{"ArticleSupplierId", member(r, "ArticleSupplierId")}, {"AgencyId", refOrNull(member(r, "AgencyId"))}};
        // The purchase type is known by its label, the same in every interface language.
        if (store::StoreState types = ctx.getStore("movementType")) {
          // The first type with this label wins. When none is loaded the movement is still
          // created, without a MovementTypeId from here.
          for (const auto& entry : types.itemsCache()) {
            if (text(member(*entry.record, "Label")) == "Achat") {
              m["MovementTypeId"] = member(*entry.record, "Id");
              break;
            }
          }
        }
        return createdAnswer("movement", movements.createItemLocally(std::move(m), &txn));
      },
      "add-movement-from-invoice");
  return rule;
}

// The invoice's state is not checked, whether transferred to accounting or not.
BusinessRule& UCL_FACTURE_FOURNISSEUR_006_ApplyAnalyticToBlMovements() {
  static BusinessRule rule = makeRule(
      "supplierInvoice", {command()}, 0,
      [](const Record&, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        int updated = 0;
        const std::vector<std::string> ids = paramIds(params, "movementIds");
        store::StoreState movements = ctx.getStore("movement");
        if (ids.empty() || !movements) return Record{{"_updatedCount", updated}};
        const std::string analyticId = paramText(params, "analyticId");
        // An empty analyticId is a valid request: it writes null and so clears the code on the
        // chosen movements. The same update record serves for each of them.
        const Record updates{{"AnalyticId", analyticId.empty() ? Value(nullptr) : Value(analyticId)}};
        for (const std::string& id : ids) {
          if (!movements.getById(id)) continue;
          // Counts accepted updates only; ids that are not loaded or are refused do not stop the
          // others.
          if (movements.updateItemLocally(id, updates, &txn).ok()) ++updated;
        }
        return Record{{"_updatedCount", updated}};
      },
      "apply-analytic-to-bl-movements");
  return rule;
}

}  // namespace vorlane::rules
