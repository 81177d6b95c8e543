/** Where locally created rows were inserted: row key → the row key before it (null: the top). */
export type InsertionPositions = Readonly<Record<string, { afterId: string | null }>>;
