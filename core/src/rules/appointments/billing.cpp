// Who pays what on an appointment: the site's payers and their billing matrix, what the
// client and each payer are billed for, whether a client may get an appointment at all, and
// the analytic of an appointment line.
#include <algorithm>

#include "appointment_values.hpp"
#include "vorlane/rules/appointments.hpp"

namespace vorlane::rules {

using namespace appointments;

namespace {

// A payer row without rank sorts after the three ranked ones.
constexpr double UNRANKED_PAYER = 99;

double payerRank(const Record& row) {
  auto n = numberOf(member(row, "PayingClientNumber"));
  return n ? *n : UNRANKED_PAYER;
}

}  // namespace

// Only links with a PayingClientNumber above zero count as payers, and they come back as copies,
// lowest number first. Numbers 2, 1, 1 return as 1, 1, 2, the two equal rows keeping their store
// order. An empty site id or an absent store gives an empty list, so callers check for that before
// taking the first payer.
std::vector<Record> payerLinksOf(const RuleContext& ctx, std::string_view siteId) {
  std::vector<Record> out;
  store::StoreState links = ctx.getStore("siteClient");
  if (siteId.empty() || !links) return out;
  for (const auto& entry : links.itemsCache()) {
    const Record& row = *entry.record;
    if (refOf(row, "SiteId") == siteId && num(member(row, "PayingClientNumber")) > 0) out.push_back(row);
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const Record& a, const Record& b) { return payerRank(a) < payerRank(b); });
  return out;
}

// The result is a set of letters in fixed order: P for pieces, M for labour, D for travel. A type
// with InvoicePiece and InvoiceTravel gives "PD". A total guarantee gives an empty text, which
// also stops billableTypesForPayer from billing any payer.
std::string billableTypesForClient(const RuleContext& ctx, const Record* type, const Record* contract,
                                   std::string_view collectiveContractId) {
  if (!type) return {};
  bool totalGuarantee = false;
  // A collective contract id shuts out the individual contract altogether: even when its row is
  // not found, the guarantee stays false and the other branch is not tried.
  if (!collectiveContractId.empty()) {
    store::RecordPtr collective = lookupId(ctx, "collectiveContract", collectiveContractId);
    totalGuarantee = collective && isTrue(member(*collective, "TotalGuarantee"));
  } else if (isTrue(member(*type, "UnderContract")) && contract) {
    store::RecordPtr contractType = lookup(ctx, "contractType", *contract, "ContractTypeId");
    totalGuarantee = contractType && isTrue(member(*contractType, "TotalGuarantee"));
  }
  if (totalGuarantee) return {};
  std::string out;
  if (isTrue(member(*type, "InvoicePiece"))) out += 'P';
  if (isTrue(member(*type, "InvoiceLabour"))) out += 'M';
  if (isTrue(member(*type, "InvoiceTravel"))) out += 'D';
  return out;
}

// A payer takes a letter only if the client's types hold it and its own flag for maintenance or
// repair is on. With client types "PD" on a maintenance, a payer with PieceMaintenance and
// LabourMaintenance gets "P": labour is not billable and travel is not flagged.
std::string billableTypesForPayer(const Record* payer, const Record* type, std::string_view clientTypes,
                                  std::string_view contractPayingClientId) {
  if (clientTypes.empty() || !type || !payer || isTrue(member(*type, "NotChargeablepayingClient"))) return {};
  const bool maintenance = isTrue(member(*type, "Maintenance"));
  auto takes = [&](char letter, const char* maintenanceFlag, const char* repairFlag) {
    return clientTypes.find(letter) != std::string_view::npos &&
           isTrue(member(*payer, maintenance ? maintenanceFlag : repairFlag));
  };
  std::string out;
  // E does not come from the client's letters but from being the payer of the contract, though the
  // early return above still requires some client type to be billable.
  if (maintenance && !contractPayingClientId.empty() && refOf(*payer, "ClientId") == contractPayingClientId)
    out += 'E';
  if (takes('P', "PieceMaintenance", "PieceRepair")) out += 'P';
  if (takes('M', "LabourMaintenance", "LabourRepair")) out += 'M';
  if (takes('D', "TravelMaintenance", "TravelRepair")) out += 'D';
  return out;
}

