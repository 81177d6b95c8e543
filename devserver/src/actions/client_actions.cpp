#include "actions/client_actions.hpp"

#include <algorithm>
#include <ctime>
#include <map>

#include "store/clock.hpp"
#include "actions/action_support.hpp"
#include "store/catalog.hpp"
#include "actions/quotation_actions.hpp"
#include "vorlane/calc/contract_billing.hpp"
#include "vorlane/dates/dates.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::devserver {
namespace {

using actions::reply;
using actions::refuse;
using actions::entity;
using actions::text;

HttpResponse notFound(const std::string& what) { return refuse(404, what + " introuvable", "NotFound"); }

bool isNumber(const Value& record, const char* field) {
  auto it = record.find(field);
  return it != record.end() && it->is_number();
}

// The records of an entity that the filter tree selects, all of them.
std::vector<Value> select(EntityStore& store, const EntityInfo& entity, const Value& filters, const Principal& who) {
  return actions::recordsOf(store.fetch(entity, Value{{"Filters", filters}, {"PageSize", 100000}}, who));
}

Value rule(const std::string& field, const std::string& encoded) {
  return Value{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{field, encoded}}}}})}};
}

Value andRules(std::initializer_list<std::pair<std::string, std::string>> rules) {
  Value conditions = Value::array();
  for (const auto& [field, encoded] : rules) conditions.push_back(Value{{"Rule", Value{{field, encoded}}}});
  return Value{{"Operator", "AND"}, {"Conditions", conditions}};
}

std::string today() { return clockStamp("%Y-%m-%dT00:00:00"); }

// The client's invoices (those of its site links) summed by the year of their date, ascending.
HttpResponse annualTurnover(EntityStore& store, const Principal& who, const std::string& clientId) {
  std::map<std::string, double> byYear;
  for (const Value& invoice : select(store, entity("invoice"), rule("siteClient.ClientId", clientId), who)) {
    const std::string date = text(invoice, "Date");
    if (date.size() < 4) continue;
    const Value& amount = invoice.contains("TotalAmountWithoutTax") ? invoice["TotalAmountWithoutTax"] : Value();
    byYear[date.substr(0, 4)] += amount.is_number() ? amount.get<double>() : 0.0;
  }
  Value out = Value::array();
  for (const auto& [year, total] : byYear) out.push_back(Value{{"year", std::stoi(year)}, {"totalAmountWithoutTax", total}});
  return reply(200, out);
}

HttpResponse geolocate(EntityStore& store, const HttpRequest& request, const Principal& who, ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object() || !body->contains("ClientIds") || !(*body)["ClientIds"].is_array())
    return refuse(400, "ClientIds est requis", "BadRequest");
  const bool force = body->contains("Force") && (*body)["Force"].is_boolean() && (*body)["Force"].get<bool>();
  const EntityInfo& clients = entity("client");
  const EntityInfo& sites = entity("site");
  const EntityInfo& addresses = entity("address");
  std::vector<std::pair<std::string, Value>> found;
  for (const Value& id : (*body)["ClientIds"]) {
    if (!id.is_string()) return refuse(400, "ClientIds doit être une liste d'identifiants", "BadRequest");
    auto client = store.get(clients, id.get<std::string>(), who);
    if (!client) return notFound("Client");
    found.emplace_back(id.get<std::string>(), *client);
  }
  Value results = Value::array();
  Value patches = Value::array();
  for (const auto& [id, client] : found) {
    std::string status = "NoAddress";
    const std::string siteId = text(client, "SiteId");
    auto site = siteId.empty() ? std::nullopt : store.get(sites, siteId, who);
    const std::string addressId = site ? text(*site, "AddressId") : std::string();
    auto address = addressId.empty() ? std::nullopt : store.get(addresses, addressId, who);
    if (address) {
      if (!force && isNumber(*address, "Latitude") && isNumber(*address, "Longitude")) {
        status = "Skipped";
      } else if (auto point = demoTownCoordinates(text(*address, "City"))) {
        patches.push_back(Value{{"Id", addressId}, {"Latitude", point->latitude}, {"Longitude", point->longitude}});
        status = "Geocoded";
      } else {
        status = "NotFound";
      }
    }
    results.push_back(Value{{"clientId", id}, {"status", status}});
  }
  if (!patches.empty()) store.change(addresses, patches, who, changes);
  return reply(200, Value{{"results", results}});
}

