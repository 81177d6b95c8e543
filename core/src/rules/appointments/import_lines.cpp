// Lines an appointment imports: the selected lines of a customer order (under a header that
// names it, each billed as the intervention type bills it, with an optional deposit taken
// off), and one line per stock movement of material for the job (priced from the article,
// costed from the movement, kept out of the analysis).
#include <unordered_map>
#include <utility>

#include "line_values.hpp"
#include "vorlane/calc/money.hpp"
#include "vorlane/calc/positions.hpp"
#include "vorlane/engine/written.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

// "dd/mm/yyyy" of a date or date-time text; empty for anything else.
std::string frenchShortDate(const Value& v) {
  const std::string s = text(v);
  // Only the length and the two dashes are tested, so a time part is ignored: "2024-03-07T10:00"
  // gives "07/03/2024". The length test comes first because the indexes and substr calls need
  // those ten characters.
  if (s.size() < 10 || s[4] != '-' || s[7] != '-') return {};
  return s.substr(8, 2) + "/" + s.substr(5, 2) + "/" + s.substr(0, 4);
}

// Works on its own copy of the string and changes only the bytes A to Z, so the bytes of an
// accented UTF-8 letter pass through untouched.
std::string asciiLower(std::string s) {
  for (char& ch : s)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return s;
}

}  // namespace

