// The figures the business server keeps on a client from its documents: its balance (what it
// paid less what it was invoiced) and its turnover (what it was invoiced before tax). The page
// never computes them; they follow every saved invoice and payment receipt.
#pragma once

#include <set>
#include <string>

#include "store/catalog.hpp"
#include "store/database.hpp"
#include "store/entity_store.hpp"

namespace vorlane::devserver {

// The clients a saved record of `entity` counts for: an invoice's payer (else the client of its
// site client), a payment receipt's client; none for another entity.
std::set<std::string> clientsCountedBy(Database& db, const EntityInfo& entity, const Value& record);

// Computes the clients' `Balance` and `ClientTurnover` again from their invoices and receipts,
// stores those that changed and logs them as figures the server gave.
void refreshClientFigures(Database& db, const std::set<std::string>& clientIds, ChangeLog& changes);

// Every stored client's `Balance` and `ClientTurnover` from all invoices and receipts at once
// (two grouped reads, one write per client), for a database written without the page: the
// demo's. Nothing is logged.
void computeAllClientFigures(Database& db);

// The clients the stored records named by a delete body ([id] or [{Id}]) count for, read
// before they are deleted.
std::set<std::string> clientsOfStored(Database& db, const EntityInfo& entity, const Value& body);

// After a request of the page (a save, a command) that created or changed invoices or payment
// receipts: the figures of the clients they count for. The tools keep the figures their own way
// and do not come here.
void refreshClientFiguresAfter(Database& db, ChangeLog& changes);

}  // namespace vorlane::devserver
