// Copying 300 lines into a sales document, where each line creation recomputes the document
// (an O(n²) path): 300 invoice lines created one by one, and 300 delivery-note rows through
// the bulk import command, on stores wired as the window's are with the invoice and
// delivery-note rules registered. The final totals are printed so that runtimes can be
// compared value for value.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "rule_stores.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/rules/delivery_note.hpp"
#include "vorlane/rules/invoice.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::bench {

struct LineCopyScenario : RuleStores {
  static constexpr int kLines = 300;

  LineCopyScenario() : RuleStores(1768035600000.0) {
    declareCatalogueEndpoints();
    createAsCatalogue();
    rules::registerInvoiceRules(catalogue);
    rules::registerDeliveryNoteRules(catalogue);
    registerCatalogue();
    (void)stores.getStoreByName("vat")->loadRecords({Value{{"Id", "V20"}, {"Vat1", 20}}, Value{{"Id", "V55"}, {"Vat1", 5.5}}});
    (void)stores.getStoreByName("invoice")->loadRecords({Value{{"Id", "F"}}});
    (void)stores.getStoreByName("deliveryNote")->loadRecords({Value{{"Id", "BL"}}});
  }

  // The values of the i-th copied line, priced as its source was; the two documents name
  // their sale and net prices apart.
  static Record copiedValues(int i, const char* salePrice, const char* netPrice) {
    const double price = 10 + i % 7, discount = i % 5 == 0 ? 10 : 0, quantity = 1 + i % 3;
    const double net = price * (100 - discount) / 100;
    return Value{{"Label", "Ligne " + std::to_string(i)}, {"Type", "P"},         {"Quantity", quantity},
                 {"CostPrice", price / 2},                {salePrice, price},    {"Discount", discount},
                 {netPrice, net},                         {"TotalAmount", net * quantity},
                 {"VatId", i % 4 ? "V20" : "V55"}};
  }

  // 300 invoice lines, each created on its own as a copy command does.
  bool copyInvoiceLines() {
    store::EntityStore* lines = stores.getStoreByName("invoiceLine");
    for (int i = 0; i < kLines; ++i) {
      Record line = copiedValues(i, "SalePrice", "NetPrice");
      line["InvoiceId"] = "F";
      if (!lines->createItemLocally(std::move(line)).ok()) return false;
    }
    return lines->data().itemsCache.size() == kLines;
  }

  // 300 delivery-note rows through the bulk import command (one transaction).
  bool importDeliveryNoteLines() {
    Value rows = Value::array();
    for (int i = 0; i < kLines; ++i) rows.push_back(Value{{"values", copiedValues(i, "UnitSalePrice", "UnitNetPrice")}, {"sourceOrder", i + 1}, {"sourceParentOrder", 0}});
    const Record& note = *stores.getStoreByName("deliveryNote")->getById("BL");
    (void)engine.executeCommandRule("deliveryNote", note, "bulk-import-delivery-note-lines", Value{{"rows", rows}});
    return stores.getStoreByName("deliveryNoteLine")->data().itemsCache.size() == kLines;
  }

  // The document's totals: without tax, VAT, including tax (the two documents name them apart).
  std::string invoiceTotals() { return totals("invoice", "F", {"TotalAmountWithoutTax", "TotalVatAmount", "TotalAmountIncludingTax"}); }
  std::string deliveryNoteTotals() {
    return totals("deliveryNote", "BL", {"TotalAmountExcludingTax", "TotalAmountVat", "TotalAmountIncludingTax"});
  }

 private:
  std::string totals(const char* endpoint, const char* id, std::initializer_list<const char*> fields) {
    const Record& r = *stores.getStoreByName(endpoint)->getById(id);
    Value out = Value::object();
    for (const char* field : fields) out[field] = member(r, field);
    return toJsonText(out);
  }
};

}  // namespace vorlane::bench
