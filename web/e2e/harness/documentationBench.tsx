// Benchmark page (bench/documentation_library_bench.mjs drives it in headless Chromium): a
// library of generated documents indexed and folded as at page load, and search keystrokes
// in the rule viewer's mounted side panel.
import i18next from 'i18next';
import { useState } from 'react';
import { createRoot } from 'react-dom/client';
import '../../src/index.css';
import { FIRST_ROWS, UclViewerSidebar } from '../../src/modules/documentation/components/UclViewerSidebar';
import type { DocumentationCollections } from '../../src/modules/documentation/state/DocumentationCollections';
import { buildDocumentationLibrary } from '../../src/modules/documentation/state/documentationLibrary';
import { filterUclTree } from '../../src/modules/documentation/utils/filterUclTree';
import { searchTokens } from '../../src/modules/documentation/utils/searchTokens';
import { initI18n, loadScreenTexts } from '../../src/kit/texts/i18n';

const AREAS = ['DEVIS', 'FACTURE', 'CLIENT', 'CONTRAT', 'CONTRAT_COLLECTIF', 'APPOINTMENT', 'ARTICLE', 'PLANIFICATION', 'MOUVEMENT', 'ENCAISSEMENT'];
const WORDS = ['Quotation', 'Line', 'Price', 'Recompute', 'Defaults', 'Total', 'Vat', 'Discount', 'Schedule', 'Deadline', 'Client', 'Site'];

function body(id: string, i: number): string {
  const paragraph = `Le calcul du prix net suit la remise n°${i} et la TVA à 20 % ; les lignes de commentaire sont ignorées.`;
  return [`# ${id} : règle ${i}`, '', '## Type', 'Règle', '', '## Description', paragraph.repeat(6), '', '## Algorithme', `1. ${paragraph}`, `2. ${paragraph}`, ''].join('\n');
}

/** `count` documents: most of them rule documents, the rest guide pages, progress logs and notes. */
function collections(count: number): DocumentationCollections {
  const ruleSpecs: Record<string, string> = {};
  const devDocs: Record<string, string> = {};
  const userGuide: Record<string, string> = {};
  const releaseNotes: Record<string, string> = {};
  for (let i = 0; i < count; i += 1) {
    const kind = i % 10;
    if (kind < 7) {
      const area = AREAS[i % AREAS.length]!;
      const id = `${kind < 5 ? 'UCL' : 'UCA'}_${area}_${String(i).padStart(3, '0')}_${WORDS[i % 12]}${WORDS[(i * 7) % 12]}${WORDS[(i * 5) % 12]}`;
      ruleSpecs[`/dev-docs/4 - Spécifications/42 - Use Cases/422 - Ts Library/4221 - ${area}/${id}.md`] = body(id, i);
    } else if (kind === 7) devDocs[`/dev-docs/4 - Spécifications/41 - Progress/PROGRESS_FRONT_module_${i}.md`] = body(`PROGRESS_${i}`, i);
    else if (kind === 8) userGuide[`/dev-docs/6 - Manuel Utilisateur/${64 + (i % 40)} - Dossier ${i % 40}/${String(i).padStart(2, '0')}-page-${i}.md`] = body(`Page ${i}`, i);
    else releaseNotes[`./content/2026.${1 + (i % 12)}.${i}.md`] = `${body(`v2026.${i}`, i)}\nPériode couverte : 2026-01-01 → 2026-01-08\n`;
  }
  return { ruleSpecs, devDocs, userGuide, releaseNotes };
}

function BareBox() {
  const [value, setValue] = useState('');
  return <input data-testid="bare-box" value={value} onChange={(e) => setValue(e.target.value)} />;
}

const nextTask = () =>
  new Promise<void>((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => resolve();
    channel.port2.postMessage(0);
  });

const median = (values: number[]) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)]!;

