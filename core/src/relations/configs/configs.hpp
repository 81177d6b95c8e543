// The builders the per-entity configuration modules are written with, and the modules.
#pragma once

#include <initializer_list>

#include "vorlane/relations/config.hpp"

namespace vorlane::relations::configs {

// Path and store are separate because one store can fill several roles: link("payingClient",
// "PayingClientId", "client") gives a role name to a record of the client store. The expand list
// nests further links below this parent, and is taken by value so that a temporary list can be
// moved into the result.
inline ParentLink link(const char* path, const char* fkField, const char* store,
                       std::vector<ParentLink> expand = {}) {
  return ParentLink{path, fkField, store, std::move(expand)};
}
// Goes through std::string explicitly, so text must be a non-null, terminated string. The result
// can share an expand list with link() values.
inline ExpandEntry path(const char* text) { return ExpandEntry(std::string(text)); }
// fk is the field on the child record that holds the parent's id. The last three lists default to
// empty but are positional, so setting a later one needs {} for those before it. Callers fill
// flags with designated initializers, which C++ requires in declaration order.
inline ChildRelation child(const char* name, const char* store, const char* fk, ChildFlags flags,
                           std::vector<ParentLink> expand = {}, std::vector<Lookup> lookups = {},
                           std::vector<ChildRelation> children = {}) {
  return ChildRelation{name, store, fk, std::move(flags), std::move(expand), std::move(lookups), std::move(children)};
}

RelationConfig accountingEntry();
RelationConfig city();
RelationConfig constructionSite();
RelationConfig geographicalArea();
RelationConfig comment();
RelationConfig typicalEmailContent();
RelationConfig technicianUnavailability();
RelationConfig tariff();
RelationConfig residence();
RelationConfig anomaly();
RelationConfig installer();
RelationConfig guarantee();
RelationConfig measurementDevice();
RelationConfig bottle();
RelationConfig detector();
RelationConfig wasteReceiver();
RelationConfig bank();
RelationConfig anomalyModel();
RelationConfig bankDeposit();
RelationConfig workDay();
RelationConfig agency();
RelationConfig company();
RelationConfig vehicle();
RelationConfig articleSupplier();
RelationConfig quotation();
RelationConfig article();
RelationConfig client();
RelationConfig collectiveContract();
RelationConfig contract();
RelationConfig salesperson();
RelationConfig technician();
RelationConfig saleType();
RelationConfig clientAddress();
RelationConfig siteClient();
RelationConfig site();
RelationConfig siteDevice();
RelationConfig appointment();
RelationConfig device();
RelationConfig call();
RelationConfig interventionType();
RelationConfig contractType();
RelationConfig deviceType();
RelationConfig deviceCategory();
RelationConfig typicalCheck();
RelationConfig interventionCheck();
RelationConfig invoice();
RelationConfig deliveryNote();
RelationConfig paymentReceipt();
RelationConfig purchase();
RelationConfig supplierInvoice();
RelationConfig supplierOrder();
RelationConfig movement();
RelationConfig planning();

}  // namespace vorlane::relations::configs
