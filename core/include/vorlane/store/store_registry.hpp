// The store registry's contents (which endpoints have a store, in registry order), the
// operations that a few stores carry beyond the generic ones, and the cache bindings through
// which screens read an item cache.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorlane/store/entity_store.hpp"

namespace vorlane::store {

// The 173 endpoints that have a store, in registry order. The other entities of the
// catalogue have none: asking the registry for one of them gives nothing.
std::span<const std::string_view> storeEndpoints();

// Pages of fetchAllPages.
inline constexpr double FETCH_ALL_PAGE_SIZE = 500;

// ---- Cache bindings.

// Records whose field equals the value (strictly); none for a null or missing value.
std::vector<RecordPtr> filterCacheByField(const EntityStore& store, std::string_view field, const Value& value);
struct FieldCondition {
  std::string field;
  Value value;
};
// Records matching every condition; none when a value is null or missing.
std::vector<RecordPtr> filterCacheByFields(const EntityStore& store, const std::vector<FieldCondition>& conditions);
// The cached records of `ids` in their order (ids not cached skipped), then every locally
// created record that `accept` takes (all of them without a predicate).
std::vector<RecordPtr> scopedItems(const EntityStore& store, const std::vector<std::string>& ids,
                                   const std::function<bool(const Record&)>& accept = {});

// ---- Extra operations of some stores. Each answers InvalidArgument when called on a store
// that does not carry it; every "get" filters the current item cache.

// The extras a store carries, by operation name, for drivers that call them by name.
bool storeHasExtra(std::string_view endpoint, std::string_view operation);

// appointmentLine, by AppointmentId; movement, by ArticleId or TechnicianId;
// technicianUnavailability, by TechnicianId.
std::vector<RecordPtr> getByAppointmentId(const EntityStore& lines, std::string_view appointmentId);
std::vector<RecordPtr> getByArticleId(const EntityStore& movements, std::string_view articleId);
std::vector<RecordPtr> getByTechnicianId(const EntityStore& store, std::string_view technicianId);
// appointment, invoice and quotation: by SiteClientId (the client at a site).
std::vector<RecordPtr> getByClientId(const EntityStore& store, std::string_view siteClientId);

// appointment. Start times are the zone-less local texts of the records: an appointment at
// 00:30 on the 5th is on the 5th, whatever the offset to UTC.
std::vector<RecordPtr> appointmentsByDate(const EntityStore& appointments, std::string_view day);
// From the start (a date alone counts from its midnight) to the end day's last instant.
std::vector<RecordPtr> appointmentsByDateRange(const EntityStore& appointments, std::string_view start,
                                               std::string_view end);
// "pending": Pending true; "confirmed": Confirmed true; anything else: none.
std::vector<RecordPtr> appointmentsByStatus(const EntityStore& appointments, std::string_view status);
std::vector<RecordPtr> unscheduledAppointments(const EntityStore& appointments);

// invoice.
std::vector<RecordPtr> invoicesBySent(const EntityStore& invoices, bool sent);
std::vector<RecordPtr> invoicesByTransferredToAccounting(const EntityStore& invoices, bool transferred);
// quotation, by QuotationStateId.
std::vector<RecordPtr> quotationsByStatus(const EntityStore& quotations, std::string_view stateId);

// technicianUnavailability: those overlapping the range (StartDatetime at or before the end,
// EndDatetime, else StartDatetime, at or after the start); records without start left out.
std::vector<RecordPtr> unavailabilitiesByDateRange(const EntityStore& store, std::string_view start,
                                                   std::string_view end);
std::vector<RecordPtr> unavailabilitiesByTechnicianAndDateRange(const EntityStore& store, std::string_view technicianId,
                                                                std::string_view start, std::string_view end);
std::vector<RecordPtr> unavailabilitiesByTechniciansAndDateRange(const EntityStore& store,
                                                                 const std::vector<std::string>& technicianIds,
                                                                 std::string_view start, std::string_view end);

// parameter: the first cached parameter of that Name. A name missing while parameters are
// cached posts one "parameterMissing" event for the life of the registry.
RecordPtr parameterByName(EntityStore& parameters, std::string_view name);
// Its value typed by its Type; undefined when absent or blank.
Value parameterTypedValue(EntityStore& parameters, std::string_view name);

// The local half of appointment.updateStatus ({Confirmed}), invoice.updateSendStatus ({Send})
// and quotation.updateStatus ({QuotationStateId}); the record is then saved.
Status updateStatusLocally(EntityStore& store, std::string_view id, const Value& status);

// contract, residence and site: the queries of loadRelations (begun at the same time), and
// the record once they are answered ("Contract <id> not found" when it is not cached).
struct StoreQuery {
  std::string store;
  QueryStart start;
};
Result<std::vector<StoreQuery>> beginLoadRelations(EntityStore& store, std::string_view id);
Result<RecordPtr> loadRelationsResult(const EntityStore& store, std::string_view id);

}  // namespace vorlane::store
