// The defaults of a new movement, purchase, supplier order and supplier invoice: today's
// dates and the signed-in user's default agency. Creation rules do not cascade, so the
// defaulted agency brings no depot.
#include <string>

#include "stock_helpers.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/stock.hpp"

namespace vorlane::rules {

using namespace stock;

namespace {

// Only an empty field is filled, so a date given at creation stands. Today is read from the
// context's clock, as in the area's other rules.
void todayWhenEmpty(Record& out, const Record& r, const char* field, const RuleContext& ctx) {
  if (isEmptyRef(member(r, field))) out[field] = dates::todayIso(ctx.clock());
}

// `evenNull`: the agency is written even when none resolves (the user must then choose).
void defaultAgency(Record& out, const Record& r, const RuleContext& ctx, bool evenNull) {
  // An agency already on the record wins, and the user's default is then not looked up.
  if (!isEmptyRef(member(r, "AgencyId"))) return;
  auto agency = resolveDefaultAgencyId(ctx);
  if (agency || evenNull) out["AgencyId"] = idValue(agency);
}

}  // namespace

BusinessRule& UCL_MOUVEMENT_001_MovementDefaults() {
  // Built on the first call and kept for the rest of the program, so the reference returned, whose
  // address registration hands to the catalogue, stays valid.
  static BusinessRule rule =
      makeRule("movement", {creation()}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 todayWhenEmpty(out, r, "Date", ctx);
                 // A quantity that reads as 0 becomes 1, an explicit 0 included; a negative one is
                 // left as it came.
                 if (num(member(r, "Quantity")) == 0) out["Quantity"] = 1;
                 defaultAgency(out, r, ctx, true);
                 return out;
               });
  return rule;
}

// The result holds just the fields that were defaulted: a purchase created with its date and
// agency gets an empty record back, and nothing on it changes.
BusinessRule& UCL_ACHAT_001_PurchaseDefaults() {
  static BusinessRule rule =
      makeRule("purchase", {creation()}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 todayWhenEmpty(out, r, "Date", ctx);
                 defaultAgency(out, r, ctx, true);
                 return out;
               });
  return rule;
}

BusinessRule& UCL_COMMANDE_FOURNISSEUR_001_SupplierOrderDefaults() {
  static BusinessRule rule =
      makeRule("supplierOrder", {creation()}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 todayWhenEmpty(out, r, "Date", ctx);
                 todayWhenEmpty(out, r, "DeliveryDate", ctx);
                 // The one call here that passes false: when no default agency resolves, the
                 // order's AgencyId is left out of the result instead of being written.
                 defaultAgency(out, r, ctx, false);
                 return out;
               });
  return rule;
}

BusinessRule& UCL_FACTURE_FOURNISSEUR_001_SupplierInvoiceDefaults() {
  static BusinessRule rule =
      makeRule("supplierInvoice", {creation()}, 0,
               [](const Record& r, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
                 Record out = Value::object();
                 todayWhenEmpty(out, r, "Date", ctx);
                 // The deadline does not follow the invoice's own date: an invoice created with
                 // last week's Date and no Deadline is given today as its deadline.
                 todayWhenEmpty(out, r, "Deadline", ctx);
                 defaultAgency(out, r, ctx, true);
                 return out;
               });
  return rule;
}

}  // namespace vorlane::rules