HttpResponse propagateIban(EntityStore& store, const Principal& who, const Value& client, ChangeLog& changes) {
  const EntityInfo& receipts = entity("paymentReceipt");
  const Value iban = client.contains("Iban") ? client["Iban"] : Value(nullptr);
  const Value bic = client.contains("Bic") ? client["Bic"] : Value(nullptr);
  Value patches = Value::array();
  for (const Value& r : select(store, receipts, andRules({{"ClientId", text(client, "Id")}, {"Type", "P"}, {"DirectDebitExportDate", "null"}}), who))
    patches.push_back(Value{{"Id", text(r, "Id")}, {"Iban", iban}, {"Bic", bic}});
  if (!patches.empty()) store.change(receipts, patches, who, changes);
  return reply(200, Value{{"updatedCount", patches.size()}});
}

// "dd/mm/yyyy" of a "YYYY-MM-DD…" date, as the refusal names it to the user.
std::string frenchDay(const std::string& day) {
  if (day.size() < 10) return day;
  return day.substr(8, 2) + "/" + day.substr(5, 2) + "/" + day.substr(0, 4);
}

// The period a bill request bills. A contract billed every `Invoicing` months bills the period
// that begins at its next invoice date (its expiry date while it has none), and that date then
// moves on by the period; a contract billed at its maintenance visits (0) bills the contract
// year that its line's label names, and nothing moves.
struct BilledPeriod {
  int months = 0;         // 0: the contract year of the label
  std::string start;      // "YYYY-MM-DD", periodic billing only
  std::string next;       // the next invoice date once billed, with the time part `start` had
  int nextInvoiceNumber = 1;
};

// Invoices in a cycle: 12 / months a year; a yearly contract of a type longer than a year bills
// once a year of the type's duration. The invoice number starts again after the last one.
int invoicesPerCycle(int months, const std::optional<Value>& type) {
  if (months >= 12) {
    const double duration = type ? actions::number(*type, "ContractDuration") : 0;
    return duration > 12 ? static_cast<int>((duration + 11) / 12) : 1;
  }
  return std::max(1, 12 / months);
}

// The contract's last invoice when it has already billed the period asked for: a periodic
// contract whose next period has not begun yet (billing it now would bill ahead twice), or a
// contract billed at its visits whose last invoice bills the same contract year.
std::optional<Value> invoiceOfBilledPeriod(EntityStore& store, const Principal& who, const Value& contract,
                                           const BilledPeriod& period, const std::string& label) {
  const std::string lastId = text(contract, "InvoiceId");
  if (lastId.empty()) return std::nullopt;
  auto last = store.get(entity("invoice"), lastId, who);
  if (!last) return std::nullopt;
  if (period.months > 0) {
    if (period.start > today().substr(0, 10)) return last;
    return std::nullopt;
  }
  for (const Value& line : select(store, entity("invoiceLine"), andRules({{"InvoiceId", lastId}, {"ContractId", text(contract, "Id")}}), who))
    if (text(line, "Label") == label) return last;
  return std::nullopt;
}

