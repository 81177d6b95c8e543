// The two documents whose lines the line-filling commands write: their stores, the field that
// ties a line to its document, their spellings of the line's price fields, the defaults of a
// new contract line, and where their billing of a contract differs.
#pragma once

#include <string_view>

#include "../shared/rule_names.hpp"
#include "vorlane/engine/engine.hpp"
#include "vorlane/model/value.hpp"

namespace vorlane::rules::line_filling {

using namespace shared::rule_names;

struct LineDocument {
  std::string_view entity;         // the document's endpoint
  std::string_view lineStore;      // its lines' endpoint
  std::string_view documentField;  // the line's link to its document
  std::string_view salePrice, netPrice, amount;
  Record (*lineDefaults)(std::string_view documentId, std::string_view position);

  // ---- How the document bills a contract.
  // The contract's devices count only while under an active contract.
  bool activeDevicesOnly;
  // The user may ask for the devices (withDevices) and name the block (customLabel), and the
  // devices are detailed when asked for or more than one; otherwise they are detailed when
  // more than one of them is priced (NetPrice not 0).
  bool userOptions;
  // A client grouping by intervention still lists the detailed devices, as comment lines
  // under the total, rather than getting the total alone.
  bool groupedClientListsDevices;
  // The document's PriceIncludingTax prices the total from the amount including tax.
  bool totalFollowsPriceIncludingTax;
  // The amount billed is the visit's share (an appointment's distribution) rather than the
  // invoice's.
  bool amountPerVisit;
  // The client is the document's payer first (else its site-client's client), rather than
  // the site-client's client.
  bool clientIsPayer;
  // An empty sale type takes the contract type's (with its analytic), returned as header
  // updates.
  bool saleTypeFromContractType;
  // Device-park lines are loaded into the appointment made from the document, and its
  // device lines carry the document's technician.
  bool parcForAppointment;
};

const LineDocument& quotationLines();
const LineDocument& invoiceLines();

}  // namespace vorlane::rules::line_filling
