// The contract service lines of an appointment: the lines of its own contract ("Ajouter le
// contrat"), one priced line per device of the installed base not under an active contract
// ("Ajouter le parc"), and the planning's variant that prices the visit's share of the
// contract. Who pays follows the contract: one billed with the maintenance and paid by a
// third party bills that payer on every line; otherwise the client, or nobody when the
// contract is invoiced on its own schedule.
#include <algorithm>

#include "line_values.hpp"
#include "vorlane/calc/contract_billing.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/rules/device_labels.hpp"

namespace vorlane::rules {

using namespace appointments;

// An appointment that passes here fails canAddParcSelectionToAppointment, which requires an empty
// ContractId, so the two commands never both apply to the same record.
bool canAddContractLinesToAppointment(const Record& appointment) {
  return !refOf(appointment, "ContractId").empty() && refOf(appointment, "CollectiveContractId").empty();
}

bool canAddParcSelectionToAppointment(const Record& appointment) {
  return !refOf(appointment, "SiteClientId").empty() && !refOf(appointment, "InterventionTypeId").empty() &&
         refOf(appointment, "CollectiveContractId").empty() && refOf(appointment, "ContractId").empty() &&
         !isTrue(member(appointment, "UnderContract"));
}

namespace {

// The devices under the contract, in the contract's chosen order.
std::vector<Record> devicesUnderContract(const RuleContext& ctx, const Record& contract) {
  std::vector<Record> out;
  for (const Record& d : rowsOf(ctx, "device", "ContractId", idOf(contract)))
    if (isTrue(member(d, "UnderActiveContract"))) out.push_back(d);
  // The sort is stable, so devices that the contract's chosen order ranks equal keep the order in
  // which the rows were read.
  std::stable_sort(out.begin(), out.end(),
                   makeDeviceComparator(static_cast<int>(num(member(contract, "SortingDevice")))));
  return out;
}

// The contract type's analytic wins over the appointment's, which serves only when the type is not
// found or carries none.
Value contractAnalytic(const Record* contractType, const Record& appointment) {
  if (contractType && !isEmptyRef(member(*contractType, "AnalyticId"))) return member(*contractType, "AnalyticId");
  return refOrNull(member(appointment, "AnalyticId"));
}

double contractCommission(const RuleContext& ctx, const Record& appointment) {
  store::RecordPtr salesperson = lookup(ctx, "salesperson", appointment, "SalespersonId");
  return salesperson ? num(member(*salesperson, "ContractCommission")) : 0;
}

// The client the appointment is for, an empty record when unknown (the label needs none).
Record clientOf(const RuleContext& ctx, const Record& appointment) {
  store::RecordPtr link = lookup(ctx, "siteClient", appointment, "SiteClientId");
  store::RecordPtr client = link ? lookup(ctx, "client", *link, "ClientId") : nullptr;
  return client ? *client : Record(Value::object());
}

// A comment line carries no price and is never invoiced: quantity 0 and Invoice false. It is built
// through the caller's RootPositions like the priced lines, so a rule must create its lines in the
// order they should appear.
Record commentLine(std::string_view appointmentId, RootPositions& positions, const std::string& label) {
  Record line = rootLine(appointmentId, positions);
  line["Type"] = "C";
  line["Quantity"] = 0;
  line["Label"] = label;
  line["RtfLabel"] = label;
  line["Invoice"] = false;
  return line;
}

}  // namespace

// The lines come in three steps: a heading with the contract's label, the devices, then the
// contract type's comment. SetContractAmount decides where the price sits. When it is on, the
// heading is the priced line and the devices are plain comments; when it is off, the heading is a
// comment and each device carries its own price. Pricing both would charge the contract twice.
BusinessRule& UCL_APPOINTMENT_045_AppointmentAddContractLines() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& a, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        if (!canAddContractLinesToAppointment(a) || !ctx.getStore(LINES)) return noChange();
        store::RecordPtr contract = lookup(ctx, "contract", a, "ContractId");
        if (!contract) return noChange();
        const Record& c = *contract;
        store::RecordPtr contractType = lookup(ctx, "contractType", c, "ContractTypeId");
        const Record client = clientOf(ctx, a);
        const double commission = contractCommission(ctx, a);
        const std::string appointmentId = idOf(a);

