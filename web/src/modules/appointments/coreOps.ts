// The core's operations that the appointments screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  appointmentAdviceIdsOf,
  appointmentDuplicateDates,
  appointmentLineDefaults,
  appointmentPayerMatrix,
  canCreateBulkUnavailabilities,
  changedPayerLineIds,
  clientLabelById,
  composeStoredAppointmentCheckGridChanges,
  countBulkUnavailabilities,
  executeCommandRule,
  findParcDeviceCandidates,
  getArticleStalePriceInfo,
  getExcludedTechnicians,
  isAlertValue,
  payerOptions,
  setLinePayers,
  spentTimeOverDuration,
} from '../../core/ops.generated';
