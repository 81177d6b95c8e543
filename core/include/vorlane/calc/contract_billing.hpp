// Contract lines on invoices, appointments and plannings: the label with the billed period
// and the invoice wording, and the part of the contract amount billed this time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vorlane/model/value.hpp"

namespace vorlane::calc {

struct ContractLabelOptions {
  bool isPlanningVersion = false;
  bool isInvoicingContract = false;
  bool formatInvoiceByType = false;
};

// "<type label> du dd/mm/yy au dd/mm/yy[, N° <number>][\n<wording>]"; the type's label alone
// when the contract has no valid Deadline. The client does not change the label; callers
// pass it as they have it. `contractType` may be nullptr.
std::string getContractLabel(const Record& client, const Record& contract, const Record* contractType,
                             const ContractLabelOptions& options = {});

// The amount for this invoice (InvoiceNumber) or visit (VisitNumber of TotalVisitNumber),
// rounded to the cent: the whole amount, equal parts whose last absorbs the remainder, or
// the parts of the type's InvoiceDistribution. An Invoicing period above 12 months is
// billed as a yearly one.
double computeContractAmountToInvoice(double amount, const Record& contract, const Record* contractType,
                                      bool isAppointment);

// The percentages of a distribution text ("30;30;40", decimal comma or point): blank pieces
// dropped, each piece read by the number it begins with (0 when it begins with none).
std::vector<double> parseInvoiceDistribution(std::string_view distribution);

}  // namespace vorlane::calc
