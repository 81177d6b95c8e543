/*
 * Describes what surrounds a client record: the parent records expanded onto it and the dependent
 * records that hang below it. The expand list mixes link() entries, which give a path, a foreign
 * key field and a store, with path() entries that carry text alone. The children form a tree, in
 * which an entry can hold parent links of its own and further children. The configuration is only
 * built here and returned by value.
 */
#include "configs.hpp"

namespace vorlane::relations::configs {

RelationConfig client() {
  RelationConfig config;
  // The site link nests nothing; the dotted paths after it name the deeper levels, so
  // site.address.residence goes from site to address to residence. A residence therefore appears
  // in two places: directly on the client through ResidenceId, and under the address of its site.
  config.expand = {link("residence", "ResidenceId", "residence"),
                   path("articleTariffType"),
                   link("site", "SiteId", "site"),
                   path("site.address"),
                   path("site.salesperson"),
                   path("site.technician"),
                   path("site.analytic"),
                   path("site.energySupplier"),
                   path("site.vat"),
                   path("site.address.geographicalArea"),
                   path("site.address.residence"),
                   link("physicalEntity", "PhysicalEntityId", "physicalEntity"),
                   link("legalEntity", "LegalEntityId", "legalEntity"),
                   path("agency"),
                   path("clientType"),
                   path("clientOrigin"),
                   path("analytic"),
                   path("salesperson"),
                   path("paymentMethod"),
                   path("vat"),
                   path("collectiveContract")};
  // The contract store is reached by two keys: below siteClient through SiteClientId, and directly
  // as contractAsPayer through PayingClientId, which is why that entry's name differs from its
  // store. Example: a contract with SiteClientId 7 and PayingClientId 3 falls in the second branch
  // of client 3, and in the first branch of whichever client owns siteClient 7; if that is also
  // client 3, it appears in both. contractAsPayer links to siteClient itself, since it has no
  // siteClient above it. The {} after siteClient's links fills the lookups position, so that the
  // nested children land in the last argument.
  config.children = {
      child("siteClient", "siteClient", "ClientId", {.cascadeSave = true, .pageSize = 500}, {link("clientType", "ClientTypeId", "clientType"), link("site", "SiteId", "site", {link("address", "AddressId", "address", {link("geographicalArea", "GeographicalAreaId", "geographicalArea"), link("residence", "ResidenceId", "residence")}), link("analytic", "AnalyticId", "analytic"), link("energySupplier", "EnergySupplierId", "energySupplier"), link("salesperson", "SalespersonId", "salesperson"), link("technician", "TechnicianId", "technician"), link("vat", "VatId", "vat")})}, {}, {
           child("contract", "contract", "SiteClientId", {.cascadeSave = true, .pageSize = 50}, {link("contractType", "ContractTypeId", "contractType"), link("cancellationReason", "CancellationReasonId", "cancellationReason"), link("paymentMethod", "PaymentMethodId", "paymentMethod"), link("contractGroup", "ContractGroupId", "contractGroup"), link("agency", "AgencyId", "agency"), link("vat", "VatId", "vat"), link("payingClient", "PayingClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")})}),
           child("clientDocument", "clientDocument", "SiteClientId", {.cascadeSave = true})}),
      child("contractAsPayer", "contract", "PayingClientId", {.cascadeSave = true, .pageSize = 50}, {link("contractType", "ContractTypeId", "contractType"), link("cancellationReason", "CancellationReasonId", "cancellationReason"), link("paymentMethod", "PaymentMethodId", "paymentMethod"), link("contractGroup", "ContractGroupId", "contractGroup"), link("agency", "AgencyId", "agency"), link("vat", "VatId", "vat"), link("payingClient", "PayingClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")}), link("siteClient", "SiteClientId", "siteClient", {link("client", "ClientId", "client", {link("legalEntity", "LegalEntityId", "legalEntity"), link("physicalEntity", "PhysicalEntityId", "physicalEntity")}), link("site", "SiteId", "site", {link("address", "AddressId", "address", {link("geographicalArea", "GeographicalAreaId", "geographicalArea"), link("residence", "ResidenceId", "residence")})})})}),
      child("appointment", "appointment", "SiteClientId", {.pageSize = 100}, {}, {{"TechnicianId", "technician"}}),
      child("anomaly", "anomaly", "ClientId", {.cascadeSave = true}),
      child("clientInformation", "clientInformation", "ClientId", {.cascadeSave = true}),
      child("clientAddress", "clientAddress", "ClientId", {.cascadeSave = true}, {link("address", "AddressId", "address")})};
  return config;
}

}  // namespace vorlane::relations::configs