// Builds all the lines and their payer links in memory first, then writes the lines in one batch
// and the links in a second one. The rule object is a function-local static: it is made on the
// first call and every later call returns the same one.
BusinessRule& UCL_APPOINTMENT_047_AppointmentAddQuotationLines() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& a, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        const std::string quotationId = paramText(params, "quotationId");
        const std::vector<std::string> selected = paramIds(params, "selectedLineIds");
        store::StoreState quotationLines = ctx.getStore("quotationLine");
        store::StoreState lines = ctx.getStore(LINES);
        store::StoreState links = ctx.getStore(LINKS);
        // Everything the import depends on is checked before a line is built, so a missing store,
        // an empty selection or an unknown order leaves the appointment untouched.
        if (quotationId.empty() || selected.empty() || !quotationLines || !lines || !links) return noChange();
        store::RecordPtr quotation = lookupId(ctx, "quotation", quotationId);
        store::RecordPtr interventionType = lookup(ctx, "interventionType", a, "InterventionTypeId");
        if (!quotation || !interventionType) return noChange();

        const std::string appointmentId = idOf(a);
        // The word opens the header label and comes back in lower case in the default deposit
        // label.
        const std::string word = text(ctx.getTypedValue("specific")) == "TRELM47" ? "Devis" : "Commande";
        const Value& orderDate = member(*quotation, "OrderDate");
        // The order date wins and the document's own date is the fallback. If the chosen one is
        // not in a date form, the result is empty and the label simply ends after "du ".
        const std::string date = frenchShortDate(isEmptyRef(orderDate) ? member(*quotation, "Date") : orderDate);
        const std::string number = text(member(*quotation, "QuotationNumber"));
        // This one value decides how priced lines are billed below: when it is set they get a link
        // to that payer, when it is empty they get the client's Invoice flag.
        const std::string quotationPayer = refOf(*quotation, "PayingClientId");
        store::RecordPtr siteClient = lookup(ctx, "siteClient", a, "SiteClientId");
        // These payers receive the comment lines only; priced lines and the deposit never use this
        // list.
        std::vector<std::string> sitePayers;
        for (const Record& p : payerLinksOf(ctx, siteClient ? refOf(*siteClient, "SiteId") : ""))
          if (std::string client = refOf(p, "ClientId"); !client.empty()) sitePayers.push_back(client);

        // One counter serves the headers, the lines without a copied parent and the deposit, so
        // the order in which they are built here is their order on the appointment.
        RootPositions positions(ctx, appointmentId);
        std::vector<Record> created;
        std::vector<std::pair<std::string, std::string>> newLinks;  // line id, payer
        // The id is assigned here, before anything is stored, so that children and payer links can
        // already refer to the line. It is read back from the vector because the fields have been
        // moved into it.
        auto newLine = [&](Record fields) {
          fields["Id"] = ctx.newRecordId();
          fields["AppointmentId"] = appointmentId;
          fields["Origin"] = orNull(member(*quotation, "QuotationNumber"));
          created.push_back(std::move(fields));
          return text(created.back()["Id"]);
        };
        // A header is a comment line, so it may carry the Invoice flag and a link to each site
        // payer together: the exclusivity rules skip type "C".
        auto header = [&](const std::string& label) {
          const std::string id = newLine(Record{{"Type", "C"},
                                                {"Quantity", 0},
                                                {"Level", 0},
                                                {"ParentId", nullptr},
                                                {"Position", positions.next()},
                                                {"Label", label},
                                                {"RtfLabel", label},
                                                {"Invoice", true}});
          for (const std::string& payer : sitePayers) newLinks.emplace_back(id, payer);
        };
        // The two escaped bytes are the UTF-8 degree sign. Number 1024 of 7 March 2024 gives
        // "Commande N° 1024 du 07/03/2024".
        header(word + " N\xC2\xB0 " + number + " du " + date);
        if (std::string reference = paramText(params, "customerReference"); !reference.empty())
          header("Vos ref. " + reference);

        std::vector<Record> sources;
        // A selected id that the store no longer holds is passed over and the other lines are
        // still imported.
        for (const std::string& id : selected)
          if (const Record* s = quotationLines.get(id)) sources.push_back(*s);
        // Both maps are keyed by the order line's id and filled at the end of each turn of the
        // loop. A child therefore finds its copied parent only if the parent came first, which is
        // the order the flattened tree has to provide.
        std::unordered_map<std::string, std::string> newIdOf;
        std::unordered_map<std::string, std::string> typeOf;
        for (const Value* source : calc::flattenLineTree(sources)) {
          const Record& s = *source;
          const std::string parent = refOf(s, "ParentId");
          // A parent that was not selected is not in the map. Its child then becomes a root line,
          // with no parent, level 0 and the next root position, and is billed in its own right
          // even if the parent was a works line.
          auto copiedParent = parent.empty() ? newIdOf.end() : newIdOf.find(parent);
          const bool hasParent = copiedParent != newIdOf.end();
          const std::string type = text(member(s, "Type"));
          const double sale = num(member(s, "SalePrice"));
          const double discount = num(member(s, "Discount"));
          const double quantity = num(member(s, "Quantity"));
          // The discount is a percentage: a sale price of 80 with a discount of 10 gives a net
          // price of 72, and a quantity of 3 gives a total of 216.
          const double net = calc::applyDiscount(sale, discount);
          const Value& rich = member(s, "RtfLabel");
          // Under a copied parent the line keeps its own position and level, with level 1 when
          // none is given. Without a rich label the plain one fills both fields. A comment takes
          // its total from the order line's Amount instead of price times quantity. Invoice starts
          // false and is decided below.
          Record fields{{"ParentId", hasParent ? Value(copiedParent->second) : Value(nullptr)},
                        {"Position", hasParent ? orNull(member(s, "Position")) : Value(positions.next())},
                        {"Level", hasParent ? (isMissing(member(s, "Level")) ? Value(1) : member(s, "Level")) : Value(0)},
                        {"Type", refOrNull(member(s, "Type"))},
                        {"ArticleId", refOrNull(member(s, "ArticleId"))},
                        {"Label", text(member(s, "Label"))},
                        {"RtfLabel", !isEmptyRef(rich) ? text(rich) : text(member(s, "Label"))},
                        {"Quantity", quantity},
                        {"UnitSalePrice", sale},
                        {"Discount", discount},
                        {"UnitNetPrice", net},
                        {"TotalAmount", type == "C" ? num(member(s, "Amount")) : calc::multiplyQuantity(net, quantity)},
                        {"VatId", refOrNull(member(s, "VatId"))},
                        {"CostPrice", num(member(s, "CostPrice"))},
                        {"AnalyticId", refOrNull(member(s, "AnalyticId"))},
                        {"Commission", num(member(s, "Commission"))},
                        {"SalespersonId", refOrNull(member(s, "SalespersonId"))},
                        {"DeviceId", refOrNull(member(a, "DeviceId"))},
                        {"OriginLine", nullptr},
                        {"Invoice", false}};
          // Components of a copied works line are billed through it.
          const bool component = hasParent && typeOf[parent] == "O";
          // A line that fails this test is still copied with its amounts, but gets neither the
          // flag nor a link.
          const bool billable = !isTrue(member(s, "NoTotal")) && !component;
          std::vector<std::string> payers;
          if (billable && type == "C") {
            fields["Invoice"] = true;
            payers = sitePayers;
          } else if (billable && isLineTypeBillableForInterventionType(type, interventionType.get())) {
            // It is one or the other, never both: creating a link on a priced line runs a rule
            // that clears the Invoice flag.
            if (!quotationPayer.empty())
              payers.push_back(quotationPayer);
            else
              fields["Invoice"] = true;
          }
          // The fields are moved away here, so any change to them must come before this call. The
          // links are only queued, since the line is not in the store yet.
          const std::string id = newLine(std::move(fields));
          for (const std::string& payer : payers) newLinks.emplace_back(id, payer);
          newIdOf[idOf(s)] = id;
          typeOf[idOf(s)] = type;
        }

        // Parameters that are not an object count as no deposit, and a zero deposit adds no line.
        const double deposit = params.is_object() ? num(member(params, "depositAmount")) : 0;
        if (deposit != 0) {
          std::string label = paramText(params, "depositLabel");
          // Without a label from the caller, order 1024 gives "Acompte commande 1024".
          if (label.empty()) label = "Acompte " + asciiLower(word) + " " + number;
          // The unit prices stay positive and the quantity of -1 carries the sign: a deposit of
          // 300 gives a total of -300, which lowers what is billed. The line follows the order's
          // payer, or the client if there is none, without asking the intervention type.
          const std::string id = newLine(Record{{"Type", "P"},
                                                {"ParentId", nullptr},
                                                {"Level", 0},
                                                {"Position", positions.next()},
                                                {"Label", label},
                                                {"RtfLabel", label},
                                                {"Quantity", -1},
                                                {"UnitSalePrice", deposit},
                                                {"UnitNetPrice", deposit},
                                                {"CostPrice", deposit},
                                                {"TotalAmount", -deposit},
                                                {"VatId", refOrNull(member(params, "depositVatId"))},
                                                {"Invoice", quotationPayer.empty()}});
          if (!quotationPayer.empty()) newLinks.emplace_back(id, quotationPayer);
        }

        // The lines have to be written before the links, because the link's creation rule looks
        // its line up in the store to clear the flag and drop other links.
        auto ids = lines.createItemsLocally(std::move(created), &txn);
        const int count = ids ? static_cast<int>(ids->size()) : 0;
        std::vector<Record> linkRows;
        // A queued link is kept only if its line really reached the store, so no link is left
        // pointing to a line that does not exist.
        for (const auto& l : newLinks)
          if (!l.first.empty() && lines.getById(l.first))
            linkRows.push_back(Record{{"AppointmentLineId", l.first}, {"PayingClientId", l.second}});
        if (!linkRows.empty())
          engine::requireWritten(links.createItemsLocally(std::move(linkRows), &txn), "the imported lines' payers");
        // The count takes in the headers and the deposit: two headers, five order lines and a
        // deposit give 8.
        return Record{{"QuotationId", quotationId}, {"_createdCount", count}};
      },
      "appointment-add-quotation-lines");
  return rule;
}

