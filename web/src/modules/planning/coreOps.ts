// The core's operations that the planning screens call: a screen reaches the core through its
// module, so this list shows every operation they depend on.
export {
  countRecurringUnavailabilities,
  executeCommandRule,
  hourlyCapacityLabels,
  selectPlannableTechnicians,
  sortBreakHours,
  sortCapacityRows,
} from '../../core/ops.generated';
