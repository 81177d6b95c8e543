/** How long an action of the strip stays visible as it narrows: higher stays longer. */
export const ACTION_PRIORITY = {
  ADD: 100,
  SAVE: 95,
  DELETE: 90,
  REVERT: 80,
  COLUMN: 60,
  EXTRA: 55,
  REFRESH: 40,
  COPY: 30,
  PREVIEW: 20,
} as const;
