/*
 * Works out what a client's sheet shows and which changes an edit calls for, using only the
 * records passed in and keeping no state between calls. The results are plain values: a banner,
 * list lines, the name of an action, or a plan whose steps the caller has to carry out. The banner
 * is first built as a typed structure, then toValue turns it into JSON. A change of personality
 * starts from the one the client has now. Whether a grouped cell counts as modified is decided by
 * looking up the fields its column covers and comparing their stored and current values.
 */
#include "vorlane/services/client_sheet.hpp"

#include <cstdio>

#include "record_texts.hpp"

namespace vorlane::services {
namespace {

using record_texts::textMember;
using record_texts::trimmed;

// Only a real boolean counts: a text "true" or the number 1 gives false. The type test comes first
// so that get<bool>() runs on a boolean only.
bool isTrue(const Record& record, std::string_view name) {
  const Value& v = member(record, name);
  return v.is_boolean() && v.get<bool>();
}

// Changes A to Z only, whatever the locale; the bytes of accented letters pass through as they
// are.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // Unequal lengths must leave here, because the loop indexes b with positions taken from a.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

// Two missing values are equal and a missing one differs from any present one. The JSON texts are
// compared only when both are present.
bool sameValue(const Value& a, const Value& b) {
  if (isMissing(a) || isMissing(b)) return isMissing(a) && isMissing(b);
  return sameJsonText(a, b);
}

// Used by both the sites and the addresses tables, so a field added here can mark the address
// column of either.
const std::vector<std::string> kAddressFields = {"Address1", "AdditionalAddress", "Zip", "City",
                                                 "Country", "GeographicalAreaId", "ResidenceId"};
const std::vector<std::string> kAccessFields = {"Building", "Stairs", "Floor", "Door", "DoorCode"};

}  // namespace

std::string twoDecimals(double amount) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.2f", amount);
  // An amount such as -0.004 prints as "-0.00" and becomes "0.00", while -0.006 stays "-0.01".
  std::string out(buffer);
  // A rounding to nothing is not negative.
  if (out == "-0.00") out = "0.00";
  return out;
}

// The title falls back from the person's name to the legal entity's name and then to the client's
// reference. Badges come out in a fixed order: blocked, payer, the amounts, informing.
ClientBanner clientBanner(const Record& client, const Record& physical, const Record& legal, int payerCount,
                          std::string_view informingState) {
  ClientBanner banner;
  // Trimming removes the joining space when one name is absent. With both absent the result is
  // empty, which lets the legal name take over.
  const std::string person = trimmed(textMember(physical, "FirstName") + " " + textMember(physical, "LastName"));
  const std::string reference = textMember(client, "Reference");
  if (!person.empty()) banner.title = person;
  else if (std::string name = textMember(legal, "Name"); !name.empty()) banner.title = name;
  else banner.title = reference;
  banner.subtitle = reference;

  if (isTrue(client, "BlockInput")) banner.badges.push_back({"blocked", "error", "BlockInput", "", 0, ""});
  if (payerCount > 0) banner.badges.push_back({"payer", "warning", "", "", payerCount, ""});
  struct Amount {
    const char* field;
    const char* variant;
  };
  // An empty variant means that the sign of the amount chooses it. Only Balance works that way;
  // the other amounts keep their variant even when negative.
  for (const Amount& a : {Amount{"Balance", ""}, Amount{"ClientTurnover", "info"}, Amount{"AmountExclTax", "accent"},
                          Amount{"AmountInclTax", "accent"}}) {
    const auto value = numberOf(member(client, a.field));
    // A field without a number gets no badge, whereas a zero does get one, showing "0.00".
    if (!value) continue;
    // A balance of 0 or more gives "success"; -12.5 gives "error" with the text "-12.50".
    std::string variant = *a.variant != '\0' ? a.variant : (*value >= 0 ? "success" : "error");
    banner.badges.push_back({"amount", std::move(variant), a.field, twoDecimals(*value), 0, ""});
  }
  if (!informingState.empty()) banner.badges.push_back({"informing", "info", "", "", 0, std::string(informingState)});
  return banner;
}