        // The contract's payer is kept only when Invoicing is 0 and InvoicedMaintenance is off. In
        // the other cases the text stays empty and no line is linked to a payer.
        const std::string payer = num(member(c, "Invoicing")) == 0 && !isTrue(member(c, "InvoicedMaintenance"))
                                      ? refOf(c, "PayingClientId")
                                      : std::string();
        const bool billedToClient = payer.empty();
        const bool amountOnContract = contractType && isTrue(member(*contractType, "SetContractAmount"));
        const std::vector<Record> devices = devicesUnderContract(ctx, c);

        // Devices are listed unless the caller passes withDevices as a real boolean false. A
        // missing parameter, or one of another type such as the text "false", still lists them.
        bool withDevices = !(params.is_object() && member(params, "withDevices").is_boolean() &&
                             !member(params, "withDevices").get<bool>());
        if (!withDevices) {
          // One total line cannot carry two VAT rates: the site's priced devices decide.
          store::RecordPtr link = lookup(ctx, "siteClient", a, "SiteClientId");
          std::vector<std::string> vats;
          // The search covers the whole site, not just this contract's devices. Devices with a
          // zero net price are skipped, as they bring no amount to which a rate would apply.
          for (const Record& d : rowsOf(ctx, "device", "SiteId", link ? refOf(*link, "SiteId") : ""))
            if (isTrue(member(d, "UnderActiveContract")) && num(member(d, "NetPrice")) != 0) {
              // Devices without a VAT code share one marker and so count as a rate of their own.
              // Codes A, A and none make two entries, which turns the device lines back on in
              // spite of the parameter.
              const std::string vat = isEmptyRef(member(d, "VatId")) ? std::string("\x01null") : refOf(d, "VatId");
              if (std::find(vats.begin(), vats.end(), vat) == vats.end()) vats.push_back(vat);
            }
          if (vats.size() > 1) withDevices = true;
        }

        const std::string label = calc::getContractLabel(client, c, contractType.get(), {});
        const Value analytic = contractAnalytic(contractType.get(), a);
        RootPositions positions(ctx, appointmentId);
        AddedLines added(ctx, txn);
        // Completes a line as a priced service and stores it. The caller sets the label, the VAT
        // and the device beforehand, since the line is moved into the store here. The payer link
        // comes last because it needs the id that added.add returns.
        auto priced = [&](Record line, double gross, double discount) {
          const double net = calc::applyDiscount(gross, discount);
          line["Type"] = "E";
          line["Quantity"] = 1;
          line["UnitSalePrice"] = gross;
          line["Discount"] = discount;
          line["UnitNetPrice"] = net;
          line["TotalAmount"] = calc::multiplyQuantity(net, 1);
          line["SalespersonId"] = refOrNull(member(a, "SalespersonId"));
          line["Commission"] = commission;
          line["AnalyticId"] = analytic;
          // Invoice and the payer link exclude each other: the flag is true only when there is no
          // payer, so a line is never billed both to the client and to a third party.
          line["Invoice"] = billedToClient;
          const std::string id = added.add(std::move(line));
          if (!payer.empty()) added.link(id, payer);
        };

