import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { checkedWasmDir } from './tools/wasmDir.ts';

// The WebAssembly core is taken straight from its build folder (see tools/wasmDir.ts);
// `vorlane-core-wasm/` names that folder in imports.
export default defineConfig(() => {
  const wasm = checkedWasmDir();
  return {
    plugins: [react(), tailwindcss()],
    resolve: { alias: [{ find: /^vorlane-core-wasm\//, replacement: `${wasm}/` }] },
    server: { fs: { allow: ['.', wasm, '../core/data/labels'] } },
    build: { outDir: 'dist', emptyOutDir: true },
  };
});
