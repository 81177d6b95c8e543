// The loader and binary of the WebAssembly core, resolved by Vite's alias to the build folder.
declare module 'vorlane-core-wasm/vorlane_core.mjs' {
  const createVorlaneCore: import('./coreModule').CoreFactory;
  export default createVorlaneCore;
}

declare module 'vorlane-core-wasm/vorlane_core.wasm?url' {
  const url: string;
  export default url;
}