// An active contract not cancelled gets an invoice of its link, dated today, addressed to its
// paying client: one contract line ("E") labelled with the type and the billed period, priced
// with the part of the contract's amount this invoice bills, at the contract's VAT, totalled
// and due as every invoice this server makes. The contract then points at it ("Ouvrir la
// facture") and, billed periodically, at its next period and invoice number. An invoice without
// line nor amount said nothing of what was billed; a period is never billed twice, and the
// refusal names the invoice that billed it.
HttpResponse billContract(EntityStore& store, const Principal& who, const Value& contract, ChangeLog& changes) {
  const auto active = contract.find("Active");
  const bool isActive = active != contract.end() && active->is_boolean() && active->get<bool>();
  if (!isActive) return refuse(409, "Contrat inactif : il ne se facture pas", "ContractInactive");
  if (!text(contract, "CancellationDate").empty()) return refuse(409, "Contrat résilié : il ne se facture pas", "ContractCancelled");
  const std::string contractId = text(contract, "Id");
  const std::string link = text(contract, "SiteClientId");
  std::string payer = text(contract, "PayingClientId");
  if (payer.empty() && !link.empty())
    if (auto siteClient = store.get(entity("siteClient"), link, who)) payer = text(*siteClient, "ClientId");
  const std::string typeId = text(contract, "ContractTypeId");
  const std::optional<Value> type = typeId.empty() ? std::nullopt : store.get(entity("contractType"), typeId, who);

  BilledPeriod period;
  period.months = std::max(0, static_cast<int>(actions::number(contract, "Invoicing")));
  if (period.months > 0) {
    std::string start = text(contract, "NextInvoiceDate");
    if (start.size() < 10) start = text(contract, "Deadline");
    if (start.size() < 10 || !dates::addMonthsToDateIso(start.substr(0, 10), 0))
      return refuse(409, "Contrat sans date de prochaine facture : il ne se facture pas", "ContractNextInvoiceDateMissing");
    period.start = start.substr(0, 10);
    period.next = dates::addMonthsToDateIso(period.start, period.months).value_or(period.start) + start.substr(10);
    const int number = std::max(1, static_cast<int>(actions::number(contract, "InvoiceNumber")));
    period.nextInvoiceNumber = number >= invoicesPerCycle(period.months, type) ? 1 : number + 1;
  }

  Value invoice{{"Date", today()}, {"ForContract", true}, {"SiteClientId", link}};
  if (!payer.empty()) invoice["PayingClientId"] = payer;
  for (const char* field : {"AgencyId", "PaymentMethodId"})
    if (const std::string value = text(contract, field); !value.empty()) invoice[field] = value;
  const std::optional<Value> client = payer.empty() ? std::nullopt : store.get(entity("client"), payer, who);
  const double amount = calc::computeContractAmountToInvoice(actions::number(contract, "AmountWithoutTax"), contract,
                                                             type ? &*type : nullptr, false);
  std::string label = calc::getContractLabel(client ? *client : Value::object(), contract, type ? &*type : nullptr,
                                             calc::ContractLabelOptions{.isInvoicingContract = true});
  if (label.empty()) label = "Contrat " + text(contract, "ContractNumber");

  if (auto billed = invoiceOfBilledPeriod(store, who, contract, period, label)) {
    const std::string number = text(*billed, "InvoiceNumber");
    std::string message = "Période déjà facturée : facture " + number;
    if (period.months > 0) message += " ; prochaine facture le " + frenchDay(period.start);
    Value refusal{{"Message", message}, {"ErrorCode", "ContractAlreadyBilled"}, {"InvoiceId", text(*billed, "Id")},
                  {"InvoiceNumber", number}, {"NextInvoiceDate", period.months > 0 ? Value(period.start) : Value(nullptr)}};
    return reply(409, refusal);
  }

  Value line{{"ContractId", contractId}, {"Type", "E"}, {"Label", label}, {"Quantity", 1}, {"UnitSalePrice", amount},
             {"UnitNetPrice", amount}, {"TotalAmount", amount}, {"Position", "a0"}, {"Level", 0}};
  if (const std::string vat = text(contract, "VatId"); !vat.empty()) line["VatId"] = vat;
  Value lines = Value::array({line});
  if (auto due = serverInvoiceDueDate(store, who, invoice)) invoice["Deadline"] = *due + "T00:00:00";
  const ServerInvoiceTotals totals = serverInvoiceTotals(store, who, lines);
  for (const auto& [field, value] : totals.header.items()) invoice[field] = value;
  Value made = store.create(entity("invoice"), Value::array({invoice}), who, changes);
  const std::string invoiceId = actions::createdId(made);
  if (invoiceId.empty()) return refuse(500, "Facture non créée", "InvoiceNotCreated");
  for (Value& l : lines) l["InvoiceId"] = invoiceId;
  store.create(entity("invoiceLine"), lines, who, changes);
  Value breakdown = totals.rateAmounts;
  for (Value& row : breakdown) row["InvoiceId"] = invoiceId;
  if (!breakdown.empty()) store.create(entity("rateAmount"), breakdown, who, changes);
  Value billed{{"Id", contractId}, {"InvoiceId", invoiceId}};
  if (period.months > 0) {
    billed["NextInvoiceDate"] = period.next;
    billed["InvoiceNumber"] = period.nextInvoiceNumber;
  }
  store.change(entity("contract"), Value::array({billed}), who, changes);
  return reply(200, made);
}

