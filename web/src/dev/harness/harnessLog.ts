/** What the harness records for the tests: saves, flush requests, confirmations, colours written. */
export const harnessLog = {
  saves: [] as { tab: string; id: string; Reference: unknown; Email: unknown }[],
  flushes: [] as string[],
  confirms: [] as boolean[],
  colors: [] as (string | null)[],
  actions: [] as string[],
};