// Amount, count and state are written only for the badge kind that uses them, as the others hold
// filler. The kinds are matched by text, so renaming one in clientBanner means renaming it here.
Value toValue(const ClientBanner& banner) {
  Value badges = Value::array();
  for (const ClientBadge& b : banner.badges) {
    Value v{{"kind", b.kind}, {"variant", b.variant}};
    if (!b.field.empty()) v["field"] = b.field;
    if (b.kind == "amount") v["amount"] = b.amount;
    if (b.kind == "payer") v["count"] = b.count;
    if (b.kind == "informing") v["state"] = b.state;
    badges.push_back(std::move(v));
  }
  return Value{{"title", banner.title}, {"subtitle", banner.subtitle}, {"badges", std::move(badges)}};
}

// Takes the status of the first result whose clientId matches, ignoring ASCII case. With no match,
// or with data that is not an object, the status is null, the message "notFound" and the kind
// "error".
Value geolocationOutcome(const Value& data, std::string_view clientId) {
  std::string status;
  // The conditional yields a temporary value, which this const reference keeps alive until the
  // function returns.
  const Value& results = data.is_object() ? member(data, "results") : Value();
  if (results.is_array()) {
    for (const Value& r : results) {
      if (!r.is_object()) continue;
      if (equalsIgnoringCase(textMember(r, "clientId"), clientId)) {
        status = textMember(r, "status");
        break;
      }
    }
  }
  // These defaults also serve a status that none of the tests below knows; that status is still
  // returned as it was received.
  const char* message = "notFound";
  const char* kind = "error";
  // The comma joins both assignments into one statement, so the message and the kind change
  // together under each condition.
  if (status == "Geocoded") message = "geocoded", kind = "success";
  else if (status == "Skipped") message = "skipped", kind = "info";
  else if (status == "NoAddress") message = "noAddress", kind = "info";
  return Value{{"status", status.empty() ? Value(nullptr) : Value(status)}, {"message", message}, {"kind", kind}};
}

// Keeps the rows in their given order and skips those that are not objects. A row without a
// numeric total still gets a line, with "0.00".
Value annualTurnoverLines(const Value& data) {
  Value out = Value::array();
  if (!data.is_array()) return out;
  for (const Value& row : data) {
    if (!row.is_object()) continue;
    out.push_back(Value{{"year", textMember(row, "year")},
                        {"amount", twoDecimals(numberOf(member(row, "totalAmountWithoutTax")).value_or(0))}});
  }
  return out;
}

// The bit is given by its value, not its position. From a mask of 5, turning on 2 gives 7 and
// turning off 4 gives 1. Repeating a call changes nothing more, and a mask without a number counts
// as 0.
long long receptionMaskWith(const Value& mask, long long bit, bool on) {
  const auto n = numberOf(mask);
  const long long current = n ? static_cast<long long>(*n) : 0;
  return on ? (current | bit) : (current & ~bit);
}

// The physical entity wins when both ids are set; the result is empty when neither is.
std::string clientPersonality(const Record& client) {
  if (!textMember(client, "PhysicalEntityId").empty()) return "physical";
  if (!textMember(client, "LegalEntityId").empty()) return "legal";
  return {};
}

