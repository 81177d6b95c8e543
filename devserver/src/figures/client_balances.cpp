/*
 * Works out each client's two figures from the stored documents every time instead of adding
 * differences, so running it again on the same data gives the same values. Records and change
 * events are first turned into a set of client ids, then one refresh reads the sums, writes the
 * rows that differ and logs them. For a deletion the ids have to be collected while the rows still
 * exist, and the refresh run after. The whole-database variant follows the same counting rule in
 * grouped SQL, so a change to that rule has to be made in each of these places.
 */
#include "figures/client_balances.hpp"

#include <cmath>
#include <map>
#include <utility>

namespace vorlane::devserver {

namespace {

// A missing field and one that is not a string both give an empty string, so callers need only one
// test for "no key".
std::string figureText(const Value& record, const char* field) {
  auto it = record.find(field);
  return it != record.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Rounding removes the noise of binary sums: 0.1 + 0.2 is slightly over 0.3, and comes back as
// 0.3. The refresh relies on this when it compares a new figure with the stored one by plain
// equality.
double roundCents(double value) { return std::round(value * 100) / 100; }

// The route must be in the catalog, since the result is dereferenced at once.
const EntityInfo& figuresEntity(const char* route) { return *catalog().byRoute(route); }

// The keys that name a record's client, as stored.
Value storedKeys(Database& db, const EntityInfo& e, const std::string& id) {
  Value out = Value::object();
  auto st = db.prepare("SELECT \"PayingClientId\", \"SiteClientId\" FROM " + quoteIdent(e.table) + " WHERE \"Id\" = ?");
  if (e.registryName == "paymentReceipt") st = db.prepare("SELECT \"ClientId\" FROM " + quoteIdent(e.table) + " WHERE \"Id\" = ?");
  st->bindText(1, id);
  // An id that is not stored gives an empty object, which then counts for no client.
  if (!st->step()) return out;
  if (e.registryName == "paymentReceipt") {
    if (!st->isNull(0)) out["ClientId"] = st->getText(0);
  } else {
    // A null key is left out rather than stored as empty; the reader then finds no payer and falls
    // back to the site client.
    if (!st->isNull(0)) out["PayingClientId"] = st->getText(0);
    if (!st->isNull(1)) out["SiteClientId"] = st->getText(1);
  }
  return out;
}

}  // namespace

// Gives at most one id. For an invoice the payer wins and the site client is looked up only
// without one: no payer and a site client "S1" whose row has ClientId "C7" gives {"C7"}.
std::set<std::string> clientsCountedBy(Database& db, const EntityInfo& e, const Value& record) {
  std::set<std::string> out;
  if (e.registryName == "paymentReceipt") {
    if (std::string client = figureText(record, "ClientId"); !client.empty()) out.insert(client);
  } else if (e.registryName == "invoice") {
    std::string client = figureText(record, "PayingClientId");
    if (client.empty()) {
      if (std::string link = figureText(record, "SiteClientId"); !link.empty()) {
        auto st = db.prepare("SELECT \"ClientId\" FROM " + quoteIdent(figuresEntity("siteclient").table) + " WHERE \"Id\" = ?");
        st->bindText(1, link);
        if (st->step() && !st->isNull(0)) client = st->getText(0);
      }
    }
    if (!client.empty()) out.insert(client);
  }
  return out;
}

std::set<std::string> clientsOfStored(Database& db, const EntityInfo& e, const Value& body) {
  std::set<std::string> out;
  if ((e.registryName != "invoice" && e.registryName != "paymentReceipt") || !body.is_array()) return out;
  for (const Value& item : body) {
    // An item is either the id itself or an object with it under "Id" or "id"; one that yields no
    // id is passed over.
    std::string id = item.is_string() ? item.get<std::string>() : figureText(item, "Id");
    if (id.empty()) id = figureText(item, "id");
    if (id.empty()) continue;
    for (const std::string& client : clientsCountedBy(db, e, storedKeys(db, e, id))) out.insert(client);
  }
  return out;
}

// Created records carry their own keys, while updated ones are looked up in the database. Deleted
// ids are not handled here, as their rows can no longer be read: clientsOfStored serves them.
void refreshClientFiguresAfter(Database& db, ChangeLog& changes) {
  std::set<std::string> clients;
  for (const Value& event : changes.events("")) {
    const EntityInfo* e = catalog().byModelName(event["modelType"].get<std::string>());
    if (!e || (e->registryName != "invoice" && e->registryName != "paymentReceipt")) continue;
    for (const Value& record : event["created"])
      for (const std::string& client : clientsCountedBy(db, *e, record)) clients.insert(client);
    // A change holds the changed fields only: the keys as stored now.
    for (const Value& partial : event["updated"])
      if (partial.contains("Id") && partial["Id"].is_string())
        for (const std::string& client : clientsCountedBy(db, *e, storedKeys(db, *e, partial["Id"].get<std::string>())))
          clients.insert(client);
  }
  // One call after the loop, so a client named by several documents is computed once, and the log
  // is written to only when its events have been walked.
  if (!clients.empty()) refreshClientFigures(db, clients, changes);
}

void refreshClientFigures(Database& db, const std::set<std::string>& clientIds, ChangeLog& changes) {
  const EntityInfo& clients = figuresEntity("client");
  // An invoice counts for its payer, else for the client of its site client.
  auto invoiced = db.prepare("SELECT COALESCE(SUM(i.\"TotalAmountIncludingTax\"), 0), COALESCE(SUM(i.\"TotalAmountWithoutTax\"), 0) FROM " +
                             quoteIdent(figuresEntity("invoice").table) + " i LEFT JOIN " + quoteIdent(figuresEntity("siteclient").table) +
                             " s ON s.\"Id\" = i.\"SiteClientId\" WHERE COALESCE(i.\"PayingClientId\", s.\"ClientId\") = ?");
  // A receipt whose Cancelled is null counts as not cancelled.
  auto paid = db.prepare("SELECT COALESCE(SUM(\"Amount\"), 0) FROM " + quoteIdent(figuresEntity("paymentreceipt").table) +
                         " WHERE \"ClientId\" = ? AND COALESCE(\"Cancelled\", 0) = 0");
  auto current = db.prepare("SELECT \"Balance\", \"ClientTurnover\" FROM " + quoteIdent(clients.table) + " WHERE \"Id\" = ?");
  auto store = db.prepare("UPDATE " + quoteIdent(clients.table) + " SET \"Balance\" = ?, \"ClientTurnover\" = ? WHERE \"Id\" = ?");
  for (const std::string& id : clientIds) {
    current->reset();
    current->bindText(1, id);
    if (!current->step()) continue;  // not a stored client
    // NaN equals nothing, not even itself, so a column still null is written even when its new
    // figure is 0.
    const double balanceBefore = current->isNull(0) ? NAN : current->getDouble(0);
    const double turnoverBefore = current->isNull(1) ? NAN : current->getDouble(1);
    invoiced->reset();
    invoiced->bindText(1, id);
    // A sum without GROUP BY gives one row even when nothing matches, and COALESCE makes it 0, so
    // a client without documents needs no special case.
    invoiced->step();
    const double withTax = invoiced->getDouble(0), withoutTax = invoiced->getDouble(1);
    paid->reset();
    paid->bindText(1, id);
    paid->step();
    // Invoices of 1200 with tax and 1000 without, against receipts of 500, give a balance of 500 -
    // 1200 = -700 and a turnover of 1000. A negative balance is what the client still owes.
    const double balance = roundCents(paid->getDouble(0) - withTax), turnover = roundCents(withoutTax);
    if (balance == balanceBefore && turnover == turnoverBefore) continue;
    store->reset();
    store->bind(1, DbValue{balance});
    store->bind(2, DbValue{turnover});
    store->bindText(3, id);
    store->step();
    Value figures{{"Id", id}, {"Balance", balance}, {"ClientTurnover", turnover}};
    changes.updated(clients.modelName, figures);
    // The same figures are logged a second time as server-given; they are moved here, so this call
    // has to stay last.
    changes.serverGiven(clients.modelName, std::move(figures));
  }
}

void computeAllClientFigures(Database& db) {
  const EntityInfo& clients = figuresEntity("client");
  // As refreshClientFigures counts them: an invoice for its payer, else its site client's client.
  std::map<std::string, std::pair<double, double>> invoiced;  // with tax, without
  // GROUP BY 1 groups on the first column, the client resolved by COALESCE. Invoices that lead to
  // no client form a null group, which the loop skips.
  auto invoices = db.prepare("SELECT COALESCE(i.\"PayingClientId\", s.\"ClientId\"), COALESCE(SUM(i.\"TotalAmountIncludingTax\"), 0), "
                             "COALESCE(SUM(i.\"TotalAmountWithoutTax\"), 0) FROM " + quoteIdent(figuresEntity("invoice").table) +
                             " i LEFT JOIN " + quoteIdent(figuresEntity("siteclient").table) +
                             " s ON s.\"Id\" = i.\"SiteClientId\" GROUP BY 1");
  while (invoices->step())
    if (!invoices->isNull(0)) invoiced[invoices->getText(0)] = {invoices->getDouble(1), invoices->getDouble(2)};
  std::map<std::string, double> paid;
  auto receipts = db.prepare("SELECT \"ClientId\", COALESCE(SUM(\"Amount\"), 0) FROM " + quoteIdent(figuresEntity("paymentreceipt").table) +
                             " WHERE COALESCE(\"Cancelled\", 0) = 0 GROUP BY 1");
  while (receipts->step())
    if (!receipts->isNull(0)) paid[receipts->getText(0)] = receipts->getDouble(1);
  // The ids are read to the end before the first update, so the client table is not written while
  // a query still walks it.
  std::vector<std::string> ids;
  auto all = db.prepare("SELECT \"Id\" FROM " + quoteIdent(clients.table));
  while (all->step()) ids.push_back(all->getText(0));
  auto store = db.prepare("UPDATE " + quoteIdent(clients.table) + " SET \"Balance\" = ?, \"ClientTurnover\" = ? WHERE \"Id\" = ?");
  for (const std::string& id : ids) {
    // A client in neither map gets 0 for both figures, which also overwrites old values left in
    // its row.
    const auto bill = invoiced.find(id);
    const double withTax = bill == invoiced.end() ? 0 : bill->second.first;
    const double withoutTax = bill == invoiced.end() ? 0 : bill->second.second;
    const auto pay = paid.find(id);
    store->reset();
    store->bind(1, DbValue{roundCents((pay == paid.end() ? 0 : pay->second) - withTax)});
    store->bind(2, DbValue{roundCents(withoutTax)});
    store->bindText(3, id);
    store->step();
  }
}

}  // namespace vorlane::devserver
