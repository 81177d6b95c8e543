// Lines a quotation or an invoice receives in bulk: the billing lines of a maintenance
// contract (its total, its devices, or both) and of a contract's whole device park, and the
// document's salesperson (with each line type's commission) or technician carried to every
// line. One implementation serves both documents; only the stores, the field spellings and
// the few billing choices that differ between a quotation and an invoice are told apart.
#pragma once

#include <string_view>

#include "vorlane/engine/registry.hpp"
#include "vorlane/model/value.hpp"
#include "vorlane/store/entity_store.hpp"

namespace vorlane::rules {

// Adds the line-filling commands of quotations and invoices to the catalogue.
void registerLineFillingRules(engine::RuleCatalogue& catalogue);

// The quotation has an Id and a SiteClientId.
bool canAddContractLines(const Record& quotation);
bool canAddDeviceParc(const Record& quotation);
// The invoice has an Id, a SiteClientId or a PayingClientId, and is not transferred to
// accounting.
bool canAddContractLinesToInvoice(const Record& invoice);
bool canAddDeviceParcToInvoice(const Record& invoice);

// The store holds a line of that quotation not marked for deletion.
bool quotationHasLines(const store::StoreState& lineStore, std::string_view quotationId);

}  // namespace vorlane::rules
