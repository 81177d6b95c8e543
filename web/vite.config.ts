import { optimize } from '@tailwindcss/node';
import tailwindcss from '@tailwindcss/vite';
import react from '@vitejs/plugin-react';
import { defineConfig, type Plugin } from 'vite';
import { splitUnfiledSelectors } from './tools/cssRuleBuckets.ts';
import { interfaceTextSplit } from './tools/interfaceTextSplit.ts';
import { checkedWasmDir } from './tools/wasmDir.ts';

// After Tailwind has written a style sheet, its selectors that Chromium would try on every
// element are split into ones it can file by class (tools/cssRuleBuckets.ts). Vite's server
// (the end-to-end checks, the page benchmarks) first flattens the sheet's nested rules as the
// build does (Tailwind's own optimizer, pinned by @tailwindcss/vite), so that those pages style
// with the rules the built page ships, not with nested ones that Chromium tries on every element.
// VORLANE_CSS_AS_WRITTEN=1 leaves the sheets as Tailwind wrote them (to compare the two).
const filedSelectors = (): Plugin => {
  let serve = false;
  return {
    name: 'vorlane:filed-selectors',
    enforce: 'pre',
    configResolved(config) {
      serve = config.command === 'serve';
    },
    transform: {
      filter: { id: /\.css(?:\?.*)?$/ },
      handler(code, id) {
        if (/[?&](?:raw|url|inline)\b/.test(id)) return null;
        const flat = serve ? optimize(code, { minify: false }).code : code;
        return { code: splitUnfiledSelectors(flat), map: null };
      },
    },
  };
};

// The WebAssembly core is taken straight from its build folder (see tools/wasmDir.ts);
// `vorlane-core-wasm/` names that folder in imports. The interface texts come in two parts
// per language (tools/interfaceTextSplit.ts).
export default defineConfig(() => {
  const wasm = checkedWasmDir();
  return {
    plugins: [react(), tailwindcss(), ...(process.env.VORLANE_CSS_AS_WRITTEN === '1' ? [] : [filedSelectors()]), interfaceTextSplit()],
    resolve: { alias: [{ find: /^vorlane-core-wasm\//, replacement: `${wasm}/` }] },
    server: { fs: { allow: ['.', wasm, '../core/data/labels'] } },
    build: {
      outDir: 'dist',
      emptyOutDir: true,
      // The icons come in one chunk rather than one chunk each: shared by many lazy screens,
      // each icon was a chunk of a few hundred bytes, and the first list opened fetched some
      // twenty of them (each fetch costs the main thread about half a millisecond however small
      // the file). Icons have no side effects: the order in which they are evaluated is free.
      rolldownOptions: { output: { codeSplitting: { groups: [{ name: 'icons', test: /node_modules[\\/]lucide-react[\\/]dist[\\/]esm[\\/]icons[\\/]/ }] } } },
    },
  };
});