// Describes the switch without doing it: entities to release, fields to clear, the field and
// endpoint of the new entity, and the remembered id to restore. A null restore means no id was
// remembered for the target.
Value personalityChangePlan(const Record& client, std::string_view target, std::string_view rememberedPhysicalId,
                            std::string_view rememberedLegalId) {
  // An unknown target or the personality already held gives "changed" alone, so a caller must read
  // it before looking for the other members.
  if ((target != "physical" && target != "legal") || clientPersonality(client) == target) return Value{{"changed", false}};
  Value release = Value::array();
  // Both ids are examined, not just the one opposite the target. A client carrying both counts as
  // physical, and switching it to legal releases both entities.
  if (std::string id = textMember(client, "PhysicalEntityId"); !id.empty())
    release.push_back(Value{{"endpoint", "physicalEntity"}, {"id", id}});
  if (std::string id = textMember(client, "LegalEntityId"); !id.empty())
    release.push_back(Value{{"endpoint", "legalEntity"}, {"id", id}});
  const bool physical = target == "physical";
  const std::string_view remembered = physical ? rememberedPhysicalId : rememberedLegalId;
  return Value{{"changed", true},
               {"release", std::move(release)},
               {"clear", Value::array({"PhysicalEntityId", "LegalEntityId"})},
               {"field", physical ? "PhysicalEntityId" : "LegalEntityId"},
               {"endpoint", physical ? "physicalEntity" : "legalEntity"},
               {"restore", remembered.empty() ? Value(nullptr) : Value(std::string(remembered))}};
}

// An existing record with a text is always an "update", since the old text is not passed in for
// comparison. When the text is emptied, a record created here is a "revert" and an earlier one a
// "delete". The view returned points to a string literal and so stays valid.
std::string_view clientInformationChange(bool hasValueRecord, bool valueCreatedHere, std::string_view text) {
  if (hasValueRecord) {
    if (!text.empty()) return "update";
    return valueCreatedHere ? "revert" : "delete";
  }
  return text.empty() ? "none" : "create";
}

// A link without an exit date needs an entry date to count. A link with an exit date is judged on
// that date alone.
bool hasCurrentSiteLink(const std::vector<Record>& links, std::string_view clientId, std::string_view siteId,
                        std::string_view now) {
  for (const Record& link : links) {
    if (textMember(link, "ClientId") != clientId || textMember(link, "SiteId") != siteId) continue;
    const std::string entry = textMember(link, "EntryDate");
    const std::string exit = textMember(link, "ExitDate");
    // Dates are compared as texts, so they must be written year first and in one format. An exit
    // equal to now is already over.
    if ((!entry.empty() && exit.empty()) || (!exit.empty() && exit > now)) return true;
  }
  return false;
}

