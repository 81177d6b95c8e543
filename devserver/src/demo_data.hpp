// Demo data: a coherent French field-service company (agencies, VAT rates, payment methods,
// clients with sites, addresses, devices and contracts, technicians, articles and suppliers,
// appointments, quotations with lines, invoices and receipts). The small set serves the run
// command; the large one (100,000 articles and more) serves the benchmarks.
#pragma once

#include <cstddef>

#include "entity_store.hpp"
#include "options.hpp"

namespace vorlane::devserver {

struct DemoCounts {
  size_t clients, articles, quotations, linesPerQuotation, appointments, invoices;
};
DemoCounts demoCounts(DemoSize size);

// Fills an empty database (one without agency); returns the number of records written, 0
// when the database already holds data or the size is None. Deterministic for a size.
size_t generateDemoData(Database& db, EntityStore& store, DemoSize size);

}  // namespace vorlane::devserver
