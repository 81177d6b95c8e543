// The quotation commands by the action ids of the banner and of the list toolbar.
import type { EntityRecord } from '../../../core/coreTypes';
import { runWorkCompletion } from '../utils/quotationCommands';
import { generatePurchasesFromQuotation, invoiceQuotation } from './invoicingCommands';
import { createAdvanceInvoice, createAppointmentFromQuotation, createPaymentReceipt, duplicateQuotation } from './localCommands';
import { createConstructionSiteFromQuotation, deliverQuotation, sendQuotationEmail } from './serverCommands';

export const QUOTATION_COMMANDS: Readonly<Record<string, (quotation: EntityRecord) => Promise<void>>> = Object.freeze({
  sendByEmail: sendQuotationEmail,
  createPaymentReceipt,
  createAdvanceInvoice,
  createAppointment: createAppointmentFromQuotation,
  duplicate: (q: EntityRecord) => duplicateQuotation(q),
  createDeliveryNote: deliverQuotation,
  createConstructionSite: createConstructionSiteFromQuotation,
  createFinalInvoice: (q: EntityRecord) => invoiceQuotation(q),
  generatePurchases: (q: EntityRecord) => generatePurchasesFromQuotation(q),
  setWorkCompletion: (q: EntityRecord) => runWorkCompletion(q),
});