// One device with the chosen brand, type, category and energy at the favourite site of each
// client of the residence (clients without one are left out), each placed there from today.
HttpResponse addResidenceDevice(EntityStore& store, const HttpRequest& request, const Principal& who, const Value& residence,
                                ChangeLog& changes) {
  auto body = parseJson(request.body.empty() ? std::string("{}") : request.body);
  if (!body || !body->is_object()) return refuse(400, "Corps invalide", "BadRequest");
  const std::string brand = text(*body, "deviceBrandId");
  if (brand.empty()) return refuse(400, "La marque est obligatoire", "DeviceBrandRequired");
  Value devices = Value::array();
  std::vector<std::string> sites;
  for (const Value& client : select(store, entity("client"), rule("ResidenceId", text(residence, "Id")), who)) {
    const std::string site = text(client, "SiteId");
    if (site.empty()) continue;
    Value device{{"SiteId", site}, {"UnderActiveContract", false}, {"Obsolete", false}};
    for (const auto& [from, to] : {std::pair{"deviceBrandId", "DeviceBrandId"}, {"deviceTypeId", "DeviceTypeId"},
                                   {"deviceCategoryId", "DeviceCategoryId"}, {"deviceEnergyId", "DeviceEnergyId"}})
      if (const std::string v = text(*body, from); !v.empty()) device[to] = v;
    devices.push_back(std::move(device));
    sites.push_back(site);
  }
  if (devices.empty()) return reply(200, Value{{"createdCount", 0}});
  Value created = store.create(entity("device"), devices, who, changes);
  Value placements = Value::array();
  const std::string day = today();
  for (const Value& device : created["CreatedModels"])
    placements.push_back(Value{{"DeviceId", text(device, "Id")}, {"SiteId", text(device, "SiteId")}, {"EntryDate", day}, {"ExitDate", nullptr}});
  if (!placements.empty()) store.create(entity("siteDevice"), placements, who, changes);
  // Those made stay made; a refusal is not reported as a success.
  if (placements.size() != devices.size())
    return refuse(422, std::to_string(devices.size() - placements.size()) + " appareil(s) refusé(s)", "DeviceRefused");
  return reply(200, Value{{"createdCount", placements.size()}});
}

}  // namespace

std::optional<Coordinates> demoTownCoordinates(const std::string& city) {
  // The towns of the demo company and of the address search fixture.
  static const std::map<std::string, Coordinates> kTowns = {
      {"lyon", {45.764043, 4.835659}},           {"villeurbanne", {45.771944, 4.890171}},
      {"bron", {45.738611, 4.913056}},           {"vénissieux", {45.697500, 4.885833}},
      {"grenoble", {45.188529, 5.724524}},       {"saint-étienne", {45.439695, 4.387178}}, {"saint-Étienne", {45.439695, 4.387178}},
      {"caluire-et-cuire", {45.795278, 4.846667}}, {"bourg-en-bresse", {46.205167, 5.225501}},
      {"paris", {48.856613, 2.352222}},          {"marseille", {43.296482, 5.369780}},
      {"bordeaux", {44.837789, -0.579180}},      {"toulouse", {43.604652, 1.444209}},
  };
  std::string key = toLower(city);
  while (!key.empty() && key.back() == ' ') key.pop_back();
  while (!key.empty() && key.front() == ' ') key.erase(key.begin());
  auto it = kTowns.find(key);
  if (it == kTowns.end()) return std::nullopt;
  return it->second;
}

std::optional<HttpResponse> clientActionRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                              const std::vector<std::string>& segs, ChangeLog& changes) {
  if (request.method != "POST") return std::nullopt;
  if (segs.size() == 2 && iequals(segs[0], "client") && iequals(segs[1], "geolocate"))
    return geolocate(store, request, who, changes);
  if (segs.size() != 3) return std::nullopt;
  if (iequals(segs[0], "client") && (iequals(segs[2], "annual-turnover") || iequals(segs[2], "propagate-iban"))) {
    auto client = store.get(entity("client"), segs[1], who);
    if (!client) return notFound("Client");
    if (iequals(segs[2], "annual-turnover")) return annualTurnover(store, who, segs[1]);
    return propagateIban(store, who, *client, changes);
  }
  if (iequals(segs[0], "contract") && iequals(segs[2], "bill")) {
    auto contract = store.get(entity("contract"), segs[1], who);
    if (!contract) return notFound("Contrat");
    return billContract(store, who, *contract, changes);
  }
  if (iequals(segs[0], "residence") && iequals(segs[2], "add-device")) {
    auto residence = store.get(entity("residence"), segs[1], who);
    if (!residence) return notFound("Résidence");
    return addResidenceDevice(store, request, who, *residence, changes);
  }
  return std::nullopt;
}

}  // namespace vorlane::devserver
