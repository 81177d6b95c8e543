/** Every width a table applies to a column lies in this range (pixels). */
export const COLUMN_WIDTH_LIMITS = { min: 85, max: 1000 } as const;
