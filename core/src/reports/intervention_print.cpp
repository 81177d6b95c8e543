// The intervention order print (its report once the appointment is validated): the client and
// the site, the contract and the device's history, the devices, the appointment, its lines, the
// report and the checks.
#include "document_print_support.hpp"

#include <algorithm>

#include "vorlane/text/collation.hpp"

namespace vorlane::reports::docprint {
namespace {

// Empty parts are skipped before the separator is added, so a missing field leaves no doubled or
// trailing separator: {"", "Paris"} gives "Paris", and {"75001", "Paris"} gives "75001 Paris".
// When all parts are empty the result is empty, which the callers test to choose a fallback.
std::string joinParts(std::initializer_list<std::string> list, const char* separator = " ") {
  std::string out;
  for (const auto& p : list) {
    if (p.empty()) continue;
    if (!out.empty()) out += separator;
    out += p;
  }
  return out;
}

// The label is wrapped into cell parts here, but the value is stored as given, so callers pass one
// that is already in that form, from textParts, parts or an array of cells.
Value kvPair(std::string label, Value value) { return Value{{"label", parts({t(std::move(label))})}, {"value", std::move(value)}}; }
Value textParts(std::string text) { return parts({t(std::move(text))}); }
std::string orDash(std::string text) { return text.empty() ? "\u2014" : text; }

// Accepts null, so callers can pass the result of a failed lookup straight in. A blank
// WorkOrderCode falls back to the Name, and the result is empty when there is no technician.
std::string technicianCode(const Value* technician) {
  if (!technician) return "";
  std::string code = textField(*technician, "WorkOrderCode");
  return code.empty() ? textField(*technician, "Name") : code;
}

// A load of the intervention order's task n: its tasks, in the binding's order, are the lines,
// the site, the client, the contract, the appointment's device, the site's devices, the checks,
// the intervention checks, the device's earlier appointments, the intervention type, the
// technician and the agencies.
LoadSpec task(int n, LoadSpec load) {
  // Several loads may carry the same number: the site and its address both run under 1, though
  // they sit in different waves of the plan.
  load.task = n;
  return load;
}

}  // namespace

// Builds the items in print order, and that order is the layout of the page. The Validated flag
// switches between the order and its report: it changes the header and title, adds the arrival and
// departure, and decides whether the checks to do may print. Related records are looked up in the
// stores that interventionPlan loads, so a new lookup here needs its load there. A lookup that
// finds nothing leaves its part blank or dashed and the print goes on.
Value buildIntervention(const ReportInput& input, const Value& appt) {
  store::StoreRegistry& stores = input.stores;
  const bool report = isTrueField(appt, "Validated");
  const std::string number = textField(appt, "AppointmentNumber");
  const std::string start = textField(appt, "StartDatetime");
  const std::string id = textField(appt, "Id");
  Value items = Value::array();

  // The shared header item is built first, then its id and date are replaced: the date is the
  // start of the appointment, or today's when it has none.
  Value header = documentHeaderItem(appt, input, report ? "CRI" : "Bon d'intervention", "AppointmentNumber", false);
  header["id"] = "agency-header";
  header["date"] = start.empty() ? input.today : start;
  items.push_back(std::move(header));

  // The number is added only when there is one, so an unnumbered appointment does not end its
  // title with a bare "N°".
  const std::string title = std::string(report ? "COMPTE RENDU D'INTERVENTION" : "BON D'INTERVENTION") + (number.empty() ? "" : " N° " + number);
  Value callFrame = frame("", Value::array(), "ghost");
  callFrame["labelWidth"] = "35%";
  callFrame["pairs"] = Value::array({kvPair("Appel du", textParts(reportDate(textField(appt, "InputDatetime")))),
                                     kvPair("Référence", textParts(textField(appt, "Requestor")))});
  items.push_back(Value{{"kind", "frames"}, {"id", "title-bar"}, {"frames", Value::array({frame("", Value::array({infoLine("title", title)}), "ghost"), std::move(callFrame)})}});

  // The client and the site.
  const auto siteClient = cached(stores, "siteClient", textField(appt, "SiteClientId"));
  const auto site = siteClient ? cached(stores, "site", textField(*siteClient, "SiteId")) : nullptr;
  const auto address = site ? cached(stores, "address", textField(*site, "AddressId")) : nullptr;
  const auto client = siteClient ? cached(stores, "client", textField(*siteClient, "ClientId")) : nullptr;
  const std::string siteAddress = address ? joinParts({textField(*address, "Address1"), textField(*address, "AdditionalAddress")}) : "";
  const std::string zip = address ? textField(*address, "Zip") : "", city = address ? textField(*address, "City") : "";
  // These stay empty when there is no client, and the frames below are still built from them.
  std::string clientName, phone, email, reference;
  if (client) {
    // A natural person's name is tried first. The legal entity is read when that gives nothing,
    // which covers both a missing person record and one whose civility and names are all blank.
    if (auto person = cached(stores, "physicalEntity", textField(*client, "PhysicalEntityId")))
      clientName = joinParts({textField(*person, "Civility"), textField(*person, "FirstName"), textField(*person, "LastName")});
    if (clientName.empty())
      if (auto legal = cached(stores, "legalEntity", textField(*client, "LegalEntityId"))) clientName = textField(*legal, "Name");
    // The first number that is filled in wins, in the order home, mobile, office; the later fields
    // are then not read.
    for (const char* f : {"HomePhone", "MobilePhone", "OfficePhone"})
      if (phone.empty()) phone = textField(*client, f);
    email = textField(*client, "Email");
    reference = textField(*client, "Reference");
    // The client's Id stands in for a blank reference, so the frame title below still identifies
    // the client. The plain "Client" title is left for the case where both are empty or no client
    // was found.
    if (reference.empty()) reference = textField(*client, "Id");
  }
  Value clientLines = Value::array({infoLine("title", clientName), infoLine("text", siteAddress), infoLine("text", joinParts({zip, city})),
                                    infoLine("muted", phone), infoLine("muted", email)});
  std::string siteName = site ? textField(*site, "Name") : "";
  // This must come after the client's name has been worked out, since a site without a name of its
  // own is shown under that name.
  if (siteName.empty()) siteName = clientName;
  items.push_back(framesItem(Value::array(
      {frame(reference.empty() ? "Client" : "Client (" + reference + ")", std::move(clientLines)),
       frame("Site intervention", Value::array({infoLine("title", siteName), infoLine("text", siteAddress), infoLine("text", joinParts({zip, city}))}))})));
  // Replaces the id of the item just pushed, so it has to stay directly after that push_back.
  items.back()["id"] = "client-site";

  // The contract, and the device's history when asked.
  Value contractFrame = frame("Contrat", Value::array(), "outlined");
  // Without a contract the frame is still printed, with one muted sentence in place of the pairs.
  if (auto contract = cached(stores, "contract", textField(appt, "ContractId"))) {
    // An absent amount prints a dash while an amount of zero prints as money, so the reader can
    // tell "not entered" from "nothing to pay".
    const auto money = [&](std::string_view field) {
      const auto v = num(*contract, field);
      return v ? parts({Cell::money(*v)}) : textParts("\u2014");
    };
    // Up to two cells: the amount, then the paid mark. The mark takes a leading space only when an
    // amount precedes it, so the cell reads as the amount followed by " PAYÉ", or as "PAYÉ" alone.
    Value ttc = Value::array();
    if (const auto v = num(*contract, "AmountIncludingTax")) ttc.push_back(cellJson(Cell::money(*v)));
    if (isTrueField(*contract, "MaintenanceDone")) ttc.push_back(cellJson(t(ttc.empty() ? "PAYÉ" : " PAYÉ")));
    contractFrame["labelWidth"] = "45%";
    contractFrame["pairs"] = Value::array({kvPair("N° contrat", textParts(orDash(textField(*contract, "ContractNumber")))),
                                           kvPair("Souscription", textParts(orDash(reportDate(textField(*contract, "SubscriptionDate"))))),
                                           kvPair("Échéance", textParts(orDash(reportDate(textField(*contract, "Deadline"))))),
                                           kvPair("Dernier entretien", textParts(orDash(reportDate(textField(*contract, "LastMaintenance"))))),
                                           kvPair("Prochain entretien", textParts(orDash(reportDate(textField(*contract, "NextMaintenance"))))),
                                           kvPair("Contrat HT", money("AmountWithoutTax")), kvPair("TVA", money("AmountVat")),
                                           kvPair("TTC", std::move(ttc))});
  } else {
    contractFrame["lines"] = Value::array({infoLine("muted", "Aucun contrat lié à ce rendez-vous.")});
  }
  const std::string deviceId = textField(appt, "DeviceId");
  // With the history, the contract frame shares its item with a second frame; without it, the
  // contract goes out alone in an item marked as a row. The contract frame is moved into one or
  // the other, so it must not be used after this block.
  if (booleanParam(input.params, "showServiceHistory")) {
    std::vector<store::RecordPtr> earlier;
    // The test on deviceId matters: without it, an appointment that has no device would match each
    // other appointment that has none, and they would show as one device's history.
    if (store::EntityStore* s = stores.getStoreByName("appointment"); s && !deviceId.empty())
      for (auto& a : s->getItems()) {
        // Leaves out other devices' appointments and the one being printed, which is in the same
        // store.
        if (textField(*a, "DeviceId") != deviceId || textField(*a, "Id") == id) continue;
        const std::string when = textField(*a, "StartDatetime");
        // Keeps what started strictly before this appointment. The dates are compared as text,
        // which follows time as long as both are written year first in the same form. When either
        // date is missing there is nothing to compare and the appointment is kept.
        if (!start.empty() && !when.empty() && !(when < start)) continue;
        earlier.push_back(std::move(a));
      }
    // Newest first, appointments without start last.
    stableSortByKey(earlier, [](const store::RecordPtr& a) { return textField(*a, "StartDatetime"); },
                    [](const std::string& a, const std::string& b) {
                      // A positive result puts a after b, so an empty date goes to the end.
                      // Comparing b with a, not a with b, is what turns the order to newest first.
                      if (a.empty() != b.empty()) return a.empty() ? 1 : -1;
                      return b.compare(a);
                    });
    // Cutting after the sort keeps the ten most recent. The size test is needed because resize on
    // a shorter list would pad it with null records, which the loop below dereferences.
    if (earlier.size() > 10) earlier.resize(10);
    Value history = frame("Historique", Value::array(), "outlined");
    if (earlier.empty()) {
      history["lines"] = Value::array({infoLine("muted", "Aucun historique.")});
    } else {
      Value rows = Value::array();
      for (const auto& a : earlier) {
        const auto tech = cached(stores, "technician", textField(*a, "TechnicianId"));
        rows.push_back(Value{{"date", reportDate(textField(*a, "StartDatetime"))},
                             {"technician", technicianCode(tech.get())},
                             {"description", textField(*a, "InterventionReason")}});
      }
      history["history"] = std::move(rows);
    }
    items.push_back(Value{{"kind", "frames"}, {"id", "contract-history"}, {"frames", Value::array({std::move(contractFrame), std::move(history)})}});
  } else {
    items.push_back(Value{{"kind", "frames"}, {"id", "contract"}, {"row", true}, {"frames", Value::array({std::move(contractFrame)})}});
  }

  // The devices of the site, the current one first.
  Value devices = Value::array();
  // The site is required because the filter reads its Id; without one the device list stays empty,
  // and the frame still prints for the observations.
  if (store::EntityStore* s = stores.getStoreByName("device"); s && site) {
    std::vector<store::RecordPtr> list;
    for (auto& d : s->getItems())
      if (textField(*d, "SiteId") == textField(*site, "Id")) list.push_back(std::move(d));
    // Moves the appointment's device to the front and leaves the others in the order the store
    // gave them, which a plain partition would not promise.
    std::stable_partition(list.begin(), list.end(), [&](const store::RecordPtr& d) { return textField(*d, "Id") == deviceId; });
    for (const auto& d : list) {
      const auto brand = cached(stores, "deviceBrand", textField(*d, "DeviceBrandId"));
      const auto type = cached(stores, "deviceType", textField(*d, "DeviceTypeId"));
      devices.push_back(Value{{"isCurrent", textField(*d, "Id") == deviceId},
                              {"marque", brand ? textField(*brand, "Label") : ""},
                              {"type", type ? textField(*type, "Label") : ""},
                              {"energie", ""},
                              {"numeroSerie", textField(*d, "SerialNumber")},
                              {"miseEnService", reportDate(textField(*d, "CommissioningDate"))}});
    }
  }
  Value devicesFrame = frame("", Value::array(), "outlined");
  devicesFrame["devices"] = std::move(devices);
  // The appointment's comment travels in the same frame as the devices, so it prints even when the
  // site has none.
  devicesFrame["observations"] = textField(appt, "AppointmentComment");
  items.push_back(Value{{"kind", "frames"}, {"id", "devices-obs"}, {"frames", Value::array({std::move(devicesFrame)})}});

  // The appointment itself.
  const auto dayPart = num(appt, "DayPart");
  // Kept beyond this block: the checks to do, further down, are chosen by this intervention type.
  const auto type = cached(stores, "interventionType", textField(appt, "InterventionTypeId"));
  const auto technician = cached(stores, "technician", textField(appt, "TechnicianId"));
  Value details = Value::array({kvPair("Date", textParts(reportDate(start))),
                                kvPair("Tranche horaire", textParts(dayPart == 0.0 ? "Matin" : dayPart == 1.0 ? "Après-midi" : "Journée")),
                                kvPair("Motif", textParts(textField(appt, "InterventionReason"))),
                                kvPair("Type", textParts(orDash(type ? textField(*type, "Label") : ""))),
                                kvPair("Technicien", textParts(orDash(technicianCode(technician.get()))))});
  if (report) {
    // When the client was absent, the arrival row says so in place of an hour and the departure
    // row is dropped.
    const bool absent = isTrueField(appt, "ClientAbsent");
    details.push_back(kvPair("Arrivée", textParts(absent ? "Absent" : textField(appt, "ArrivalHour"))));
    if (!absent) details.push_back(kvPair("Départ", textParts(textField(appt, "DepartureHour"))));
  }
  Value detailFrame = frame("", Value::array());
  detailFrame["labelWidth"] = "30%";
  detailFrame["pairs"] = std::move(details);
  // The first frame holds an empty line and no border text; it takes the first place in the item
  // so that the details come second.
  items.push_back(Value{{"kind", "frames"},
                        {"id", "appt-details"},
                        {"frames", Value::array({frame("", Value::array({infoLine("muted", "")}), "ghost"), std::move(detailFrame)})}});

  // The lines and the totals.
  std::vector<LineDescriptor> lines;
  VatBuckets buckets;
  // Turns each appointment line into a descriptor for the shared line table, and collects VAT
  // amounts on the way. The printed net price is the line's UnitSalePrice, and the unit is cleared
  // so that the quantity stands alone.
  for (const auto& l : childrenOf(stores, "appointmentLine", "AppointmentId", id)) {
    LineDescriptor d = descriptorOf(*l, stores);
    d.unit.clear();
    const bool comment = d.type == "C";
    d.quantity = num(*l, "Quantity");
    d.priceNet = num(*l, "UnitSalePrice");
    d.amount = num(*l, "TotalAmount");
    // Comment lines, of type "C", are text only, so both their quantity and their amounts are
    // hidden.
    d.showQuantity = d.showAmounts = !comment;
    // Only lines without a parent are counted; adding components too would count them beside the
    // line they belong to. A line with no VAT rate goes under rate 0. This must run before the
    // descriptor is moved into the list.
    if (!d.parentId && !comment) buckets.add(d.vatRate.value_or(0), d.amount);
    lines.push_back(std::move(d));
  }
  // An appointment without lines prints no table at all, not an empty one.
  if (!lines.empty()) {
    LineTableOptions o;
    // VAT and prices are shown here whatever the parameters say; the parameter governs just the
    // detail of the components.
    o.showVat = true;
    o.showPrices = true;
    o.detailComponents = booleanParam(input.params, "detailOuvrage");
    items.push_back(linesGroupJson(buildArticleLinesGroup(lines, o)));
  }
  Value reportFrames = Value::array();
  // Decided: the "Compte rendu" parameter is honoured; off, only the compact totals print.
  const Value& withReport = member(input.params, "showCompteRendu");
  // Only an explicit boolean false hides the frame. A missing parameter, or one of another type,
  // counts as on.
  if (!(withReport.is_boolean() && !withReport.get<bool>())) {
    Value reportFrame = frame("Compte Rendu", Value::array(), "outlined");
    // The text typed in the report is escaped because the html field takes markup. With no text,
    // emptyMm is set in place of html, to leave blank room in the frame.
    if (const std::string text = textField(appt, "Report"); !text.empty())
      reportFrame["html"] = escapeHtmlText(text);
    else
      reportFrame["emptyMm"] = 30;
    reportFrames.push_back(std::move(reportFrame));
  }
  Value totalsFrame = frame("", Value::array(), "ghost");
  // The three totals are read from the appointment and not summed from the lines above, so they
  // match the stored record even if no line was loaded.
  Value compact{{"ht", zero(appt, "TotalAmountWithoutTax")}, {"vat", zero(appt, "Vat")}, {"ttc", zero(appt, "TotalAmountIncludingTax")}};
  // The buckets serve only to find the VAT rate. When they do not give a single one, the key is
  // left out and the VAT amount prints without a rate.
  if (const auto single = buckets.getSums().singleTauxRate) compact["vatRate"] = *single;
  totalsFrame["compact"] = std::move(compact);
  reportFrames.push_back(std::move(totalsFrame));
  items.push_back(Value{{"kind", "frames"}, {"id", "report-totals"}, {"row", true}, {"frames", std::move(reportFrames)}});

  // The checks: answers entered, or the checks to do before the visit.
  struct Group {
    std::string label;
    std::vector<store::RecordPtr> checks;
  };
  std::vector<Group> groups;
  if (store::EntityStore* s = stores.getStoreByName("check")) {
    // Maps a device id to a position in groups. Positions are used because groups grows during the
    // loop, and a pointer to one of its elements could be left dangling.
    std::map<std::string, std::size_t> byDevice;
    for (auto& c : s->getItems()) {
      // Checks without an answer are skipped before a group is made, so no group can be empty and
      // groups.empty() means that nothing was answered.
      if (textField(*c, "AppointmentId") != id || isBlankHtml(textField(*c, "Value"))) continue;
      const std::string device = textField(*c, "DeviceId");
      // The size taken before the push is the position the new group will have. The first check of
      // device A gets 0 and creates group 0; a second check of A finds 0 again and is added to it;
      // device B then gets 1.
      auto [at, fresh] = byDevice.try_emplace(device, groups.size());
      if (fresh) {
        std::string label;
        if (auto d = cached(stores, "device", device)) {
          const auto labelOf = [&](const char* storeName, const char* field) {
            auto r = cached(stores, storeName, textField(*d, field));
            return r ? textField(*r, "Label") : std::string();
          };
          const std::string serial = textField(*d, "SerialNumber");
          label = joinParts({labelOf("deviceBrand", "DeviceBrandId"), labelOf("deviceCategory", "DeviceCategoryId"),
                             labelOf("deviceType", "DeviceTypeId"), serial.empty() ? "" : "N° " + serial, textField(*d, "Location")});
          // A device that exists but has nothing to describe it gets a generic label, which keeps
          // it apart from the checks that have no device.
          if (label.empty()) label = "Appareil";
        }
        groups.push_back({label, {}});
      }
      groups[at->second].checks.push_back(std::move(c));
    }
  }
  // Sorting is possible only now that the loop is over, since it changes the positions byDevice
  // recorded. The group without a label comes first and the others follow in collation order;
  // equal labels keep the order in which they were met.
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.label.empty() != b.label.empty()) return a.label.empty();
    return text::compareText(a.label, b.label) < 0;
  });
  // Three outcomes: the answers when they are asked for and exist; else, on an unvalidated order,
  // the checks to do; else nothing. An order that has answers but has showControles off therefore
  // still prints the checks to do.
  if (booleanParam(input.params, "showControles") && !groups.empty()) {
    std::string html;
    for (auto& g : groups) {
      // The pair is compared by Order first, and Number decides between checks of equal Order.
      stableSortByKey(g.checks, [](const store::RecordPtr& c) { return std::pair{zero(*c, "Order"), zero(*c, "Number")}; },
                      [](const std::pair<double, double>& a, const std::pair<double, double>& b) { return a < b ? -1 : (b < a ? 1 : 0); });
      html += g.label.empty() ? "<p><u><b>Contrôles :</b></u></p>" : "<p><u><b>Contrôles " + escapeHtmlText(g.label) + " :</b></u></p>";
      for (const auto& c : g.checks) {
        // The value is escaped before the bold tags of an alert are put around it; escaping
        // afterwards would print the tags as text.
        const std::string value = escapeHtmlText(textField(*c, "Value"));
        html += "<div>" + escapeHtmlText(textField(*c, "Label")) + " : " + (isTrueField(*c, "IsAlert") ? "<b>" + value + "</b>" : value) + "</div>";
      }
    }
    Value f = frame("Contrôles effectués", Value::array(), "outlined");
    f["html"] = std::move(html);
    items.push_back(Value{{"kind", "frames"}, {"id", "controles"}, {"frames", Value::array({std::move(f)})}});
  } else if (!report) {
    std::vector<store::RecordPtr> todo;
    // Takes the checks of this intervention type that are tied to neither a device category nor a
    // collective contract. With no intervention type found, the list stays empty and no frame is
    // printed.
    if (store::EntityStore* s = stores.getStoreByName("interventionCheck"); s && type)
      for (auto& c : s->getItems())
        if (textField(*c, "InterventionTypeId") == textField(*type, "Id") && textField(*c, "DeviceCategoryId").empty() &&
            textField(*c, "CollectiveContractId").empty())
          todo.push_back(std::move(c));
    // The Id settles equal positions, so the print order does not depend on the order of the
    // store.
    stableSortByKey(todo, [](const store::RecordPtr& c) { return std::pair{zero(*c, "Position"), textField(*c, "Id")}; },
                    [](const auto& a, const auto& b) { return a < b ? -1 : (b < a ? 1 : 0); });
    if (!todo.empty()) {
      std::string html;
      for (const auto& c : todo) html += "<div>" + escapeHtmlText(textField(*c, "Label")) + "</div>";
      Value f = frame("Contrôles", Value::array(), "outlined");
      f["html"] = std::move(html);
      items.push_back(Value{{"kind", "frames"}, {"id", "controles-todo"}, {"frames", Value::array({std::move(f)})}});
    }
  }
  if (report) {
    const auto fixed = [&](const char* itemId, const char* titleText, const char* sentence) {
      Value f = frame(titleText, Value::array(), "outlined");
      f["html"] = std::string("<em>") + sentence + "</em>";
      items.push_back(Value{{"kind", "frames"}, {"id", itemId}, {"frames", Value::array({std::move(f)})}});
    };
    if (booleanParam(input.params, "showAnomalies")) fixed("anomalies", "Anomalies détectées", "Aucune anomalie enregistrée.");
    if (booleanParam(input.params, "showMesures")) fixed("mesures", "Mesures / Relevés", "Aucune mesure relevée.");
  }
  items.push_back(Value{{"kind", "endText"}, {"id", "end-text"}});
  items.push_back(signaturesItem("Signature technicien", "Signature client"));
  return items;
}

