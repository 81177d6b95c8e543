// The client record's own rules: its defaults at creation, its amount including tax, the
// discounts of its client type, the debit day of its payment method and the propagation of
// its VAT to its account and its contracts.
#include <algorithm>

#include "internal/values.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/engine/written.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::rules {

using namespace internal;
namespace C = fields::Client;

// Returns the first VAT whose rate equals the number exactly, with no tolerance or conversion: 20
// matches a stored 20, but 0.2 does not. No store, no match or a matching row without an id gives
// nothing.
std::optional<std::string> resolveVatIdOfRate(const RuleContext& context, double rate) {
  store::StoreState vats = context.getStore(ENTITIES::VAT.endpoint);
  if (!vats) return std::nullopt;
  for (const auto& entry : vats.itemsCache()) {
    auto v = numberOf(member(*entry.record, fields::Vat::Vat1));
    if (v && *v == rate) return idText(member(*entry.record, fields::Vat::Id));
  }
  return std::nullopt;
}

namespace {

// A number setting, `fallback` when absent.
Value numberSetting(const RuleContext& context, std::string_view key, double fallback) {
  // The fallback covers an absent setting and nothing else: a stored 0 is returned as 0, and the
  // value keeps the type it was stored with.
  const Value v = context.getTypedValue(key);
  return isMissing(v) ? Value(fallback) : v;
}

}  // namespace

// Mixes two kinds of default. Agency, entity and payment method are filled in just when empty; the
// creation date, the delivery note flags and the copy numbers are set whatever the new client
// already carried.
BusinessRule& UCL_CLIENT_019_ClientDefaults() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {TRIGGERS::CREATION}, 0,
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        Record out = Value::object();
        setMember(out, C::CreationDate, dates::todayIso(ctx.clock()));
        if (isEmptyValue(member(client, C::AgencyId)))
          setMember(out, C::AgencyId, idValue(resolveDefaultAgencyId(ctx)));
        // A new client is a person until the sheet switches it to a company.
        if (isEmptyValue(member(client, C::PhysicalEntityId)) && isEmptyValue(member(client, C::LegalEntityId))) {
          // The person is created empty in the same transaction, so the client has a record to
          // link to at once. If the creation yields no id, the link is left out and the other
          // defaults still apply.
          if (store::StoreState people = ctx.getStore(ENTITIES::PHYSICAL_ENTITY.endpoint)) {
            auto person = people.createItemLocally(Value::object(), &txn);
            if (person) setMember(out, C::PhysicalEntityId, *person);
          }
        }
        const Value paymentMethod = ctx.getTypedValue(keys::paymentClient);
        if (isEmptyValue(member(client, C::PaymentMethodId)) && !isEmptyValue(paymentMethod))
          setMember(out, C::PaymentMethodId, paymentMethod);
        // No test for an existing value here: a code found in the settings replaces the client's,
        // and without one the client's stays.
        if (auto analytic = analyticIdOfSetting(ctx)) setMember(out, C::AnalyticId, *analytic);
        setMember(out, C::GroupDeliveryNote, true);
        setMember(out, C::DisplayQuantifiedDeliveryNote, true);
        // The setting holds a rate while the client stores an id, hence the lookup. If no VAT has
        // that rate, VatId is not touched.
        if (auto rate = numberOf(ctx.getTypedValue(keys::vatRate)))
          if (auto vat = resolveVatIdOfRate(ctx, *rate)) setMember(out, C::VatId, *vat);
        // Only ever turns the grouping on; when the setting is off, the field is left as it is.
        if (isTrue(ctx.getTypedValue(keys::clientGroupInternal))) setMember(out, C::GroupByIntervention, true);
        setMember(out, C::WorkOrderCopyNumber, numberSetting(ctx, keys::workOrderTemplate, 1));
        setMember(out, C::InvoiceCopyNumber, numberSetting(ctx, keys::invoiceTemplate, 1));
        return out;
      });
  return rule;
}

// Recomputed from both amounts whichever of them changed, not adjusted by the difference: 100
// excluding tax and 20 of VAT give 120.
BusinessRule& UCL_CLIENT_002_MontantTTCCalculation() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {C::AmountExclTax, C::AmountVat}, 1,
      [](const Record& client, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        setMember(out, C::AmountInclTax,
                  calc::sumMoney({calc::amountOf(member(client, C::AmountExclTax)),
                                  calc::amountOf(member(client, C::AmountVat))}));
        return out;
      });
  return rule;
}