        if (!label.empty()) {
          // The whole contract amount goes on this one line, with the contract's own VAT and no
          // discount.
          if (amountOnContract) {
            Record line = rootLine(appointmentId, positions);
            line["Label"] = label;
            line["RtfLabel"] = label;
            line["VatId"] = refOrNull(member(c, "VatId"));
            priced(std::move(line), num(member(c, "AmountWithoutTax")), 0);
          } else {
            // Here the heading only introduces the priced devices, but it still gets the
            // contract's analytic, which commentLine does not set.
            Record line = commentLine(appointmentId, positions, label);
            line["AnalyticId"] = analytic;
            added.add(std::move(line));
          }
        }
        if (withDevices) {
          for (const Record& d : devices) {
            const std::string name = deviceDesignationOf(ctx, d);
            // With the amount already on the heading, a device is listed by name alone and keeps
            // its DeviceId, so the line still points to the device.
            if (amountOnContract) {
              Record line = commentLine(appointmentId, positions, name);
              line["DeviceId"] = idOf(d);
              added.add(std::move(line));
            } else {
              Record line = rootLine(appointmentId, positions);
              line["Label"] = name;
              line["RtfLabel"] = name;
              line["DeviceId"] = idOf(d);
              line["VatId"] = refOrNull(member(d, "VatId"));
              priced(std::move(line), num(member(d, "GrossPrice")), num(member(d, "Discount")));
            }
          }
        }
        if (contractType && !text(member(*contractType, "Comment")).empty())
          added.add(commentLine(appointmentId, positions, text(member(*contractType, "Comment"))));
        return added.result();
      },
      "appointment-add-contract-lines");
  return rule;
}

// Works in two passes. The first gathers the site's priced devices that no active contract covers
// and sorts them by contract. The second writes a heading each time the contract changes, then one
// priced line per device. All lines share one payer and one commission, both settled before the
// second pass.
BusinessRule& UCL_APPOINTMENT_046_AppointmentAddParcSelectionLines() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& a, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value&) -> Record {
        if (!canAddParcSelectionToAppointment(a) || !ctx.getStore(LINES)) return noChange();
        store::RecordPtr link = lookup(ctx, "siteClient", a, "SiteClientId");
        const std::string siteId = link ? refOf(*link, "SiteId") : std::string();
        store::StoreState contracts = ctx.getStore("contract");
        if (siteId.empty() || !contracts || !ctx.getStore("device")) return noChange();

        std::vector<Record> candidates;
        for (const Record& d : rowsOf(ctx, "device", "SiteId", siteId)) {
          if (num(member(d, "GrossPrice")) == 0) continue;
          const std::string contractId = refOf(d, "ContractId");
          // A device whose contract is not loaded is left out: it may be active.
          const Record* contract = contractId.empty() ? nullptr : contracts.get(contractId);
          // Every candidate with a contract id therefore has its contract in the store. The payer
          // search and the group headings below dereference contracts.get on the strength of this,
          // so loosening the test means checking for null there.
          if (contractId.empty() || (contract && !isTrue(member(*contract, "Active")))) candidates.push_back(d);
        }
        // Sorting by contract id puts the devices of one contract side by side, which the grouping
        // below relies on: otherwise the same heading would appear several times. The empty id
        // sorts first, so devices without a contract open the list. Within a contract, Order
        // decides.
        std::stable_sort(candidates.begin(), candidates.end(), [](const Record& x, const Record& y) {
          const std::string cx = refOf(x, "ContractId"), cy = refOf(y, "ContractId");
          if (cx != cy) return cx < cy;
          return num(member(x, "Order")) < num(member(y, "Order"));
        });
        // A count of zero, rather than noChange, tells the caller that the command applied but
        // found no device to add.
        if (candidates.empty()) return Record{{"_createdCount", 0}};

        std::string payer;
        // The first device with a contract settles the payer for all lines, including those of
        // devices without a contract. The search stops at that contract even when it has no payer,
        // and the client is then billed.
        for (const Record& d : candidates)
          if (const std::string contractId = refOf(d, "ContractId"); !contractId.empty()) {
            payer = refOf(*contracts.get(contractId), "PayingClientId");
            break;
          }
        const bool billedToClient = payer.empty();
        const double commission = contractCommission(ctx, a);
        const std::string appointmentId = idOf(a);
        RootPositions positions(ctx, appointmentId);
        AddedLines added(ctx, txn);
        bool opened = false;
        std::string group;
        for (const Record& d : candidates) {
          const std::string contractId = refOf(d, "ContractId");
          // The opened flag is needed because group starts empty, which is also the id of the
          // devices without a contract. Comparing ids alone would leave that first group without
          // its heading.
          if (!opened || contractId != group) {
            opened = true;
            group = contractId;
            // This default stands for devices without a contract, and for those whose contract
            // type is not found or has no label.
            std::string label = "Entretien";
            if (!contractId.empty()) {
              store::RecordPtr type = lookup(ctx, "contractType", *contracts.get(contractId), "ContractTypeId");
              if (type && !text(member(*type, "Label")).empty()) label = text(member(*type, "Label"));
            }
            added.add(commentLine(appointmentId, positions, label));
          }
          const double gross = num(member(d, "GrossPrice"));
          const double discount = num(member(d, "Discount"));
          const double net = calc::applyDiscount(gross, discount);
          const std::string name = deviceDesignationOf(ctx, d);
          Record line = rootLine(appointmentId, positions);
          line["Type"] = "E";
          line["Quantity"] = 1;
          line["Label"] = name;
          line["RtfLabel"] = name;
          line["DeviceId"] = idOf(d);
          line["UnitSalePrice"] = gross;
          line["Discount"] = discount;
          line["UnitNetPrice"] = net;
          line["TotalAmount"] = calc::multiplyQuantity(net, 1);
          line["VatId"] = refOrNull(member(d, "VatId"));
          line["SalespersonId"] = refOrNull(member(a, "SalespersonId"));
          line["Commission"] = commission;
          line["Invoice"] = billedToClient;
          const std::string id = added.add(std::move(line));
          if (!payer.empty()) added.link(id, payer);
        }
        return added.result();
      },
      "appointment-add-parc-lines");
  return rule;
}

