// The shapes of the values that the core's board operations take and answer, as their signatures
// name them (core/ops/); the page's modules import them from here.
export {};
