/*
 * Answers the request to e-mail a completed quotation by building the message, keeping it in the
 * outbox and then stamping the quotation. The route checks the path, the id, the quotation's
 * state, the outbox and the payer's address in that order, and each failed check returns its own
 * refusal before anything is written. The helpers in the inner namespace turn store records into
 * lines of text, which textPdf makes into the attachment. The stamp comes last because it must
 * follow a mail that was really kept.
 */
#include "mail/quotation_mail.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>

#include "actions/action_support.hpp"
#include "store/clock.hpp"
#include "mail/text_pdf.hpp"

namespace vorlane::devserver {
namespace quotation_mail {

using actions::entity;
using actions::flag;
using actions::isUuid;
using actions::number;
using actions::refuse;
using actions::reply;
using actions::text;

// 1234.5 as "1234,50"
std::string amount(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  std::string out = buffer;
  // "%.2f" writes no thousands separator, so the decimal point is the one '.' there is to replace.
  std::replace(out.begin(), out.end(), '.', ',');
  return out;
}

// Text made only of blanks gives an empty string. Otherwise both searches find a character, so the
// length is at least 1: " a@b " has first 1 and last 3, hence 3 characters.
std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// The large page size asks for the lines in a single fetch. The stable sort leaves lines with the
// same Position in the order in which they were fetched.
std::vector<Value> linesOf(EntityStore& store, const std::string& quotationId, const Principal& who) {
  Value filter{{"Operator", "AND"}, {"Conditions", Value::array({Value{{"Rule", Value{{"QuotationId", quotationId}}}}})}};
  std::vector<Value> lines = actions::recordsOf(store.fetch(entity("quotationLine"), Value{{"Filters", filter}, {"PageSize", 100000}}, who));
  std::stable_sort(lines.begin(), lines.end(), [](const Value& a, const Value& b) { return text(a, "Position") < text(b, "Position"); });
  return lines;
}

// The client the quotation is addressed to: its paying client, else the client at the site.
std::optional<Value> payerOf(EntityStore& store, const Value& q, const Principal& who) {
  std::string clientId = text(q, "PayingClientId");
  if (clientId.empty()) {
    if (auto siteClient = store.get(entity("siteClient"), text(q, "SiteClientId"), who)) clientId = text(*siteClient, "ClientId");
  }
  // Without any client id there is nothing to look up; the route treats this like a client that is
  // not found and refuses for want of an address.
  if (clientId.empty()) return std::nullopt;
  return store.get(entity("client"), clientId, who);
}

std::vector<std::string> documentLines(const Value& q, const Value& client, const std::vector<Value>& lines) {
  std::vector<std::string> out;
  out.push_back("Devis " + text(q, "QuotationNumber"));
  // Keeps the day of a stamp: "2025-03-14T00:00:00" gives "2025-03-14". An empty date stays empty,
  // as substr from 0 accepts it.
  out.push_back("Date : " + text(q, "Date").substr(0, 10));
  out.push_back("Client : " + text(client, "Reference") + (text(q, "Recipient").empty() ? "" : " - " + text(q, "Recipient")));
  if (!text(q, "Name").empty()) out.push_back("Objet : " + text(q, "Name"));
  out.push_back("");
  for (const Value& line : lines) {
    std::string label = text(line, "Label");
    if (label.size() > 70) label = label.substr(0, 70);
    // A line with neither quantity nor amount prints as its label alone, without a row of zeros.
    // Others show the sum: 2 at 10.5 prints "2,00 x 10,50 = 21,00 EUR HT" after the label.
    if (number(line, "Quantity") == 0 && number(line, "Amount") == 0) {
      out.push_back(label);
      continue;
    }
    out.push_back(label + " : " + amount(number(line, "Quantity")) + " x " + amount(number(line, "NetPrice")) + " = " +
                  amount(number(line, "Amount")) + " EUR HT");
  }
  out.push_back("");
  out.push_back("Total HT : " + amount(number(q, "TotalAmountExcludingTax")) + " EUR");
  out.push_back("TVA : " + amount(number(q, "TotalVatAmount")) + " EUR");
  out.push_back("Total TTC : " + amount(number(q, "TotalAmountIncludingTax")) + " EUR");
  return out;
}

}  // namespace quotation_mail

std::optional<HttpResponse> quotationMailRoute(EntityStore& store, const HttpRequest& request, const Principal& who,
                                               const std::vector<std::string>& segs, ChangeLog& changes, const MailOutbox& outbox) {
  namespace qm = quotation_mail;
  using actions::entity;
  using actions::flag;
  using actions::isUuid;
  using actions::refuse;
  using actions::reply;
  using actions::text;
  if (request.method != "POST" || segs.size() != 3 || !iequals(segs[0], "quotation") || !iequals(segs[2], "send-email"))
    return std::nullopt;
  if (!isUuid(segs[1])) return refuse(400, "Identifiant de devis invalide", "BadQuotationId");
  auto q = store.get(entity("quotation"), segs[1], who);
  if (!q) return refuse(404, "Devis introuvable", "NotFound");
  if (!flag(*q, "Completed")) return refuse(409, "Le devis doit être terminé", "QuotationNotCompleted");
  // A server without a mail transport refuses, so that the quotation is never marked as
  // e-mailed (EmailDate, EmailUserId) when nothing left.
  if (!outbox.enabled()) return refuse(503, "Aucun serveur d'envoi d'e-mails n'est configuré", "EmailNotConfigured");
  auto client = qm::payerOf(store, *q, who);
  // Trimmed before the tests, so that an address of blanks is reported as missing and not as
  // invalid.
  const std::string to = client ? qm::trimmed(text(*client, "Email")) : std::string();
  if (to.empty()) return refuse(422, "Le client du devis n'a pas d'adresse email", "RecipientEmailMissing");
  if (!isMailAddress(to)) return refuse(422, "L'adresse email du client est invalide", "RecipientEmailInvalid");

  // This string hides any helper called number, which is why the total below is read through the
  // qualified actions::number.
  const std::string number = text(*q, "QuotationNumber");
  std::string agency;
  if (auto a = store.get(entity("agency"), text(*q, "AgencyId"), who)) agency = text(*a, "Name");
  MailMessage mail;
  mail.fromName = agency.empty() ? "Vorlane2" : agency;
  mail.from = "devis@vorlane-devserver.invalid";
  mail.to = to;
  mail.subject = "Devis " + number;
  mail.text = "Bonjour,\n\nVeuillez trouver ci-joint notre devis " + number + " d'un montant de " +
              qm::amount(actions::number(*q, "TotalAmountIncludingTax")) + " EUR TTC.\n\nCordialement,\n" + mail.fromName + "\n";
  // client needs no test here: `to` can be non-empty only when a client was found.
  mail.attachments.push_back({"Devis " + number + ".pdf", "application/pdf", textPdf(qm::documentLines(*q, *client, qm::linesOf(store, segs[1], who)), "Devis " + number)});
  // A mail that could not be kept ends the request here, before the stamp, so the quotation stays
  // unmarked and the call can be repeated.
  auto kept = outbox.keep(mail);
  if (!kept) {
    std::cerr << "vorlane-devserver: quotation mail not kept: " << kept.error().message << "\n";
    return refuse(500, "L'email n'a pas pu être envoyé", "EmailNotSent");
  }
  std::cerr << "vorlane-devserver: quotation mail kept in " << kept->string() << "\n";
  Value stamp{{"Id", segs[1]}, {"EmailDate", clockStamp("%Y-%m-%dT%H:%M:%S")}};
  // A principal without a user id leaves EmailUserId out of the change instead of writing an empty
  // one.
  if (!who.userId.empty()) stamp["EmailUserId"] = who.userId;
  store.change(entity("quotation"), Value::array({stamp}), who, changes);
  return reply(200, Value::object());
}

}  // namespace vorlane::devserver
