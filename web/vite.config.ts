import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';
import { interfaceTextSplit } from './tools/interfaceTextSplit.ts';
import { checkedWasmDir } from './tools/wasmDir.ts';

// The WebAssembly core is taken straight from its build folder (see tools/wasmDir.ts);
// `vorlane-core-wasm/` names that folder in imports. The interface texts come in two parts
// per language (tools/interfaceTextSplit.ts).
export default defineConfig(() => {
  const wasm = checkedWasmDir();
  return {
    plugins: [react(), tailwindcss(), interfaceTextSplit()],
    resolve: { alias: [{ find: /^vorlane-core-wasm\//, replacement: `${wasm}/` }] },
    server: { fs: { allow: ['.', wasm, '../core/data/labels'] } },
    build: { outDir: 'dist', emptyOutDir: true },
  };
});
