/**
 * Told of every render of a table row, when set: the benchmark harness counts how many rows
 * one change re-renders. Unset in the application.
 */
export const rowRenderProbe: { onRender: ((rowKey: string) => void) | null } = { onRender: null };
