/** Detached windows a session may open beside its main window (slots 1 and 2). */
export const MAX_DETACHED_WINDOWS = 2;
