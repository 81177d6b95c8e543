// The registry's endpoints, the per-store extras and the cache bindings.
#include "vorlane/store/store_registry.hpp"

#include <algorithm>
#include <array>

#include "vorlane/filters/filter.hpp"
#include "vorlane/params/parameters.hpp"

namespace vorlane::store {
namespace {

// Holds the endpoints that have a store and the table of extra operations, then answers questions
// from records already in a store's cache. Selections by field or date go through filterCache(),
// which walks the cache in its order and returns the record handles, not copies of the records.
// Date selections first bring the texts to one fixed form with localInstant(), so that comparing
// strings compares times. Loading relations takes two steps: beginLoadRelations() starts the
// queries, and loadRelationsResult() reads the record from the cache once their answers are in.
constexpr std::array<std::string_view, 173> kStoreEndpoints = {
    "accountingEntry", "address", "additionalInformation", "advice", "agency", "agencyHeader", "aid", "analytic",
    "anomaly", "anomalyModel", "anomalyType", "appointment", "appointmentAdvice", "appointmentLine",
    "appointmentState", "article", "articleDepot", "articleFamily", "articleSubFamily", "articleSupplier",
    "articleTariff", "articleTariffType", "bank", "bankDeposit", "bonus", "bottle", "breakHour", "call", "callState",
    "callType", "cancellationReason", "check", "checkFamily", "city", "client", "clientAddress", "clientDiscount",
    "clientDocument", "clientInformation", "clientOrigin", "clientType", "collectiveContract",
    "collectiveContractArticle", "collectiveContractArticlePrice", "collectiveContractClient",
    "collectiveContractDeadline", "collectiveContractIntervention", "collectiveContractPriceReview",
    "collectiveContractPriceReviewFormula", "collectiveContractPriceReviewIndex", "collectiveContractService",
    "collectiveContractUpdateArticle", "comment", "company", "componentArticle", "constructionSite",
    "constructionSiteGroup", "constructionSiteState", "constructionSiteType", "contract", "contractBillingTerm",
    "contractGroup", "contractPaymentReceipt", "contractType", "costTypeAccount", "creditNote", "deliveryNote",
    "deliveryNoteLine", "depot", "detector", "device", "deviceBrand", "deviceCategory", "deviceEnergy",
    "deviceInformation", "devicePiece", "deviceType", "discountType", "document", "ecoParticipation",
    "energySupplier", "fluid", "fluidManipulation", "geographicalArea", "guarantee", "holiday", "installer",
    "installerInformation", "importSupplierPrice", "interventionCheck", "interventionCheckValue",
    "interventionReason", "interventionStatisticCode", "interventionSupportTechnician", "interventionType", "invoice",
    "invoiceLine", "invoicePayingClient", "invoiceSupportTechnician", "leakCheck", "legalEntity", "mail",
    "managementUnit", "measurement", "measurementDevice", "measurementType", "movement", "movementType", "parameter",
    "payingClientIntervention", "paymentMethod", "paymentReceipt", "paymentReceiptDetail",
    "periodicDeviceAppointment", "photoLabel", "physicalEntity", "planificationLink", "planning", "purchase",
    "quotation", "quotationLine", "quotationState", "optionCondition", "rateAccount", "rateAmount", "reference",
    "residence", "salesperson", "saleType", "satisfactionSurveyAnswer", "satisfactionSurveyQuestion", "site",
    "siteClient", "siteDevice", "siteDiscount", "siteDocument", "supplierArticle", "supplierContact",
    "supplierInvoice", "supplierOrder", "supplierType", "tariff", "tariffContractType", "tariffDeviceCategory",
    "tariffGeographicalArea", "technician", "technicianArea", "technicianCertificate", "technicianCommission",
    "technicianExclusion", "technicianGroup", "technicianIndividualRight", "technicianRight",
    "technicianUnavailability", "timeSlot", "timeSlotCapacity", "typicalCheck", "typicalCheckValue",
    "typicalEmailContent", "typicalMessageContent", "unavailabilityReason", "unity", "userAgency", "userConfig",
    "userFilterPreferences", "userListPreferences", "vat", "workDay", "vehicle", "vehicleStock", "wasteReceiver",
    "wasteType", "yield"};

struct Extra {
  std::string_view store;
  std::string_view operation;
};

// A row just declares that an operation exists. The loadRelations rows must agree with the
// endpoint branches of beginLoadRelations() and loadRelationsResult(), and the status rows with
// those of updateStatusLocally().
constexpr Extra kExtras[] = {
    {"appointmentLine", "getByAppointmentId"},
    {"appointment", "getByClientId"},
    {"appointment", "getByDate"},
    {"appointment", "getByDateRange"},
    {"appointment", "getByStatus"},
    {"appointment", "getUnscheduled"},
    {"appointment", "updateStatus"},
    {"contract", "loadRelations"},
    {"invoice", "getByClientId"},
    {"invoice", "getBySent"},
    {"invoice", "getByTransferredToAccounting"},
    {"invoice", "updateSendStatus"},
    {"movement", "getByArticleId"},
    {"movement", "getByTechnicianId"},
    {"parameter", "getByName"},
    {"parameter", "getTypedValue"},
    {"quotation", "getByClientId"},
    {"quotation", "getByStatus"},
    {"quotation", "updateStatus"},
    {"residence", "loadRelations"},
    {"site", "loadRelations"},
    {"technicianUnavailability", "getByTechnicianId"},
    {"technicianUnavailability", "getByDateRange"},
    {"technicianUnavailability", "getByTechnicianAndDateRange"},
    {"technicianUnavailability", "getByTechniciansAndDateRange"},
};

// The test receives the record itself, while the result holds the handle, so the records found
// stay usable after the cache moves on.
template <typename Accept>
std::vector<RecordPtr> filterCache(const EntityStore& store, Accept&& accept) {
  std::vector<RecordPtr> out;
  for (const auto& entry : store.data().itemsCache)
    if (accept(*entry.record)) out.push_back(entry.record);
  return out;
}

// A value that is not text never matches: the number 5 is not equal to "5". Case counts.
bool textEquals(const Value& value, std::string_view text) {
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

std::vector<RecordPtr> byTextField(const EntityStore& store, std::string_view field, std::string_view text) {
  return filterCache(store, [&](const Record& r) { return textEquals(member(r, field), text); });
}

// A local date-time text as "YYYY-MM-DDTHH:mm:ss", so that texts of different precision
// compare in time order; nothing for a text that is not one.
std::optional<std::string> localInstant(const Value& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string& text = value.get_ref<const std::string&>();
  // The frame is checked, not the digits: at least ten characters, with hyphens after the year and
  // the month.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // The character after the date is not read but written anew as "T", so "2024-03-05 08:30" and
  // "2024-03-05T08:30" give the same instant.
  std::string out = text.substr(0, 10) + "T";
  // A date alone stands for midnight at its start.
  std::string time = text.size() > 11 ? text.substr(11) : std::string("00:00:00");
  // Cuts fractions and a zone suffix without converting anything: "08:30:00.250Z" becomes
  // "08:30:00". The loop then fills up short times, so "08" grows to "08:00" and on to "08:00:00",
  // and "08:30" to "08:30:00".
  time = time.substr(0, 8);
  while (time.size() < 8) time += time.size() == 2 || time.size() == 5 ? ":00" : "0";
  return out + time.substr(0, 8);
}

std::optional<std::string> localInstant(std::string_view text) { return localInstant(Value(std::string(text))); }

}  // namespace

// The span points at a constant array that lives as long as the program, so callers may keep it.
std::span<const std::string_view> storeEndpoints() { return kStoreEndpoints; }

bool storeHasExtra(std::string_view endpoint, std::string_view operation) {
  return std::any_of(std::begin(kExtras), std::end(kExtras),
                     [&](const Extra& e) { return e.store == endpoint && e.operation == operation; });
}

// ---- Cache bindings.

std::vector<RecordPtr> filterCacheByField(const EntityStore& store, std::string_view field, const Value& value) {
  // Looking for a missing value finds nothing; it does not list the records that lack the field.
  if (isMissing(value)) return {};
  return filterCache(store, [&](const Record& r) { return strictEquals(member(r, field), value); });
}

std::vector<RecordPtr> filterCacheByFields(const EntityStore& store, const std::vector<FieldCondition>& conditions) {
  // One missing value empties the whole result. An empty list of conditions, on the other hand,
  // accepts all records, since all_of() is true for an empty range.
  for (const auto& condition : conditions)
    if (isMissing(condition.value)) return {};
  return filterCache(store, [&](const Record& r) {
    return std::all_of(conditions.begin(), conditions.end(),
                       [&](const FieldCondition& c) { return strictEquals(member(r, c.field), c.value); });
  });
}

// Gives the records of the listed ids in the caller's order, passing over ids without a record,
// then adds the locally created ones. The accept test is applied to the created records alone,
// because the listed ids were already chosen by the caller.
std::vector<RecordPtr> scopedItems(const EntityStore& store, const std::vector<std::string>& ids,
                                   const std::function<bool(const Record&)>& accept) {
  std::vector<RecordPtr> out;
  for (const auto& id : ids)
    if (RecordPtr record = store.getById(id)) out.push_back(std::move(record));
  for (const auto& id : store.data().createdItemIds) {
    RecordPtr record = store.getById(id);
    // An empty accept function lets all created records through.
    if (record && (!accept || accept(*record))) out.push_back(std::move(record));
  }
  return out;
}

// ---- Extras.

std::vector<RecordPtr> getByAppointmentId(const EntityStore& lines, std::string_view appointmentId) {
  return byTextField(lines, "AppointmentId", appointmentId);
}
std::vector<RecordPtr> getByArticleId(const EntityStore& movements, std::string_view articleId) {
  return byTextField(movements, "ArticleId", articleId);
}
std::vector<RecordPtr> getByTechnicianId(const EntityStore& store, std::string_view technicianId) {
  return byTextField(store, "TechnicianId", technicianId);
}
// Matches "SiteClientId", not a field named "ClientId", so the id passed must be that of the site
// client.
std::vector<RecordPtr> getByClientId(const EntityStore& store, std::string_view siteClientId) {
  return byTextField(store, "SiteClientId", siteClientId);
}

// Compares the first ten characters of the start, so "2024-03-05T08:30:00" is found for
// "2024-03-05". The day must be given in just that form; with a time added it would match nothing.
std::vector<RecordPtr> appointmentsByDate(const EntityStore& appointments, std::string_view day) {
  return filterCache(appointments, [&](const Record& r) {
    const Value& start = member(r, "StartDatetime");
    if (!start.is_string() || start.get_ref<const std::string&>().size() < 10) return false;
    return std::string_view(start.get_ref<const std::string&>()).substr(0, 10) == day;
  });
}

std::vector<RecordPtr> appointmentsByDateRange(const EntityStore& appointments, std::string_view start,
                                               std::string_view end) {
  const auto from = localInstant(start);
  const auto to = localInstant(end);
  // A bound that cannot be read gives an empty result, not a range open on that side.
  if (!from || !to) return {};
  // The last day counts in full whatever time the end carries: "2024-03-08T10:00" becomes
  // "2024-03-08T23:59:59". The start keeps its own time, or midnight when it has none.
  const std::string lastInstant = to->substr(0, 10) + "T23:59:59";
  return filterCache(appointments, [&](const Record& r) {
    const auto at = localInstant(member(r, "StartDatetime"));
    return at && *at >= *from && *at <= lastInstant;
  });
}

std::vector<RecordPtr> appointmentsByStatus(const EntityStore& appointments, std::string_view status) {
  // The two words stand for two separate fields, so a record with both set is found under either.
  // Any other word gives an empty list.
  const char* field = status == "pending" ? "Pending" : status == "confirmed" ? "Confirmed" : nullptr;
  if (!field) return {};
  // Compared with a real true, so a field that is missing or holds another type does not count as
  // set.
  return filterCache(appointments, [&](const Record& r) { return strictEquals(member(r, field), Value(true)); });
}

std::vector<RecordPtr> unscheduledAppointments(const EntityStore& appointments) {
  return filterCache(appointments, [](const Record& r) {
    const Value& start = member(r, "StartDatetime");
    // An empty text is taken as no date, the same as a missing value.
    return isMissing(start) || (start.is_string() && start.get_ref<const std::string&>().empty());
  });
}

std::vector<RecordPtr> invoicesBySent(const EntityStore& invoices, bool sent) {
  return filterCacheByField(invoices, "Send", Value(sent));
}
std::vector<RecordPtr> invoicesByTransferredToAccounting(const EntityStore& invoices, bool transferred) {
  return filterCacheByField(invoices, "TransferredToAccounting", Value(transferred));
}
// The status is the id of a quotation state, unlike the fixed words appointmentsByStatus() takes.
std::vector<RecordPtr> quotationsByStatus(const EntityStore& quotations, std::string_view stateId) {
  return byTextField(quotations, "QuotationStateId", stateId);
}

namespace {

// Both ends are included: a record overlaps when it starts no later than the range ends and
// finishes no earlier than the range starts. One from March 4 to March 5 at 12:00 overlaps a range
// starting on March 5 at 00:00. Comparing text works because both sides come from localInstant().
bool overlaps(const Record& r, const std::string& from, const std::string& to) {
  const auto start = localInstant(member(r, "StartDatetime"));
  if (!start) return false;
  const auto finish = localInstant(member(r, "EndDatetime"));
  // Without a readable end the record is treated as a single moment at its start.
  return *start <= to && finish.value_or(*start) >= from;
}

}  // namespace

// The bounds are used as localInstant() gives them, so an end of "2024-03-08" means midnight at
// the start of that day. A caller who wants the whole day passes its last second.
std::vector<RecordPtr> unavailabilitiesByDateRange(const EntityStore& store, std::string_view start,
                                                   std::string_view end) {
  const auto from = localInstant(start);
  const auto to = localInstant(end);
  if (!from || !to) return {};
  return filterCache(store, [&](const Record& r) { return overlaps(r, *from, *to); });
}

std::vector<RecordPtr> unavailabilitiesByTechnicianAndDateRange(const EntityStore& store, std::string_view technicianId,
                                                                std::string_view start, std::string_view end) {
  return unavailabilitiesByTechniciansAndDateRange(store, {std::string(technicianId)}, start, end);
}

std::vector<RecordPtr> unavailabilitiesByTechniciansAndDateRange(const EntityStore& store,
                                                                 const std::vector<std::string>& technicianIds,
                                                                 std::string_view start, std::string_view end) {
  const auto from = localInstant(start);
  const auto to = localInstant(end);
  if (!from || !to) return {};
  return filterCache(store, [&](const Record& r) {
    const Value& technician = member(r, "TechnicianId");
    // get_ref() below needs a text, so records without a technician are turned away first.
    if (!technician.is_string()) return false;
    const bool listed = std::find(technicianIds.begin(), technicianIds.end(),
                                  technician.get_ref<const std::string&>()) != technicianIds.end();
    // The list is checked first, which spares the date work for other technicians. An empty list
    // of ids finds nothing.
    return listed && overlaps(r, *from, *to);
  });
}

// Returns the first record with this name in cache order. A miss gives null, and may also emit an
// event.
RecordPtr parameterByName(EntityStore& parameters, std::string_view name) {
  for (const auto& entry : parameters.data().itemsCache)
    if (textEquals(member(*entry.record, "Name"), name)) return entry.record;
  // Before the parameters are loaded a miss means nothing yet.
  if (!parameters.data().itemsCache.empty()) {
    auto& reported = parameters.registry().reportedMissingParameters();
    // emplace() reports true just for a name not yet in the set, so repeated lookups of the same
    // missing parameter emit one event while the set keeps it.
    if (reported.emplace(name).second) {
      Value event{{"kind", "parameterMissing"}, {"name", name}};
      // Asked for by a rule: the action log names it.
      if (const engine::RuleFrame* rule = parameters.registry().engine().getCurrentRuleContext()) {
        event["ruleName"] = std::string(rule->ruleName);
        event["triggerEntity"] = std::string(rule->triggerEntity);
        event["triggerField"] = std::string(rule->triggerField);
      }
      parameters.registry().emitEvent(event);
    }
  }
  return nullptr;
}

Value parameterTypedValue(EntityStore& parameters, std::string_view name) {
  RecordPtr record = parameterByName(parameters, name);
  // An unknown parameter gives undefined, not null, so callers can tell it from a value that is
  // null.
  return record ? params::typedParameterValue(*record) : undefinedValue();
}

// The endpoint decides which field is written, and the status is stored as given with no check of
// its type. The change goes through updateItemLocally(), so that method's result is what the
// caller gets.
Status updateStatusLocally(EntityStore& store, std::string_view id, const Value& status) {
  const char* field = nullptr;
  if (store.endpoint() == "appointment") field = "Confirmed";
  if (store.endpoint() == "invoice") field = "Send";
  if (store.endpoint() == "quotation") field = "QuotationStateId";
  if (!field) return invalidArgument(store.endpoint() + " has no status update");
  return store.updateItemLocally(id, Value{{field, status}});
}

Result<std::vector<StoreQuery>> beginLoadRelations(EntityStore& store, std::string_view id) {
  // Reads the record again by its id, this time with one relation included; a page of one is
  // enough for a single id.
  auto byId = [&](const char* relation) {
    GetAllParams params;
    params.pageSize = 1;
    params.page = 1;
    params.filterTree = filters::flatAnd({filters::rule("Id", Value(std::string(id)))});
    params.relations = {relation};
    return params;
  };
  // Finds the records whose foreign key holds this id. One page is asked for, so at most pageSize
  // children come back.
  auto children = [&](const char* fk, double pageSize) {
    GetAllParams params;
    params.pageSize = pageSize;
    params.page = 1;
    params.filterTree = filters::flatAnd({filters::rule(fk, Value(std::string(id)))});
    return params;
  };
  std::vector<StoreQuery> out;
  StoreRegistry& registry = store.registry();
  if (store.endpoint() == "contract") {
    out.push_back({"contract", store.beginGetAll(byId("contractType"))});
  } else if (store.endpoint() == "residence") {
    // The record's own query comes first in the list. The query for its children is left out when
    // the registry returns no store for them.
    out.push_back({"residence", store.beginGetAll(byId("geographicalArea"))});
    if (EntityStore* addresses = registry.getStoreByName("address"))
      out.push_back({"address", addresses->beginGetAll(children("ResidenceId", 50))});
  } else if (store.endpoint() == "site") {
    out.push_back({"site", store.beginGetAll(byId("address"))});
    if (EntityStore* devices = registry.getStoreByName("device"))
      out.push_back({"device", devices->beginGetAll(children("SiteId", 100))});
  } else {
    // The error is returned before any query has been started, so a refused endpoint has no side
    // effects.
    return invalidArgument(store.endpoint() + " has no loadRelations");
  }
  return out;
}

Result<RecordPtr> loadRelationsResult(const EntityStore& store, std::string_view id) {
  // Serves two ends: it refuses endpoints without this operation, and it supplies the capitalized
  // name for the message, as in "Contract 12 not found".
  const char* name = store.endpoint() == "contract"    ? "Contract"
                     : store.endpoint() == "residence" ? "Residence"
                     : store.endpoint() == "site"      ? "Site"
                                                       : nullptr;
  if (!name) return invalidArgument(store.endpoint() + " has no loadRelations");
  // Looks in the cache alone, so the answers to the queries of beginLoadRelations() must have been
  // applied first; otherwise a record not cached before is reported as not found.
  RecordPtr record = store.getById(id);
  if (!record) return notFound(std::string(name) + " " + std::string(id) + " not found");
  return record;
}

}  // namespace vorlane::store