// Unlike the order import, this adds the lines one at a time, each followed by its links. The
// billing types, payers and VAT depend on the appointment alone, so they are worked out once
// before the loop.
BusinessRule& UCL_APPOINTMENT_048_AppointmentAddMovementLines() {
  static BusinessRule rule = makeRule(
      "appointment", {command()}, 0,
      [](const Record& a, std::string_view, RuleContext& ctx, TransactionContext& txn, const Value& params) -> Record {
        const std::vector<std::string> movementIds = paramIds(params, "movementIds");
        store::StoreState movements = ctx.getStore("movement");
        store::StoreState articles = ctx.getStore("article");
        AddedLines added(ctx, txn);
        if (movementIds.empty() || !added || !movements || !articles) return noChange();

        store::RecordPtr type = lookup(ctx, "interventionType", a, "InterventionTypeId");
        store::RecordPtr contract = lookup(ctx, "contract", a, "ContractId");
        const std::string collective = refOf(a, "CollectiveContractId");
        // The result is a string of type letters that is searched for a single letter: "PM" covers
        // "P" and "M" but not "D". It also goes into the payers' own check below.
        const std::string clientTypes = billableTypesForClient(ctx, type.get(), contract.get(), collective);
        store::RecordPtr siteClient = lookup(ctx, "siteClient", a, "SiteClientId");
        const std::vector<Record> payers = payerLinksOf(ctx, siteClient ? refOf(*siteClient, "SiteId") : "");
        store::RecordPtr client = siteClient ? lookup(ctx, "client", *siteClient, "ClientId") : nullptr;
        // All the lines of this import share the client's VAT, which is null when the site client
        // or its client is not found. The article's own VAT is not consulted.
        const Value clientVat = client ? refOrNull(member(*client, "VatId")) : Value(nullptr);
        const std::string appointmentId = idOf(a);
        RootPositions positions(ctx, appointmentId);

        for (const std::string& movementId : movementIds) {
          const Record* movement = movements.get(movementId);
          if (!movement) continue;
          const Record* article = articles.get(refOf(*movement, "ArticleId"));
          if (!article) continue;
          const std::string articleType = text(member(*article, "Type"));
          // A works article is billed under the letter "P", though the line itself keeps the type
          // "O".
          const std::string billing = articleType == "O" ? "P" : articleType;
          // The empty test is needed because searching for an empty string succeeds at position 0,
          // which would make an article without a type billable.
          const bool billable = !billing.empty() && clientTypes.find(billing) != std::string::npos;
          const double sale = num(member(*article, "SaleUnitPrice"));
          const double quantity = num(member(*movement, "Quantity"));
          const double net = calc::applyDiscount(sale, 0);
          // The line is started only after both lookups have succeeded, so a skipped movement
          // leaves no gap in the root positions.
          Record line = rootLine(appointmentId, positions);
          line["Type"] = refOrNull(member(*article, "Type"));
          line["ArticleId"] = idOf(*article);
          line["Label"] = text(member(*article, "Label"));
          line["RtfLabel"] = text(member(*article, "Label"));
          line["Quantity"] = quantity;
          line["UnitSalePrice"] = sale;
          line["UnitNetPrice"] = net;
          line["TotalAmount"] = calc::multiplyQuantity(net, quantity);
          line["VatId"] = clientVat;
          line["CostPrice"] = num(member(*movement, "Price"));
          line["IgnoreForAnalysis"] = true;
          line["Invoice"] = billable;
          line["SalespersonId"] = refOrNull(member(a, "SalespersonId"));
          // The id comes back empty when the line could not be added, and no link may then be
          // made.
          const std::string id = added.add(std::move(line));
          // Payers only take over what the client would be billed for: if the client's types leave
          // the letter out, no payer is tried.
          if (!billable || id.empty()) continue;
          // The link's own rule clears Invoice and keeps only the newest link.
          for (int rank = 1; rank <= 3; ++rank) {
            // Under a collective contract only the payer of rank 1 can be linked. Otherwise the
            // ranks are tried upwards, and since the newest link is the one kept, the highest rank
            // that accepts the type wins: if 1 and 3 accept it, the line ends with payer 3.
            if (rank > 1 && !collective.empty()) break;
            auto payer = payerOfRank(payers, rank);
            if (payer && billableTypesForPayer(&*payer, type.get(), clientTypes, {}).find(billing) != std::string::npos)
              added.link(id, refOf(*payer, "ClientId"));
          }
        }
        return added.result();
      },
      "appointment-add-movement-lines");
  return rule;
}

}  // namespace vorlane::rules