// Three choices shape the result: who pays, whether the devices are detailed, and whether the
// total or the devices carry the price. Amounts pass through forVisit, so the lines hold this
// visit's share instead of the full contract amount. When nobody is to pay, the lines are still
// created, with Invoice false and no payer link.
BusinessRule& UCL_PLANIFICATION_018_PlannedAppointmentContractLines() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& a, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        // A contract named by the caller takes precedence over the appointment's own, so lines can
        // be added for a contract that the appointment does not hold.
        std::string contractId = paramText(params, "contractId");
        if (contractId.empty()) contractId = refOf(a, "ContractId");
        const std::string appointmentId = idOf(a);
        if (contractId.empty() || appointmentId.empty() || !ctx.getStore(LINES)) return noChange();
        store::RecordPtr contract = lookupId(ctx, "contract", contractId);
        if (!contract) return noChange();
        const Record& c = *contract;
        store::RecordPtr contractType = lookup(ctx, "contractType", c, "ContractTypeId");
        store::RecordPtr interventionType = lookup(ctx, "interventionType", a, "InterventionTypeId");
        const Record client = clientOf(ctx, a);
        const double commission = contractCommission(ctx, a);
        // An intervention type that is not found counts as not chargeable, like an intermediary
        // visit. A chargeable visit thus has a type, which the payer choice below dereferences
        // without testing it again.
        const bool chargeable = interventionType && !isTrue(member(*interventionType, "Intermediary"));

        // A periodically invoiced contract, or an intermediary visit, bills nothing here.
        std::string payer;
        bool billedToClient = false;
        if (chargeable && num(member(c, "Invoicing")) == 0 && !isTrue(member(c, "InvoicedMaintenance"))) {
          // NotChargeablepayingClient passes over the contract's payer. The payer text then stays
          // empty, and the next line bills the client instead.
          if (!isTrue(member(*interventionType, "NotChargeablepayingClient"))) payer = refOf(c, "PayingClientId");
          billedToClient = payer.empty();
        }

        // Numeric entries are counted, not distinct rates: [20, 5.5, "x"] gives 2, and so does
        // [20, 20]. More than one forces the detail, since each device line can carry its own VAT.
        int vatRates = 0;
        if (params.is_object() && member(params, "vatRatesOfClient").is_array())
          for (const auto& v : member(params, "vatRatesOfClient"))
            if (v.is_number()) ++vatRates;
        const bool details = (params.is_object() && isTrue(member(params, "loadParcDetails"))) || vatRates > 1;
        std::string label = paramText(params, "customLabel");
        if (label.empty()) label = calc::getContractLabel(client, c, contractType.get(), {});
        bool showTotal = !details;
        bool priceDevices = true;
        // Without details there is a single total line. With details the devices carry the prices
        // and the label becomes a comment. A client with GroupByIntervention gets the priced total
        // in both cases, and any devices listed under it stay without a price so that the amount
        // is not counted twice.
        if (isTrue(member(client, "GroupByIntervention"))) {
          showTotal = true;
          priceDevices = false;
        }
        auto forVisit = [&](const Value& amount) {
          return calc::computeContractAmountToInvoice(num(amount), c, contractType.get(), true);
        };
        const Value analytic = contractAnalytic(contractType.get(), a);
        RootPositions positions(ctx, appointmentId);
        AddedLines added(ctx, txn);
        // Sets Invoice and the payer link on every line of this rule, comments included. This
        // differs from commentLine, whose lines stay at Invoice false, and it is why the comment
        // helper below leaves the flag unset.
        auto add = [&](Record line) {
          line["Invoice"] = billedToClient;
          const std::string id = added.add(std::move(line));
          if (!payer.empty()) added.link(id, payer);
        };
        // The price fields are left out on purpose of this helper: each caller fills them only
        // when the visit is chargeable and the line is the one meant to carry the amount.
        auto serviceLine = [&](const std::string& text) {
          Record line = rootLine(appointmentId, positions);
          line["Type"] = "E";
          line["Quantity"] = 1;
          line["Label"] = text;
          line["RtfLabel"] = text;
          line["SalespersonId"] = refOrNull(member(a, "SalespersonId"));
          line["Commission"] = commission;
          line["AnalyticId"] = analytic;
          return line;
        };
        auto comment = [&](const std::string& text) {
          Record line = rootLine(appointmentId, positions);
          line["Type"] = "C";
          line["Quantity"] = 0;
          line["Label"] = text;
          line["RtfLabel"] = text;
          return line;
        };

        if (showTotal) {
          Record line = serviceLine(label);
          line["VatId"] = refOrNull(member(client, "VatId"));
          // On a visit that is not chargeable, the total line still appears with its label and
          // VAT, but without any price or cost.
          if (chargeable) {
            // The parameter picks which contract amount is used. The result goes into both unit
            // prices, as no discount applies to the total.
            const bool includingTax = params.is_object() && isTrue(member(params, "priceIncludingTax"));
            const double price = forVisit(member(c, includingTax ? "AmountIncludingTax" : "AmountWithoutTax"));
            line["UnitSalePrice"] = price;
            line["UnitNetPrice"] = price;
            line["TotalAmount"] = calc::multiplyQuantity(price, 1);
            line["CostPrice"] = forVisit(member(c, "ContractRateCostPrice"));
          }
          add(std::move(line));
        }
        if (details) {
          // The label is already on the total line when there is one, so it is repeated as a
          // comment only in its absence.
          if (!showTotal && !label.empty()) add(comment(label));
          for (const Record& d : devicesUnderContract(ctx, c)) {
            Record line = serviceLine(deviceDesignationOf(ctx, d));
            line["DeviceId"] = idOf(d);
            line["VatId"] = refOrNull(member(d, "VatId"));
            if (chargeable && priceDevices) {
              // The discount amount is rounded first, then subtracted.
              const double gross = forVisit(member(d, "GrossPrice"));
              const double discount = num(member(d, "Discount"));
              // A gross share of 80 with a discount of 25 takes off 20 and leaves a net price of
              // 60. The discount applies to the visit's share, not to the device's full price.
              const double net = calc::roundMoney(gross - calc::roundMoney(gross * discount / 100));
              line["UnitSalePrice"] = gross;
              line["Discount"] = discount;
              line["UnitNetPrice"] = net;
              line["TotalAmount"] = calc::multiplyQuantity(net, 1);
              line["CostPrice"] = forVisit(member(d, "CostPrice"));
            }
            add(std::move(line));
          }
        }
        if (contractType && !text(member(*contractType, "Comment")).empty())
          add(comment(text(member(*contractType, "Comment"))));
        return added.result();
      },
      "planned-appointment-add-contract-lines");
  return rule;
}

}  // namespace vorlane::rules
