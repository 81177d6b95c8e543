// The client tools: dates, turnover and balance, accounts, VAT, auxiliaries, mandates, the
// phone book, and the technicians of sites and tablets.
#include <cctype>
#include <map>

#include "tools/families.hpp"
#include "tools/tool_kit.hpp"
#include "vorlane/rules/clients.hpp"

namespace vorlane::devserver::tools::client_tools {
namespace {

// Each client's last effective visit: the day of its latest appointment archived (its work
// order closed) or validated, at one of its sites or as payer; clients without one keep
// theirs and are counted as ignored.
Value clientLastInterventionDateRefresh(ToolRun& run) {
  run.touch("client");
  for (const Value& c : run.rows("client")) {
    auto st = run.db().prepare(
        "SELECT MAX(substr(\"StartDatetime\", 1, 10)) FROM \"e_appointment\" WHERE (\"Validated\" = 1 OR \"Archived\" = 1)"
        " AND (\"PayingClientId\" = ?1 OR \"SiteClientId\" IN (SELECT \"Id\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?1))");
    st->bind(1, str(c, "Id"));
    if (!st->step() || st->isNull(0)) {
      run.ignore("client");
      continue;
    }
    run.update("client", c, Value{{"LastInterventionDate", st->getText(0)}});
  }
  return run.report();
}

std::optional<std::string> vatOfRate(ToolRun& run, double rate) {
  for (const Value& v : run.rows("vat"))
    if (std::abs(num(v, "Vat1") - rate) < 1e-9) return str(v, "Id");
  return std::nullopt;
}

// Clients at the normal rate (setting vatRateN) whose legal entity's reduced-VAT date is
// reached move to the VAT record of the reduced rate (setting vatRateR), their devices at the
// normal rate too; their live contracts' VAT and total are recomputed at the new rate.
Value reducedVatRateApplication(ToolRun& run) {
  const Value normal = run.setting("vatRateN"), reduced = run.setting("vatRateR");
  run.touch("client");
  if (!normal.is_number() || !reduced.is_number()) {
    run.warn("Les taux de TVA normal et réduit ne sont pas renseignés dans les paramètres : rien n'est modifié.");
    return run.report();
  }
  const auto from = vatOfRate(run, normal.get<double>()), to = vatOfRate(run, reduced.get<double>());
  if (!from || !to) {
    run.warn("Aucune TVA ne porte le taux normal ou le taux réduit des paramètres : rien n'est modifié.");
    return run.report();
  }
  for (const Value& c : run.rows("client", "\"VatId\" = ? AND \"LegalEntityId\" IN (SELECT \"Id\" FROM \"e_legalEntity\" WHERE "
                                           "\"ReducedVatDate\" IS NOT NULL AND substr(\"ReducedVatDate\", 1, 10) <= ?)",
                                 {*from, today()})) {
    run.update("client", c, Value{{"VatId", *to}});
    const std::string id = str(c, "Id");
    for (const Value& d : run.rows("device", "\"VatId\" = ? AND \"SiteId\" IN (SELECT \"SiteId\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?)", {*from, id}))
      run.update("device", d, Value{{"VatId", *to}});
    for (const Value& k : run.rows("contract", "(\"CancellationDate\" IS NULL OR \"CancellationDate\" = '') AND (\"PayingClientId\" = ?1 OR "
                                               "\"SiteClientId\" IN (SELECT \"Id\" FROM \"e_siteClient\" WHERE \"ClientId\" = ?1))",
                                   {id})) {
      const double amount = num(k, "AmountWithoutTax"), vat = roundTo(amount * reduced.get<double>() / 100, 2);
      run.update("contract", k, Value{{"VatId", *to}, {"AmountVat", vat}, {"AmountIncludingTax", roundTo(amount + vat, 2)}});
    }
  }
  return run.report();
}

// Turnover: the client's invoices without tax. Balance: what its receipts (not cancelled)
// hold beyond what they pay on invoices — the unallocated part and the parts on appointments
// or quotations — less what remains due on its invoices; positive when it paid more.
Value clientTurnoverAndBalanceRecompute(ToolRun& run) {
  run.touch("client");
  for (const Value& c : run.rows("client")) {
    const std::string id = str(c, "Id");
    auto invoices = run.db().prepare(
        "SELECT COALESCE(SUM(\"TotalAmountWithoutTax\"), 0), COALESCE(SUM(COALESCE(\"TotalAmountIncludingTax\", 0) - COALESCE(\"PaidAmount\", 0)), 0)"
        " FROM \"e_invoice\" WHERE \"PayingClientId\" = ?");
    invoices->bind(1, id);
    invoices->step();
    const double turnover = invoices->getDouble(0), due = invoices->getDouble(1);
    auto receipts = run.db().prepare(
        "SELECT COALESCE(SUM(COALESCE(r.\"Amount\", 0) - COALESCE((SELECT SUM(d.\"Amount\") FROM \"e_paymentReceiptDetail\" d"
        " WHERE d.\"PaymentReceiptId\" = r.\"Id\" AND d.\"InvoiceId\" IS NOT NULL AND d.\"InvoiceId\" <> ''), 0)), 0)"
        " FROM \"e_paymentReceipt\" r WHERE r.\"ClientId\" = ? AND (r.\"Cancelled\" IS NULL OR r.\"Cancelled\" = 0)");
    receipts->bind(1, id);
    receipts->step();
    const double held = receipts->getDouble(0);
    run.update("client", c, Value{{"ClientTurnover", roundTo(turnover, 2)}, {"Balance", roundTo(held - due, 2)}});
  }
  return run.report();
}

// Each client's account becomes the client account of its VAT rate when that rate has one;
// the others keep theirs.
Value clientAccountingAccountReload(ToolRun& run) {
  std::map<std::string, std::string> accountOfVat;
  for (const Value& v : run.rows("vat"))
    if (!str(v, "ClientAccount").empty()) accountOfVat[str(v, "Id")] = str(v, "ClientAccount");
  run.touch("client");
  for (const Value& c : run.rows("client")) {
    auto it = accountOfVat.find(str(c, "VatId"));
    if (it == accountOfVat.end()) {
      run.ignore("client");
      continue;
    }
    run.update("client", c, Value{{"Account", it->second}});
  }
  return run.report();
}

// The main technician of an area: the area's own technician, else the technician marked main
// for it.
std::string mainTechnician(ToolRun& run, const std::string& area) {
  if (auto a = run.get("geographicalArea", area); a && !str(*a, "TechnicianId").empty()) return str(*a, "TechnicianId");
  for (const Value& t : run.rows("technicianArea", "\"GeographicalAreaId\" = ? AND \"Main\" = 1", {area})) return str(t, "TechnicianId");
  return {};
}

// Each site takes the main technician of its address's area; a site without area, or whose
// area has no technician, is left as it is (ignored). Appointments are not touched.
Value siteTechnicianReloadFromArea(ToolRun& run) {
  run.touch("site");
  for (const Value& s : run.rows("site")) {
    auto address = run.get("address", str(s, "AddressId"));
    const std::string technician = address ? mainTechnician(run, str(*address, "GeographicalAreaId")) : std::string();
    if (technician.empty()) {
      run.ignore("site");
      continue;
    }
    run.update("site", s, Value{{"TechnicianId", technician}});
  }
  return run.report();
}

// A phone number in international form: a French national number (ten digits from 0) as
// +33 and its nine digits, a number already international ("+" or "00") kept in digits after
// "+", any other digits as they are; "" when it holds no digit.
std::string international(const std::string& phone) {
  std::string digits;
  for (char ch : phone)
    if (std::isdigit(static_cast<unsigned char>(ch))) digits += ch;
  if (digits.empty()) return {};
  const auto plus = phone.find_first_not_of(" \t");
  if (plus != std::string::npos && phone[plus] == '+') return "+" + digits;
  if (digits.size() > 2 && digits.compare(0, 2, "00") == 0) return "+" + digits.substr(2);
  if (digits.size() == 10 && digits[0] == '0') return "+33" + digits.substr(1);
  return digits;
}

// The phone book is emptied and filled again with every number of the clients, their
// contacts, the suppliers and their contacts, each once per owner in international form.
// Type: 1 client, 2 client contact, 3 supplier, 4 supplier contact; ContactNumber: the
// position of the number among its owner's.
Value phoneBookRebuild(ToolRun& run) {
  run.touch("phoneBook");
  for (const Value& p : run.rows("phoneBook")) run.remove("phoneBook", str(p, "Id"));
  auto add = [&](const Value& owner, std::initializer_list<const char*> fields, int type, const char* clientKey, const char* supplierKey) {
    std::vector<std::string> seen;
    int n = 0;
    for (const char* f : fields) {
      const std::string phone = international(str(owner, f));
      if (phone.empty() || std::find(seen.begin(), seen.end(), phone) != seen.end()) continue;
      seen.push_back(phone);
      Value entry{{"Type", type}, {"ContactNumber", ++n}, {"Phone", phone}};
      if (clientKey && !str(owner, clientKey).empty()) entry["ClientId"] = str(owner, clientKey);
      if (supplierKey && !str(owner, supplierKey).empty()) entry["ArticleSupplierId"] = str(owner, supplierKey);
      run.create("phoneBook", entry);
    }
  };
  for (const Value& c : run.rows("client")) add(c, {"HomePhone", "OfficePhone", "MobilePhone", "SecondMobilePhone"}, 1, "Id", nullptr);
  for (const Value& c : run.rows("clientAddress")) add(c, {"Phone", "MobilePhone"}, 2, "ClientId", nullptr);
  for (const Value& s : run.rows("articleSupplier")) add(s, {"Phone", "MobilePhone"}, 3, nullptr, "Id");
  for (const Value& s : run.rows("supplierContact")) add(s, {"Phone", "MobilePhone"}, 4, nullptr, "ArticleSupplierId");
  return run.report();
}

// Every client's auxiliary rebuilt by the company's rule (setting initializeAuxiliary: 1
// from the reference's digits, as the client's number, 2 from the reference, 3 from the name;
// 0 builds nothing), with the prefix, length and purge of the settings. The report lists the
// auxiliaries that several clients end up with.
Value clientAuxiliaryCodeReset(ToolRun& run) {
  const Value modeValue = run.setting("initializeAuxiliary");
  const std::string mode = modeValue.is_string() ? modeValue.get<std::string>() : modeValue.is_number() ? std::to_string(modeValue.get<int>()) : "0";
  rules::AuxiliaryOptions options;
  if (Value prefix = run.setting("auxiliary"); prefix.is_string()) options.prefix = prefix.get<std::string>();
  if (Value length = run.setting("auxiliaryLength"); length.is_number() && length.get<double>() > 0)
    options.maxLength = static_cast<std::size_t>(length.get<double>());
  if (Value purge = run.setting("purgeAuxiliary"); purge.is_boolean()) options.purge = purge.get<bool>();
  run.touch("client");
  if (mode != "1" && mode != "2" && mode != "3") {
    run.warn("Aucune règle d'initialisation des auxiliaires n'est choisie dans les paramètres : rien n'est modifié.");
    return run.report();
  }
  std::map<std::string, int> uses;
  for (const Value& c : run.rows("client")) {
    std::string source;
    if (mode == "1") {
      for (char ch : str(c, "Reference"))
        if (std::isdigit(static_cast<unsigned char>(ch))) source += ch;
    } else if (mode == "2") {
      source = str(c, "Reference");
    } else if (auto legal = run.get("legalEntity", str(c, "LegalEntityId"))) {
      source = str(*legal, "Name");
    } else if (auto physical = run.get("physicalEntity", str(c, "PhysicalEntityId"))) {
      source = str(*physical, "LastName");
    }
    if (source.empty()) {
      run.ignore("client");
      continue;
    }
    const std::string auxiliary = rules::buildAuxiliary(source, options);
    ++uses[auxiliary];
    run.update("client", c, Value{{"Auxiliary", auxiliary}});
  }
  for (const auto& [auxiliary, n] : uses)
    if (n > 1) run.warn("Auxiliaire en double : " + auxiliary + " (" + std::to_string(n) + " clients)");
  return run.report();
}

// A mandate is last used by the client's latest direct-debit receipt ("P"), else on its own
// date; when that is more than thirty-six months ago the mandate date is cleared.
Value obsoleteSepaMandateReset(ToolRun& run) {
  const std::string limit = addMonths(today(), -36);
  run.touch("client");
  for (const Value& c : run.rows("client", "\"UmrDate\" IS NOT NULL AND \"UmrDate\" <> ''")) {
    auto st = run.db().prepare("SELECT MAX(substr(\"Date\", 1, 10)) FROM \"e_paymentReceipt\" WHERE \"ClientId\" = ? AND \"Type\" = 'P'");
    st->bind(1, str(c, "Id"));
    std::string used = dayOf(c, "UmrDate");
    if (st->step() && !st->isNull(0) && st->getText(0) > used) used = st->getText(0);
    if (used < limit) run.update("client", c, Value{{"UmrDate", nullptr}});
  }
  return run.report();
}

// Sites and periodic maintenance of the installed base of the technician to replace (of no
// one when none is given) go to the replacement (to no one when none is given); the same
// technician on both sides changes nothing. Appointments are not touched.
Value technicianReplacement(ToolRun& run) {
  const auto from = run.id("fromTechnicianId", "technician");
  const auto to = run.id("toTechnicianId", "technician");
  run.touch("site");
  run.touch("periodicDeviceAppointment");
  if (from == to) return run.report();
  const std::string where = from ? "\"TechnicianId\" = ?" : "(\"TechnicianId\" IS NULL OR \"TechnicianId\" = '')";
  std::vector<DbValue> binds;
  if (from) binds.emplace_back(*from);
  const Value target = to ? Value(*to) : Value(nullptr);
  for (const char* entity : {"site", "periodicDeviceAppointment"})
    for (const Value& r : run.rows(entity, where, binds)) run.update(entity, r, Value{{"TechnicianId", target}});
  return run.report();
}

// The tablet's next synchronisation resends everything: the technician's appointments not
// validated are marked as not yet sent to the application, so the sync sends them again with
// the articles, tariffs and installed base they name.
Value technicianTabletReplacement(ToolRun& run) {
  const std::string technician = *run.id("technicianId", "technician", true);
  run.touch("appointment");
  for (const Value& a : run.rows("appointment", "\"TechnicianId\" = ? AND (\"Validated\" IS NULL OR \"Validated\" = 0)", {technician}))
    run.update("appointment", a, Value{{"ExportedToApp", false}});
  return run.report();
}

}  // namespace

const std::vector<ToolEntry>& entries() {
  static const std::vector<ToolEntry> kEntries = {
      {"clientLastInterventionDateRefresh", clientLastInterventionDateRefresh},
      {"reducedVatRateApplication", reducedVatRateApplication},
      {"clientTurnoverAndBalanceRecompute", clientTurnoverAndBalanceRecompute},
      {"clientAccountingAccountReload", clientAccountingAccountReload},
      {"siteTechnicianReloadFromArea", siteTechnicianReloadFromArea},
      {"phoneBookRebuild", phoneBookRebuild},
      {"clientAuxiliaryCodeReset", clientAuxiliaryCodeReset},
      {"obsoleteSepaMandateReset", obsoleteSepaMandateReset},
      {"technicianReplacement", technicianReplacement},
      {"technicianTabletReplacement", technicianTabletReplacement},
  };
  return kEntries;
}

}  // namespace vorlane::devserver::tools::client_tools