async function run(count: number, runs: number, query: string) {
  await initI18n(i18next, { lng: 'fr', storage: null });
  await loadScreenTexts(i18next);
  const input = collections(count);
  const documents = Object.values(input).reduce((sum, c) => sum + Object.keys(c).length, 0);
  const indexMs: number[] = [];
  let library = buildDocumentationLibrary(input);
  for (let i = 0; i < runs; i += 1) {
    const t0 = performance.now();
    library = buildDocumentationLibrary(input);
    indexMs.push(performance.now() - t0);
  }
  const filterMs: number[] = [];
  for (let i = 0; i < runs; i += 1)
    for (let n = 1; n <= query.length; n += 1) {
      const t0 = performance.now();
      filterUclTree(library.uclTree, searchTokens(query.slice(0, n)));
      filterMs.push(performance.now() - t0);
    }

  // Keystrokes in the mounted panel: from the input event to the committed tree.
  const root = createRoot(document.getElementById('root')!);
  root.render(
    <UclViewerSidebar tree={library.uclTree} selectedId={null} onSelect={() => {}} toc={[]} activeTocId={null} onTocClick={() => {}} isCollapsed={false} onToggleCollapse={() => {}} />,
  );
  await new Promise((resolve) => setTimeout(resolve, 200));
  const box = document.querySelector<HTMLInputElement>('[data-testid=doc-search]')!;
  const setValue = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!;
  // The box shows the key at the next task; the tree, once the deferred drawing has committed
  // the rows the query leaves (none for an empty box: every branch starts collapsed).
  const echoMs: number[] = [];
  const keystrokeMs: number[] = [];
  const firstMs: number[] = [];
  const firstLetterMs: number[] = [];
  const firstLetterFullMs: number[] = [];
  const shown: number[] = [];
  let visibleAtFirst = 0;
  const rows = () => document.querySelectorAll('[data-doc]').length;
  for (let i = 0; i < runs; i += 1)
    for (let n = 0; n <= query.length; n += 1) {
      const text = n === query.length ? '' : query.slice(0, n + 1);
      const expected = text === '' ? 0 : filterUclTree(library.uclTree, searchTokens(text)).reduce((sum, t) => sum + t.docCount, 0);
      const t0 = performance.now();
      setValue.call(box, text);
      box.dispatchEvent(new Event('input', { bubbles: true }));
      await nextTask();
      echoMs.push(performance.now() - t0);
      // The first rows a panel shows, then the whole tree (drawn a few screens per frame).
      const first = expected === 0 ? 0 : Math.min(expected, FIRST_ROWS);
      while ((first === 0 ? rows() !== 0 : rows() < first) && performance.now() - t0 < 5000) await nextTask();
      firstMs.push(performance.now() - t0);
      if (n === 0) firstLetterMs.push(performance.now() - t0);
      // How many of the first rows the panel shows (once, the layout it forces aside).
      if (i === runs - 1 && n === 0) visibleAtFirst = [...document.querySelectorAll('[data-doc]')].filter((e) => e.getBoundingClientRect().top < window.innerHeight).length;
      while (rows() !== expected && performance.now() - t0 < 5000) await nextTask();
      keystrokeMs.push(performance.now() - t0);
      if (n === 0) firstLetterFullMs.push(performance.now() - t0);
      if (i === 0) shown.push(rows());
    }
  // The same keystrokes in a bare controlled box, for what the machine itself takes.
  root.unmount();
  const bare = createRoot(document.getElementById('root')!);
  bare.render(<BareBox />);
  await new Promise((resolve) => setTimeout(resolve, 100));
  const plain = document.querySelector<HTMLInputElement>('[data-testid=bare-box]')!;
  const bareMs: number[] = [];
  for (let i = 0; i < runs; i += 1)
    for (let n = 0; n <= query.length; n += 1) {
      const t0 = performance.now();
      setValue.call(plain, n === query.length ? '' : query.slice(0, n + 1));
      plain.dispatchEvent(new Event('input', { bubbles: true }));
      await nextTask();
      bareMs.push(performance.now() - t0);
    }
  bare.unmount();
  // What a task takes to come round on this machine, with nothing to do.
  const idleMs: number[] = [];
  for (let i = 0; i < 50; i += 1) {
    const t0 = performance.now();
    await nextTask();
    idleMs.push(performance.now() - t0);
  }
  return {
    documents,
    indexed: library.uclDocs.length + library.guideById.size + library.releaseNotes.length,
    indexMedian: median(indexMs),
    indexMax: Math.max(...indexMs),
    filterMedian: median(filterMs),
    filterMax: Math.max(...filterMs),
    idleMedian: median(idleMs),
    bareMedian: median(bareMs),
    echoMedian: median(echoMs),
    echoMax: Math.max(...echoMs),
    keystrokeMedian: median(keystrokeMs),
    firstMedian: median(firstMs),
    firstMax: Math.max(...firstMs),
    firstLetterMedian: median(firstLetterMs),
    firstLetterMax: Math.max(...firstLetterMs),
    firstLetterFullMedian: median(firstLetterFullMs),
    keystrokeMax: Math.max(...keystrokeMs),
    shown,
    firstRows: FIRST_ROWS,
    visibleAtFirst,
  };
}

declare global {
  interface Window {
    documentationBench: { run: typeof run };
  }
}
window.documentationBench = { run };