// O lines follow the piece flag, having none of their own. E lines are billable under any known
// type, and other letters, such as C, are not.
bool isLineTypeBillableForInterventionType(std::string_view lineType, const Record* type) {
  if (lineType.empty() || !type) return false;
  if (lineType == "P" || lineType == "O") return isTrue(member(*type, "InvoicePiece"));
  if (lineType == "D") return isTrue(member(*type, "InvoiceTravel"));
  if (lineType == "M") return isTrue(member(*type, "InvoiceLabour"));
  return lineType == "E";
}

bool clientCoveredByPayerCollective(const RuleContext& ctx, std::string_view clientId,
                                    std::string_view payerClientId) {
  store::StoreState rows = ctx.getStore("collectiveContractClient");
  store::StoreState collectives = ctx.getStore("collectiveContract");
  if (clientId.empty() || payerClientId.empty() || !rows || !collectives) return false;
  for (const auto& entry : rows.itemsCache()) {
    if (refOf(*entry.record, "ClientId") != clientId) continue;
    const Record* collective = collectives.get(refOf(*entry.record, "CollectiveContractId"));
    if (collective && !isTrue(member(*collective, "Obsolete")) &&
        refOf(*collective, "PayingClientId") == payerClientId)
      return true;
  }
  return false;
}

// The blocked client is tested before the anomalies because the reason matters:
// UCL_APPOINTMENT_050 clears only the client for "blocked-input" and many more fields otherwise. A
// link or client that cannot be found does not block.
ClientBlock checkAppointmentClientBlocked(const RuleContext& ctx, std::string_view siteClientId) {
  store::RecordPtr link = lookupId(ctx, "siteClient", siteClientId);
  if (!link) return {};
  store::RecordPtr client = lookup(ctx, "client", *link, "ClientId");
  if (!client) return {};
  if (isTrue(member(*client, "BlockInput"))) return {true, "blocked-input"};
  const std::string clientId = idOf(*client);
  if (store::StoreState anomalies = ctx.getStore("anomaly")) {
    for (const auto& entry : anomalies.itemsCache()) {
      const Record& a = *entry.record;
      if (refOf(a, "ClientId") == clientId && isTrue(member(a, "BlockAppointment")) && !isTrue(member(a, "Processed")))
        return {true, "untreated-anomaly"};
    }
  }
  return {};
}

// No value means the line's analytic is to be left alone, as for E lines, which get theirs from
// the contract. Otherwise the first analytic whose Code matches the type's code wins, then the
// appointment's own AnalyticId.
std::optional<std::string> resolveAppointmentLineAnalyticId(const RuleContext& ctx, const Record& appointment,
                                                            const Record& line) {
  const std::string lineType = text(member(line, "Type"));
  if (lineType.empty() || lineType == "E") return std::nullopt;
  if (store::RecordPtr type = lookup(ctx, "interventionType", appointment, "InterventionTypeId")) {
    const char* codeField = lineType == "P"   ? "PieceAnalytic"
                            : lineType == "M" ? "LabourAnalytic"
                            : lineType == "D" ? "TravelAnalytic"
                            : lineType == "O" ? "OtherAnalytic"
                                              : nullptr;
    // A line type without a code field, such as C, has an empty code here and so goes straight to
    // the appointment's own analytic.
    const std::string code = codeField ? text(member(*type, codeField)) : std::string();
    if (store::StoreState analytics = ctx.getStore("analytic"); analytics && !code.empty())
      for (const auto& entry : analytics.itemsCache())
        if (text(member(*entry.record, "Code")) == code) return entry.id;
  }
  std::string own = refOf(appointment, "AnalyticId");
  if (own.empty()) return std::nullopt;
  return own;
}

}  // namespace vorlane::rules
