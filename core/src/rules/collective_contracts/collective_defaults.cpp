// Defaults, end dates and prices of collective contracts, their services, deadlines, price
// reviews and price-list update campaigns.
#include <string>

#include "collective_helpers.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/params/parameter_keys.hpp"
#include "vorlane/rules/agencies.hpp"
#include "vorlane/rules/clients.hpp"
#include "vorlane/rules/collective_contracts.hpp"

namespace vorlane::rules {
namespace {

using namespace collective;
namespace keys = params::PARAMETER_KEYS;

// A duration typed with a start gives the end (the day before the start for 0); a start typed
// needs a positive duration.
Record endDateRule(const Record& r, std::string_view field, const char* startField, const char* endField) {
  Record out = Value::object();
  const double months = num(member(r, "Duration"));
  const std::string start = text(member(r, startField));
  // The edited field decides which condition applies. Typing Duration 0 with a start still sets an
  // end, while typing a start beside Duration 0 sets none. A duration typed before the start
  // exists returns an empty record, and the end is worked out once the start is typed.
  if ((field == "Duration" && !start.empty()) || (field == startField && months > 0))
    out[endField] = computeContractEndDate(start, months);
  return out;
}

}  // namespace

// Invoicing and Term are returned whatever the new contract holds, while the agency is only filled
// when the reference is empty.
BusinessRule& UCL_CONTRAT_COLLECTIF_001_CollectiveContractDefaults() {
  static BusinessRule rule = makeRule(
      "collectiveContract", {creation()}, 0,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        out["Invoicing"] = std::string(COLLECTIVE_CONTRACT_DEFAULT_INVOICING);
        out["Term"] = std::string(COLLECTIVE_CONTRACT_DEFAULT_TERM);
        if (isEmptyRef(member(contract, "AgencyId"))) out["AgencyId"] = idValue(resolveDefaultAgencyId(ctx));
        return out;
      });
  return rule;
}

// Both inputs are triggers, so the end follows whichever is edited last. ContractEndDate is not
// one, so typing an end by hand does not start this rule.
BusinessRule& UCL_CONTRAT_COLLECTIF_002_CollectiveContractEndDateComputation() {
  static BusinessRule rule = makeRule(
      "collectiveContract", {"Duration", "ContractStartDate"}, 0,
      [](const Record& contract, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        return endDateRule(contract, field, "ContractStartDate", "ContractEndDate");
      });
  return rule;
}

// Shares its ContractStartDate trigger with the end date rule but returns a different field, so
// the two do not overwrite each other. For a saved contract the returned record is empty.
BusinessRule& UCL_CONTRAT_COLLECTIF_003_CollectiveContractInitialIndexDefault() {
  static BusinessRule rule = makeRule(
      "collectiveContract", {"ContractStartDate"}, 1,
      [](const Record& contract, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        // Once saved, the base date of the price reviews no longer follows the start.
        if (isNewIn(ctx.getStore("collectiveContract"), contract))
          out["InitialIndex"] = refOrNull(member(contract, "ContractStartDate"));
        return out;
      });
  return rule;
}

// Starts a service from its contract's terms. It runs on creation only, so later edits of the
// contract do not reach existing services through this rule.
BusinessRule& UCL_CONTRAT_COLLECTIF_007_CollectiveServiceDefaults() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {creation()}, 0,
      [](const Record& service, std::string_view, RuleContext& ctx, TransactionContext&, const Value&) -> Record {
        Record out = Value::object();
        out["Quantity"] = 1;
        // Without a contract the service keeps its quantity of 1 and possibly a VAT, and the
        // dates, index and periodicity are not returned at all.
        if (store::RecordPtr contract =
                find(ctx.getStore("collectiveContract"), refOf(service, "CollectiveContractId"))) {
          out["StartDate"] = refOrNull(member(*contract, "ContractStartDate"));
          out["Duration"] = refOrNull(member(*contract, "Duration"));
          // Copied, not computed from the start and duration above, so an end date typed by hand
          // on the contract carries over to the service.
          out["EndDate"] = refOrNull(member(*contract, "ContractEndDate"));
          out["InitialIndex"] = refOrNull(member(*contract, "InitialIndex"));
          // The names differ between the two records: the contract's InvoicingFrequency becomes
          // the service's Periodicity.
          out["Periodicity"] = refOrNull(member(*contract, "InvoicingFrequency"));
        }
        auto rate = numberOf(ctx.getTypedValue(keys::vatRateN));
        // A VAT already on the service wins. Otherwise the rate from the settings has to be turned
        // into a VAT id, and when none matches the field is left out rather than set to null.
        if (isEmptyRef(member(service, "VatId")) && rate)
          if (auto vat = resolveVatIdOfRate(ctx, *rate)) out["VatId"] = *vat;
        return out;
      });
  return rule;
}

// Uses the same calculation as the contract, on the service's own start and duration, so a service
// may end on another day than its contract.
BusinessRule& UCL_CONTRAT_COLLECTIF_008_CollectiveServiceEndDateComputation() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {"Duration", "StartDate"}, 0,
      [](const Record& service, std::string_view field, RuleContext&, TransactionContext&, const Value&) -> Record {
        return endDateRule(service, field, "StartDate", "EndDate");
      });
  return rule;
}

// First link of the price chain: it returns AnnualPrice, which is a trigger of the amount rule
// with the next higher priority number. Renaming the field here means renaming it there too.
BusinessRule& UCL_CONTRAT_COLLECTIF_009_CollectiveServiceAnnualPriceFromInitial() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {"InitialPrice"}, 1,
      [](const Record& service, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        // Also over a revised annual price: a new initial price starts the prices over.
        return Record{{"AnnualPrice", num(member(service, "InitialPrice"))}};
      });
  return rule;
}

