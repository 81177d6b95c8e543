/** The access reason of a record that only administrators may change. */
export const ADMINISTRATORS_ONLY = 'locks.common.reserveAuxAdministrateurs';
