// Demo data: a coherent French field-service company (agencies, VAT rates, payment methods,
// clients with sites, addresses, devices and contracts, technicians, articles and suppliers,
// appointments, quotations with lines, invoices and receipts; then the reference tables,
// stock, purchasing, banking, a collective contract and the weeks of work around a day). The
// small set serves the run command; the large one (100,000 articles and more) the benchmarks.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "store/entity_store.hpp"
#include "app/options.hpp"

namespace vorlane::devserver {

struct DemoCounts {
  size_t clients, articles, quotations, linesPerQuotation, appointments, invoices;
};
DemoCounts demoCounts(DemoSize size);

// Fills an empty database (one without agency); returns the number of records written, 0
// when the database already holds data or the size is None. Deterministic for a size and a
// day ("YYYY-MM-DD", checked by the caller; today when absent), which the appointments and
// unavailabilities of the weeks around it follow.
size_t generateDemoData(Database& db, EntityStore& store, DemoSize size, const std::optional<std::string>& day = {});

}  // namespace vorlane::devserver
