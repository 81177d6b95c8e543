/// <reference types="vite/client" />

// One part of a language's interface text tables (tools/interfaceTextSplit.ts).
declare module 'virtual:interface-texts/*' {
  const tables: Record<string, object>;
  export default tables;
}