LoadPlan interventionPlan() {
  using M = LoadSpec::Mode;
  // Each inner list is a wave, and a load takes its keys from the ids of the selection or from a
  // field of a named load in an earlier wave. The longest chain sets the number of waves: record,
  // siteClients, sites, devices, then the brand of those devices, which makes five. Moving a load
  // up beside the one it reads would leave it without its keys. An empty name marks a load that no
  // other one refers to.
  return {{{"record", "appointment", M::ByValue, "Id", "selection"}, task(11, {"", "agency", M::Table, "", "", AGENCIES_PAGE_SIZE}),
           {"", "vat", M::Table, "", "", LABEL_TABLE_PAGE_SIZE}},
          {{"siteClients", "siteClient", M::ByValue, "Id", "record.SiteClientId"},
           task(0, {"lines", "appointmentLine", M::Children, "AppointmentId", "selection"}),
           task(3, {"", "contract", M::ByValue, "Id", "record.ContractId"}),
           task(4, {"device", "device", M::ByValue, "Id", "record.DeviceId"}),
           task(6, {"", "check", M::Children, "AppointmentId", "selection"}),
           task(7, {"", "interventionCheck", M::Children, "InterventionTypeId", "record.InterventionTypeId"}),
           task(8, {"history", "appointment", M::Children, "DeviceId", "record.DeviceId"}),
           task(9, {"", "interventionType", M::ByValue, "Id", "record.InterventionTypeId"}),
           task(10, {"", "technician", M::ByValue, "Id", "record.TechnicianId"})},
          {task(1, {"sites", "site", M::ByValue, "Id", "siteClients.SiteId"}),
           task(2, {"clients", "client", M::ByValue, "Id", "siteClients.ClientId"}),
           task(0, {"", "article", M::ByValue, "Id", "lines.ArticleId"}),
           task(8, {"", "technician", M::ByValue, "Id", "history.TechnicianId"}),
           task(4, {"", "deviceBrand", M::ByValue, "Id", "device.DeviceBrandId"}),
           task(4, {"", "deviceType", M::ByValue, "Id", "device.DeviceTypeId"})},
          {task(1, {"", "address", M::ByValue, "Id", "sites.AddressId"}),
           task(2, {"", "physicalEntity", M::ByValue, "Id", "clients.PhysicalEntityId"}),
           task(2, {"", "legalEntity", M::ByValue, "Id", "clients.LegalEntityId"}),
           task(5, {"devices", "device", M::Children, "SiteId", "sites.Id"})},
          {task(5, {"", "deviceBrand", M::ByValue, "Id", "devices.DeviceBrandId"}),
           task(5, {"", "deviceType", M::ByValue, "Id", "devices.DeviceTypeId"}),
           task(5, {"", "deviceCategory", M::ByValue, "Id", "devices.DeviceCategoryId"})}};
}

}  // namespace vorlane::reports::docprint