// The three discounts move as a block. As soon as one of the type's is not zero, all three replace
// the client's: a type with 10, 0, 0 turns a client's 5, 5, 5 into 10, 0, 0.
BusinessRule& UCL_CLIENT_005_ClientTypeDiscounts() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {C::ClientTypeId}, 1,
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        namespace T = fields::ClientType;
        auto typeId = idText(member(client, C::ClientTypeId));
        store::StoreState types = ctx.getStore(ENTITIES::CLIENT_TYPE.endpoint);
        if (!typeId || !types) return noChange();
        const Record* type = types.get(*typeId);
        if (!type) return noChange();
        // A discount missing from the type reads as 0, so it counts as no discount in the test
        // below and is written as 0 if another one is set.
        const auto discount = [&](std::string_view field) {
          auto n = numberOf(member(*type, field));
          return n ? *n : 0.0;
        };
        const double piece = discount(T::PieceDiscount);
        const double labour = discount(T::LabourDiscount);
        const double travel = discount(T::TravelDiscount);
        // A type without discounts leaves the client's own.
        if (piece == 0 && labour == 0 && travel == 0) return noChange();
        Record out = Value::object();
        setMember(out, C::PieceDiscount, piece);
        setMember(out, C::LabourDiscount, labour);
        setMember(out, C::TravelDiscount, travel);
        return out;
      });
  return rule;
}

// Copies the day just for a direct debit method that has one. In the other cases nothing is
// cleared, so a day set by an earlier method remains.
BusinessRule& UCL_CLIENT_006_PaymentModeToPayDay() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {C::PaymentMethodId}, 1,
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        namespace P = fields::PaymentMethod;
        auto methodId = idText(member(client, C::PaymentMethodId));
        store::StoreState methods = ctx.getStore(ENTITIES::PAYMENT_METHOD.endpoint);
        if (!methodId || !methods) return noChange();
        const Record* method = methods.get(*methodId);
        if (!method || !isTrue(member(*method, P::DiretctDebit))) return noChange();
        const Value& day = member(*method, P::PaymentDay);
        if (isEmptyValue(day)) return noChange();
        Record out = Value::object();
        setMember(out, C::PaymentDay, day);
        return out;
      });
  return rule;
}

// Has two effects: the account of the VAT is returned as a change to the client, and the VAT
// itself is written to the client's contracts in the same transaction.
BusinessRule& UCL_CLIENT_003_VatChangePropagate() {
  static BusinessRule rule = ruleRecord(
      ENTITIES::CLIENT.endpoint, {C::VatId}, 10,
      [](const Record& client, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        Record out = Value::object();
        const Value& vatId = member(client, C::VatId);
        if (auto id = idText(vatId)) {
          store::StoreState vats = ctx.getStore(ENTITIES::VAT.endpoint);
          const Record* vat = vats ? vats.get(*id) : nullptr;
          // When the VAT is emptied, unknown to the store or without an account, the client keeps
          // its present account.
          if (vat && !isEmptyValue(member(*vat, fields::Vat::ClientAccount)))
            setMember(out, C::Account, member(*vat, fields::Vat::ClientAccount));
        }
        auto clientId = idText(member(client, C::Id));
        store::StoreState siteClients = ctx.getStore(ENTITIES::SITE_CLIENT.endpoint);
        store::StoreState contracts = ctx.getStore(ENTITIES::CONTRACT.endpoint);
        // Returns out and not noChange, because the account found above must be applied even when
        // the contracts cannot be reached.
        if (!clientId || !siteClients || !contracts) return out;
        std::vector<std::string> links;
        // Contracts refer to a site link, not to the client, so the client's links are gathered
        // first. A client with links 4 and 6 then has the contracts on link 4 or 6 updated.
        for (const auto& entry : siteClients.itemsCache())
          if (sameText(member(*entry.record, fields::SiteClient::ClientId), *clientId)) links.push_back(entry.id);
        std::vector<store::ItemUpdate> updates;
        Record change = Value::object();
        // An emptied VAT empties the contracts' too.
        setMember(change, fields::Contract::VatId, orNull(vatId));
        for (const auto& entry : contracts.itemsCache()) {
          auto link = textOf(member(*entry.record, fields::Contract::SiteClientId));
          // A contract without a link is left alone. Matching ones receive the VAT whatever they
          // held before, so a rate chosen on a single contract is replaced.
          if (link && std::find(links.begin(), links.end(), *link) != links.end())
            updates.push_back({entry.id, change});
        }
        if (!updates.empty())
          engine::requireWritten(contracts.updateItemsLocally(updates, &txn), "the client's contracts' active state");
        return out;
      });
  return rule;
}

}  // namespace vorlane::rules
