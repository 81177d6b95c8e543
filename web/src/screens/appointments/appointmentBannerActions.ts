// The appointment sheet's banner commands: their list, and how each runs on one appointment.
// Apart from the operations themselves, since two of them open dialogs that run those
// operations in turn.
import {
  Archive, Banknote, CalendarX, CheckCircle, Copy, FileText, PhoneCall, Smartphone, XCircle,
} from 'lucide-react';
import type { ComponentType } from 'react';
import type { EntityRecord } from '../../core/coreTypes';
import {
  assignToApp, convertToCall, createQuotationFromAppointment, invoiceAndArchive, unvalidateAppointments, validateAppointments,
} from '../../modules/planning/utils/appointmentActions';

export interface AppointmentBannerAction {
  id: string;
  key: string;
  icon: ComponentType<{ size?: number | string; className?: string }>;
}

/** The banner's commands, in their order; each is judged by the appointment's lock of its id. */
export const APPOINTMENT_BANNER_ACTIONS: readonly AppointmentBannerAction[] = Object.freeze([
  { id: 'assignToApp', key: 'actions.assignToApp', icon: Smartphone },
  { id: 'validate', key: 'actions.validate', icon: CheckCircle },
  { id: 'unvalidate', key: 'actions.unvalidate', icon: XCircle },
  { id: 'createPaymentReceipt', key: 'actions.createPaymentReceipt', icon: Banknote },
  { id: 'invoiceAndArchive', key: 'actions.invoiceAndArchive', icon: Archive },
  { id: 'duplicate', key: 'actions.duplicate', icon: Copy },
  { id: 'createQuotation', key: 'actions.createQuotation', icon: FileText },
  { id: 'convertToCall', key: 'actions.convertToCall', icon: PhoneCall },
  { id: 'createBulkUnavailabilities', key: 'actions.createBulkUnavailabilities', icon: CalendarX },
]);

/** Runs a banner command on one appointment. */
export async function runAppointmentBannerAction(actionId: string, record: EntityRecord): Promise<void> {
  switch (actionId) {
    case 'assignToApp':
      return assignToApp([record]);
    case 'validate':
      return validateAppointments([record]);
    case 'unvalidate':
      return unvalidateAppointments([record]);
    case 'createPaymentReceipt':
      return (await import('./createPaymentReceiptFromAppointment')).createPaymentReceiptFromAppointment(record);
    case 'invoiceAndArchive':
      return invoiceAndArchive([record]);
    case 'duplicate':
      return (await import('./openAppointmentDialogs')).openDuplicateDialog(record);
    case 'createQuotation':
      return createQuotationFromAppointment(record);
    case 'convertToCall':
      return convertToCall(record);
    case 'createBulkUnavailabilities':
      return (await import('./openAppointmentDialogs')).openBulkUnavailabilitiesFromAppointments([record]);
  }
}
