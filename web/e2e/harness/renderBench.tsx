// Benchmark page: 12,000 records cached in one store, one component per record reading it
// through useStoreItem. It counts the renders an edit causes and the bytes that cross the
// binding for it (bench/data_layer_render_bench.mjs drives it in headless Chromium).
import createVorlaneCore from 'vorlane-core-wasm/vorlane_core.mjs';
import wasmUrl from 'vorlane-core-wasm/vorlane_core.wasm?url';
import { memo } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { attachCore } from '../../src/core/callCore';
import type { CoreModule } from '../../src/core/coreModule';
import { useStoreItem } from '../../src/data/hooks/useStoreItem';
import { applyCoreChanges } from '../../src/data/stores/applyCoreChanges';
import type { EntityStore } from '../../src/data/stores/EntityStore';
import { getStoreByName } from '../../src/data/stores/storeRegistry';
import * as coreOps from '../../src/core/ops.generated';

const counters = { renders: 0, bytesIn: 0, bytesOut: 0, calls: 0 };

function counting(core: CoreModule): CoreModule {
  return {
    call(op, args) {
      counters.calls++;
      counters.bytesOut += args.length;
      const answer = core.call(op, args);
      counters.bytesIn += answer.length;
      return answer;
    },
    takeChanges() {
      const text = core.takeChanges();
      counters.bytesIn += text.length;
      return text;
    },
    corectlLine: (line) => core.corectlLine(line),
    resetSession: () => core.resetSession(),
  };
}

const Row = memo(function Row({ store, id }: { store: EntityStore; id: string }) {
  const record = useStoreItem(store, id);
  counters.renders++;
  return (
    <li>
      {String(record?.Reference ?? '')} {String(record?.Label ?? '')}
    </li>
  );
});

const Block = memo(function Block({ store, ids }: { store: EntityStore; ids: string[] }) {
  return (
    <>
      {ids.map((id) => (
        <Row key={id} store={store} id={id} />
      ))}
    </>
  );
});

/** `grouped`: rows in memoised blocks of 100, so React walks about 220 fibers, not 12,000. */
async function start(count: number, grouped = false) {
  const bytes = await (await fetch(wasmUrl)).arrayBuffer();
  attachCore(counting(await createVorlaneCore({ wasmBinary: bytes })));
  const store = getStoreByName('depot')!;
  const records = Array.from({ length: count }, (_, i) => ({ Id: `d${i}`, Reference: `DEP-${i}`, Label: `Dépôt ${i}` }));
  const loadStarted = performance.now();
  coreOps.loadRecords('depot', records);
  const loadedMs = performance.now() - loadStarted;
  applyCoreChanges();
  const appliedMs = performance.now() - loadStarted - loadedMs;
  const ids = [...store.itemsCache.keys()];
  const root = createRoot(document.getElementById('root')!);
  const blocks: string[][] = [];
  for (let i = 0; i < ids.length; i += 100) blocks.push(ids.slice(i, i + 100));
  flushSync(() =>
    root.render(
      <ul>
        {grouped
          ? blocks.map((block) => <Block key={block[0]} store={store} ids={block} />)
          : ids.map((id) => <Row key={id} store={store} id={id} />)}
      </ul>,
    ),
  );
  const loadMs = performance.now() - loadStarted;

  /** One edit of one record, rendered synchronously; what it cost. */
  function edit(index: number, label: string) {
    counters.renders = 0;
    counters.bytesIn = 0;
    counters.bytesOut = 0;
    counters.calls = 0;
    const t0 = performance.now();
    let coreMs = 0;
    let applyMs = 0;
    flushSync(() => {
      coreOps.setNow(Date.now());
      const c0 = performance.now();
      coreOps.updateItemLocally('depot', `d${index}`, { Label: label }, null);
      coreMs = performance.now() - c0;
      const a0 = performance.now();
      applyCoreChanges();
      applyMs = performance.now() - a0;
    });
    const ms = performance.now() - t0;
    return { ms, coreMs, applyMs, renders: counters.renders, bytesIn: counters.bytesIn, bytesOut: counters.bytesOut, calls: counters.calls };
  }
  return { loadMs, loadedMs, appliedMs, cached: store.itemsCache.size, edit };
}

(window as unknown as { renderBench: { start: typeof start } }).renderBench = { start };