// Multiplies first and rounds the product once, so no rounding error of the unit price is scaled
// by the quantity: 120.50 times 3 gives 361.50.
BusinessRule& UCL_CONTRAT_COLLECTIF_010_CollectiveServiceAmountComputation() {
  static BusinessRule rule = makeRule(
      "collectiveContractService", {"AnnualPrice", "Quantity"}, 2,
      [](const Record& service, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        return Record{
            {"TotalAmount", calc::roundMoney(num(member(service, "AnnualPrice")) * num(member(service, "Quantity")))}};
      });
  return rule;
}

// One rule handles two events and tells them apart by the field name. An edit of InitialPrice may
// set the reviewed price; creation takes the annual price from the parent service. The two paths
// return different fields.
BusinessRule& UCL_CONTRAT_COLLECTIF_045_ScheduleEntryPriceDefaultsOnCreate() {
  static BusinessRule rule = makeRule(
      "collectiveContractDeadline", {creation(), "InitialPrice"}, 0,
      [](const Record& deadline, std::string_view field, RuleContext& ctx, TransactionContext&,
         const Value&) -> Record {
        Record out = Value::object();
        if (field == "InitialPrice") {
          // A saved deadline keeps its reviewed price.
          if (isNewIn(ctx.getStore("collectiveContractDeadline"), deadline))
            out["ReviewedPrice"] = num(member(deadline, "InitialPrice"));
          return out;
        }
        // A deadline whose service cannot be found gets no AnnualPrice from here, rather than a
        // zero.
        if (store::RecordPtr service =
                find(ctx.getStore("collectiveContractService"), refOf(deadline, "CollectiveContractServiceId")))
          out["AnnualPrice"] = num(member(*service, "AnnualPrice"));
        return out;
      });
  return rule;
}

// The review value is read as text and parsed, then kept as a number in CostRise. For example,
// 0.01234567 is stored as 0.012346. A parsed zero is returned directly as 0.0, without going
// through the rounding.
BusinessRule& UCL_CONTRAT_COLLECTIF_017_CollectiveRevisionIncreaseFromValues() {
  static BusinessRule rule = makeRule(
      "collectiveContractPriceReview", {"CollectiveContractPriceReviewValue"}, 1,
      [](const Record& review, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        const double value = parseLooseNumber(text(member(review, "CollectiveContractPriceReviewValue")));
        // A rate, not money: six decimals.
        return Record{{"CostRise", value != 0 ? calc::roundToDecimal(value, 6) : 0.0}};
      });
  return rule;
}

// The default does not depend on the record, so the parameter is left unnamed. It is returned on
// creation without a check for an existing Round.
BusinessRule& UCL_CONTRAT_COLLECTIF_018_CollectiveArticleUpdateDefaults() {
  static BusinessRule rule = makeRule(
      "collectiveContractUpdateArticle", {creation()}, 0,
      [](const Record&, std::string_view, RuleContext&, TransactionContext&, const Value&) -> Record {
        return Record{{"Round", COLLECTIVE_PRICE_UPDATE_DEFAULT_ROUND}};
      });
  return rule;
}

// Adds a dated price to a price-list line and returns the ids of the rows created. For a line with
// an initial price of 10 and no price row, adding 12 creates two rows, 10 without a date and 12
// with the given one. Adding 13 later creates only its own row. Earlier rows are not modified.
BusinessRule& UCL_CONTRAT_COLLECTIF_033_PriceListLinePriceHistoryAdd() {
  static BusinessRule rule = makeRule(
      "collectiveContractArticle", {command()}, 0,
      [](const Record& line, std::string_view, RuleContext& ctx, TransactionContext& txn,
         const Value& params) -> Record {
        store::StoreState prices = ctx.getStore("collectiveContractArticlePrice");
        const std::string date = shared::paramText(params, "date");
        const Value& price = params.is_object() ? member(params, "price") : Value(nullptr);
        const std::string lineId = idOf(line);
        // The price must be a JSON number: the text "12" is refused, while 0 is accepted. Refusal
        // returns an empty record before anything is written.
        if (!prices || date.empty() || !price.is_number()) return Value::object();
        bool hasPrice = false;
        // Any live price row of the line counts, dated or not, so the undated default is not added
        // a second time.
        for (const Record* p : liveRecords(prices))
          if (refOf(*p, "CollectiveContractArticleId") == lineId) hasPrice = true;
        std::vector<Record> rows;
        // The first dated price keeps the line's initial price as its default (undated) one.
        if (!hasPrice)
          rows.push_back(Record{{"CollectiveContractArticleId", refOrNull(member(line, "Id"))},
                                {"Date", nullptr},
                                {"Price", num(member(line, "InitialUnitPrice"))}});
        rows.push_back(
            Record{{"CollectiveContractArticleId", refOrNull(member(line, "Id"))}, {"Date", date}, {"Price", price}});
        // Both rows go in a single call under the caller's transaction, and the vector is moved,
        // so it must not be read afterwards.
        auto created = prices.createItemsLocally(std::move(rows), &txn);
        if (!created) return Value::object();
        Value ids = Value::array();
        // After a first price this list holds two ids, the undated row's included, so a caller
        // should not expect exactly one.
        for (const auto& id : *created) ids.push_back(id);
        return Record{{"_createdEntity", "collectiveContractArticlePrice"}, {"_createdIds", ids}};
      },
      std::string(ADD_PRICE_LIST_LINE_PRICE_COMMAND));
  return rule;
}

}  // namespace vorlane::rules
