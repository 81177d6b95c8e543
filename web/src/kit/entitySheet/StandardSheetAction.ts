/** The standard actions of a sheet banner; "print" and "refresh" only when asked for and handled. */
export type StandardSheetAction = 'preview' | 'print' | 'refresh' | 'save' | 'revert' | 'delete';

export const DEFAULT_STANDARD_ACTIONS: readonly StandardSheetAction[] = Object.freeze(['preview', 'save', 'revert', 'delete']);