// Each group pairs the name of a record, such as "row", "link", "site" or "address", with the
// fields read from it. groupedCellModified uses that name to find the record's versions. An empty
// result means that the column can't be marked as modified.
std::vector<FieldGroup> groupedColumnFields(std::string_view table, std::string_view key) {
  // A site's clients: the client's card fields, then its link's groups as the sites table has them.
  if (table == "siteClients") {
    if (key == "_grouped.ClientCard")
      return {{"row", {"Reference", "Email", "HomePhone", "MobilePhone", "OfficePhone", "PhysicalEntityId", "LegalEntityId"}}};
    // This goes one level deep only, because the table passed on is "sites". Taking substr from
    // position 0 also works for a key shorter than four characters.
    if (key.substr(0, 4) == "_sc.") return groupedColumnFields("sites", key);
    return {};
  }
  if (table == "sites") {
    if (key == "_sc.RoleClient") return {{"link", {"ClientTypeId", "PayingClientNumber", "DiscountPriority"}}};
    if (key == "_sc.Dates") return {{"link", {"EntryDate", "ExitDate"}}};
    if (key == "_sc.Coverage")
      return {{"link",
               {"PieceMaintenance", "LabourMaintenance", "TravelMaintenance", "PieceRepair", "LabourRepair",
                "TravelRepair", "Notice", "Quotation"}}};
    // One column can draw on two records: a change to the site's name or to any address field
    // marks this cell.
    if (key == "_grouped.Adresse") return {{"site", {"Name"}}, {"address", kAddressFields}};
    if (key == "_grouped.References")
      return {{"site", {"AnalyticId", "EnergySupplierId", "SalespersonId", "TechnicianId", "VatId"}}};
    if (key == "_grouped.Acces") return {{"address", kAccessFields}};
    return {};
  }
  if (table == "addresses") {
    if (key == "AddressType" || key == "ContractHolder") return {{"row", {std::string(key)}}};
    if (key == "_grouped.Identity") return {{"row", {"Civility", "Name", "Position"}}};
    if (key == "_grouped.Contact") return {{"row", {"Phone", "MobilePhone", "Fax", "Email"}}};
    if (key == "_grouped.Adresse") return {{"address", kAddressFields}};
    if (key == "_grouped.Acces") return {{"address", kAccessFields}};
    return {};
  }
  if (table == "contracts") {
    if (key == "_grouped.Client") return {{"row", {"SiteClientId", "PayingClientId"}}};
    if (key == "_grouped.ContractInfo")
      return {{"row", {"ContractNumber", "ContractTypeId", "Active", "CancellationDate", "PrintedProposal"}}};
    if (key == "_grouped.Dates")
      return {{"row",
               {"SubscriptionDate", "Deadline", "CancellationDate", "LastInterventionDate", "PropositionDate",
                "NextMaintenance", "LastMaintenance"}}};
    if (key == "_grouped.Financial")
      return {{"row",
               {"AmountWithoutTax", "AmountVat", "AmountIncludingTax", "VatId", "CancellationReasonId",
                "ContractRateCostPrice"}}};
    if (key == "_grouped.Invoicing")
      return {{"row", {"Invoicing", "PaymentMethodId", "PaymentDay", "NextInvoiceDate", "ContractGroupId"}}};
    if (key == "_grouped.Notes") return {{"row", {"Information", "Instruction"}}};
    // The address is the site's: a contract's own fields never mark it.
    if (key == "_grouped.Address") return {};
    // Any other contracts key is taken as a plain column named after its own field. In the other
    // tables an unlisted key gives no fields.
    return {{"row", {std::string(key)}}};
  }
  if (table == "park") {
    if (key == "_grouped.DeviceInfo") return {{"row", {"SerialNumber", "DeviceBrandId", "DeviceTypeId", "DeviceCategoryId"}}};
    if (key == "_grouped.Technical")
      return {{"row", {"DeviceEnergyId", "FluidId", "Power", "Load", "Location", "YieldClass", "EnergyClass"}}};
    if (key == "_grouped.Dates")
      return {{"row",
               {"ManufactureDate", "CommissioningDate", "EndGuaranteeDate", "GuaranteeDuration", "LastMaintenanceDate",
                "MaintenanceDuration"}}};
    if (key == "_grouped.Contract") return {{"row", {"ContractId", "UnderActiveContract", "Obsolete"}}};
    if (key == "_grouped.Tariff")
      return {{"row", {"InstallerId", "TariffId", "VatId", "NetPrice", "GrossPrice", "Discount", "CostPrice"}}};
  }
  return {};
}

// Expects versions to hold, under each record name, an object with "stored" and "current". If Zip
// goes from "75001" to "75002" under "address", the sites column "_grouped.Adresse" is modified.
// One differing field is enough.
bool groupedCellModified(std::string_view table, std::string_view key, const Value& versions) {
  if (!versions.is_object()) return false;
  for (const FieldGroup& group : groupedColumnFields(table, key)) {
    const Value& pair = member(versions, group.record);
    if (!pair.is_object()) continue;
    const Value& stored = member(pair, "stored");
    const Value& current = member(pair, "current");
    // A record lacking either side is passed over, so one with no stored version doesn't mark the
    // cell.
    if (!stored.is_object() || !current.is_object()) continue;
    for (const std::string& field : group.fields)
      if (!sameValue(member(stored, field), member(current, field))) return true;
  }
  return false;
}

}  // namespace vorlane::services
