// The print preview in Chromium on a few documents: rows cut at paragraph borders or by words,
// a row that cannot be cut, a block taller than a page, nine forced pages and an invoice-like
// document with a page footer. `window.printHarness.show(name)` switches the document;
// "?hidden=1" opens the preview hidden until `reveal()`, "?font=late" sets it in a family whose
// file the test serves at /late-font.woff2.
import '../../src/index.css';
// The fonts the application carries, as in the application: the documents are set in Inter.
import '../../src/modules/theme/styles/fonts';
import { type ReactNode, useEffect, useState } from 'react';
import { createRoot } from 'react-dom/client';
import { ArticleLineRow } from '../../src/modules/print/components/blocks/ArticleLineRow';
import { ArticleLinesTableHead } from '../../src/modules/print/components/blocks/ArticleLinesTableHead';
import { DocumentHeader } from '../../src/modules/print/components/blocks/DocumentHeader';
import { FrameBlock } from '../../src/modules/print/components/blocks/FrameBlock';
import { KeyValueBlock } from '../../src/modules/print/components/blocks/KeyValueBlock';
import { RowBlock } from '../../src/modules/print/components/blocks/RowBlock';
import { SignaturesBlock } from '../../src/modules/print/components/blocks/SignaturesBlock';
import { TotalsBlock } from '../../src/modules/print/components/blocks/TotalsBlock';
import { PrintPreview } from '../../src/modules/print/components/PrintPreview';
import { usePageFooter } from '../../src/modules/print/hooks/usePageFooter';
import { usePreviewZoomStore } from '../../src/modules/print/state/usePreviewZoomStore';
import type { ArticleLineRowData } from '../../src/modules/print/utils/ArticleLineRowData';
import { DEFAULT_REPORT_STYLE } from '../../src/modules/print/utils/DEFAULT_REPORT_STYLE';
import type { PreviewItem, PreviewRow } from '../../src/modules/print/utils/PreviewItem';
import { buildPrintDocument } from '../../src/modules/print/utils/buildPrintDocument';
import { createIframePrintHandler } from '../../src/modules/print/utils/createIframePrintHandler';
import type { PrintSnapshot } from '../../src/modules/print/utils/PrintSnapshot';
import { renderPrintJob } from '../../src/modules/print/utils/renderPrintJob';
import { snapshotPreview } from '../../src/modules/print/utils/snapshotPreview';
import { withFullRender } from '../../src/modules/print/utils/withFullRender';

const COLUMNS = ['Reference', 'Designation', 'Quantity', 'PriceNet', 'Amount', 'Vat'];

// "?unique=1" gives every line row an attribute of its own, which changes no layout but makes
// each row a shape of its own: every row is then laid out and measured.
const uniqueRows = new URLSearchParams(location.search).get('unique') === '1';

function lineRow(row: ArticleLineRowData): PreviewRow {
  return {
    id: row.id,
    node: <ArticleLineRow row={row} visibleColumns={COLUMNS} {...(uniqueRows ? { 'data-unique': row.id } : {})} />,
    renderChunk: (chunk, isFirst) => (
      <ArticleLineRow row={{ ...row, designationHtml: chunk.designationHtml }} visibleColumns={COLUMNS} isContinuation={!isFirst} />
    ),
  };
}

const line = (id: string, designationHtml: string, i = 1): ArticleLineRowData => ({
  id,
  referenceDisplay: `R-${100 + i}`,
  designationHtml,
  quantityDisplay: '1,00',
  priceNetDisplay: '12,50',
  amountDisplay: '12,50',
  vatDisplay: '20 %',
});

function linesGroup(id: string, rows: ArticleLineRowData[]): PreviewItem {
  return {
    kind: 'row-group',
    id,
    header: <ArticleLinesTableHead visibleColumns={COLUMNS} moneyInHeader />,
    rows: rows.map(lineRow),
    wrap: (head: ReactNode, body: ReactNode) => (
      <table className="lines">
        {head}
        <tbody>{body}</tbody>
      </table>
    ),
  };
}

const SHAPE_WORDS = ['chaudière', 'à', 'condensation', 'entretien', 'annuel', 'du', 'brûleur', 'réglage', 'vanne', 'thermostatique', 'Œil-de-bœuf', 'WWW'];

/** The i-th line of the "shapes" document: a designation of 1 to 24 words, now and then a long reference, a section, a comment, an empty designation. */
function shapeLine(i: number): ArticleLineRowData {
  const n = i % 3 === 0 ? 1 + ((i * 7919) % 24) : 1 + (i % 4);
  const text = Array.from({ length: n }, (_, k) => SHAPE_WORDS[(i + k * 5) % SHAPE_WORDS.length]).join(' ');
  const designation =
    i % 11 === 3 ? '' : i % 9 === 0 ? `<p><b>Ouvrage ${i}</b></p><p>${text}</p>` : i % 5 === 0 ? `<p><b>${text.slice(0, 12)}</b> ${text}</p>` : `<p>${text}</p>`;
  const row = line(`l${i}`, designation, i);
  if (i % 13 === 0) row.referenceDisplay = `REF-${'X'.repeat(i % 26)}-${i}`;
  if (i % 17 === 0) row.rowClass = 'section';
  if (i % 19 === 0) row.rowClass = 'comment';
  return row;
}

const WORDS = Array.from({ length: 1800 }, (_, i) => ['chaudière', 'entretien', 'brûleur', 'réglage', 'vanne', 'circulateur'][i % 6]).join(' ');

const OTHER_WORDS = Array.from({ length: 1500 }, (_, i) => ['pompe', 'radiateur', 'thermostat', 'purge'][i % 4]).join(' ');

const query = new URLSearchParams(location.search);

// "?font=late": the document in a family whose file the test serves when it wants.
const LATE_FAMILY = 'Late Serif';
if (query.get('font') === 'late') {
  const face = document.createElement('style');
  face.textContent = `@font-face { font-family: "${LATE_FAMILY}"; src: url("/late-font.woff2") format("woff2"); }`;
  document.head.appendChild(face);
}
const SETTINGS = query.get('font') === 'late' ? { ...DEFAULT_REPORT_STYLE, fontFamily: LATE_FAMILY } : DEFAULT_REPORT_STYLE;

const DOCUMENTS: Record<string, () => PreviewItem[]> = {
  // For the benchmark: a long line table, and a document of many pages.
  rows: () => [
    linesGroup(
      'g',
      Array.from({ length: Number(query.get('rows') ?? 5000) }, (_, i) =>
        line(`l${i}`, i % 7 === 0 ? `<p><b>Ouvrage ${i}</b></p><p>Pose et raccordement, essais et mise en service</p>` : `<p>Article ${i}</p>`, i),
      ),
    ),
  ],
  pages: () =>
    Array.from({ length: Number(query.get('pages') ?? 200) }, (_, i) => ({
      kind: 'atomic' as const,
      id: `p${i}`,
      node: <InfoBlock n={i + 1} />,
      forcePageBreak: true,
    })),
  paragraphs: () => [
    linesGroup('g', [
      line('l1', '<p>Première ligne</p>'),
      line('l2', ['A', 'B', 'C'].map((p) => `<p style="height:100mm">Paragraphe ${p}</p>`).join(''), 2),
      line('l3', '<p>Dernière ligne</p>', 3),
    ]),
  ],
  // Rows of few shapes whose texts take one line, or two or more, or only just one.
  shapes: () => [linesGroup('g', Array.from({ length: 400 }, (_, i) => shapeLine(i)))],
  words: () => [linesGroup('g', [line('l1', `<p>${WORDS}</p>`)])],
  // The same line with another long text, to see its chunks cut again.
  otherWords: () => [linesGroup('g', [line('l1', `<p>${OTHER_WORDS}</p>`)])],
  threeWords: () => [linesGroup('g', [line('l1', '<p style="height:300mm">un deux trois</p>')])],
  oversized: () => [{ kind: 'atomic', id: 'tall', node: <div style={{ height: '350mm', background: '#e2e8f0' }}>Bloc trop haut</div> }],
  nine: () => Array.from({ length: 9 }, (_, i) => ({ kind: 'atomic', id: `b${i}`, node: <div>Page {i + 1}</div>, forcePageBreak: true })),
  invoice: () => [
    {
      kind: 'atomic',
      id: 'head',
      node: (
        <DocumentHeader
          name="ACME Chauffage"
          address="12 rue des Forges"
          postalCode="69003"
          city="Lyon"
          phone="04 72 00 00 00"
          email="contact@acme.fr"
          documentLabel="Facture"
          documentNumber="F-2026-0042"
          documentDate="2026-03-05"
        />
      ),
    },
    {
      kind: 'atomic',
      id: 'parties',
      node: (
        <RowBlock>
          <FrameBlock title="Client">
            <KeyValueBlock pairs={[{ label: 'Nom', value: 'Mme Durand' }, { label: 'Adresse', value: '4 allée des Tilleuls, 69100 Villeurbanne' }]} />
          </FrameBlock>
          <FrameBlock title="Intervention" variant="filled">
            <KeyValueBlock pairs={[{ label: 'Date', value: '04/03/2026' }, { label: 'Technicien', value: 'Paul Martin' }]} />
          </FrameBlock>
        </RowBlock>
      ),
    },
    linesGroup(
      'lines',
      Array.from({ length: 45 }, (_, i) => line(`l${i}`, `<p><b>Pièce ${i + 1}</b></p><p>Remplacement et réglage, contrôle de combustion</p>`, i)),
    ),
    {
      kind: 'atomic',
      id: 'totals',
      node: (
        <TotalsBlock
          rows={[
            { label: 'Total HT', value: '562,50 €' },
            { label: 'TVA 20 %', value: '112,50 €' },
            { label: 'Total TTC', value: '675,00 €', emphasized: true },
          ]}
        />
      ),
    },
    { kind: 'atomic', id: 'signatures', node: <SignaturesBlock leftLabel="Le technicien" rightLabel="Le client" /> },
  ],
};

function InfoBlock({ n }: { n: number }) {
  return (
    <FrameBlock title={`Section ${n}`}>
      <KeyValueBlock pairs={Array.from({ length: 12 }, (_, k) => ({ label: `Champ ${k + 1}`, value: `Valeur ${n}.${k + 1}` }))} />
    </FrameBlock>
  );
}

const startedAt = performance.now();

const harness = {
  /** The browser's print of the preview; what its frame held when it printed, and whether the frame is gone a second later. */
  async iframePrint(): Promise<{ printed: string[]; left: number; errors: string[] }> {
    const printed: string[] = [];
    const errors: string[] = [];
    const observer = new MutationObserver((records) => {
      for (const r of records)
        for (const node of r.addedNodes)
          if (node instanceof HTMLIFrameElement)
            // The frame's window prints what its document holds at that moment.
            Object.defineProperty(node.contentWindow!, 'print', { value: () => printed.push(node.contentDocument!.documentElement.outerHTML) });
    });
    observer.observe(document.body, { childList: true });
    const error = console.error;
    console.error = (...args: unknown[]) => errors.push(args.map(String).join(' '));
    try {
      await createIframePrintHandler({ current: document.querySelector<HTMLElement>('#root') })();
    } finally {
      console.error = error;
      observer.disconnect();
    }
    await new Promise((resolve) => setTimeout(resolve, 1200));
    return { printed, left: document.querySelectorAll('iframe').length, errors };
  },
  /** Milliseconds from the start of the page to the last change of the pages, once they stop changing for `quietMs`. */
  settled(quietMs = 1000): Promise<{ ms: number; pages: number }> {
    return new Promise((resolve) => {
      const wrapper = document.querySelector('.preview-pages-wrapper')!;
      let last = performance.now();
      const observer = new MutationObserver(() => (last = performance.now()));
      observer.observe(wrapper, { childList: true, subtree: true, characterData: true, attributes: true });
      const check = () => {
        if (performance.now() - last < quietMs) return void setTimeout(check, 100);
        observer.disconnect();
        resolve({ ms: last - startedAt, pages: wrapper.querySelectorAll('.preview-page').length });
      };
      setTimeout(check, quietMs);
    });
  },
  /** Scrolls the preview from top to bottom `px` per frame: time between frames, and the real pages seen at most. */
  scrollBench(px: number): Promise<{ frames: number; intervals: number[]; realMax: number; total: number }> {
    const container = document.querySelector<HTMLElement>('.preview-container')!;
    container.scrollTop = 0;
    return new Promise((resolve) => {
      const intervals: number[] = [];
      let realMax = 0;
      let previous = performance.now();
      const step = () => {
        const now = performance.now();
        intervals.push(now - previous);
        previous = now;
        realMax = Math.max(realMax, container.querySelectorAll('.preview-page:not(.preview-page-virtual)').length);
        if (container.scrollTop + container.clientHeight >= container.scrollHeight - 1) {
          resolve({ frames: intervals.length, intervals: intervals.slice(1), realMax, total: container.querySelectorAll('.preview-page').length });
          return;
        }
        container.scrollTop += px;
        requestAnimationFrame(step);
      };
      requestAnimationFrame(step);
    });
  },
  show: (_name: string) => {},
  /** Shows a preview opened hidden ("?hidden=1"). */
  reveal: () => {},
  /** The line rows of every page, rendered for real: their page number and designation. */
  async lineRows(): Promise<{ page: number; lineId: string; designation: string }[]> {
    const container = document.querySelector<HTMLElement>('.preview-container')!;
    return withFullRender(container, () =>
      [...container.querySelectorAll('.preview-pages-wrapper .preview-page')].flatMap((p, index) =>
        [...p.querySelectorAll('tr[data-line-id]')].map((tr) => ({
          page: index + 1,
          lineId: tr.getAttribute('data-line-id')!,
          designation: (tr.querySelector('.designation')?.textContent ?? '').trim(),
        })),
      ),
    );
  },
  zoom: (z: number) => usePreviewZoomStore.setState({ zoom: z }),
  logs: [] as string[],
  /** The preview snapshotted and rendered by the print host's code into a frame, as the host does. */
  async renderAsHost(): Promise<{ snapshot: PrintSnapshot; messages: unknown[]; interAtRendered: boolean | null; document: string }> {
    const container = document.querySelector<HTMLElement>('.preview-container')!;
    const snapshot = await withFullRender(container, () => snapshotPreview(container));
    const frame = document.createElement('iframe');
    frame.style.cssText = 'position:fixed;left:0;top:0;width:900px;height:700px;border:0';
    document.body.appendChild(frame);
    const messages: unknown[] = [];
    let interAtRendered: boolean | null = null;
    const channel = {
      post(message: unknown) {
        if ((message as { type: string }).type === 'print-job-rendered') interAtRendered = frame.contentDocument!.fonts.check('400 10pt "Inter"');
        messages.push(message);
      },
      listen: () => () => {},
    };
    await renderPrintJob(channel, 'job-1', snapshot, frame.contentDocument!);
    const html = buildPrintDocument(snapshot, '');
    frame.remove();
    return { snapshot, messages, interAtRendered, document: html };
  },
};
(window as unknown as { printHarness: typeof harness }).printHarness = harness;
const warn = console.warn.bind(console);
console.warn = (...args: unknown[]) => {
  harness.logs.push(args.map(String).join(' '));
  warn(...args);
};

function Harness() {
  const [name, setName] = useState(new URLSearchParams(location.search).get('doc') ?? 'invoice');
  const [items, setItems] = useState<PreviewItem[]>(() => DOCUMENTS[name]!());
  const [hidden, setHidden] = useState(query.get('hidden') === '1');
  useEffect(() => {
    harness.show = (next) => setName(next);
    harness.reveal = () => setHidden(false);
  }, []);
  useEffect(() => setItems(DOCUMENTS[name]!()), [name]);
  const footer = usePageFooter({ footerHtml: name === 'invoice' ? '<p>ACME Chauffage — SAS au capital de 10 000 € — SIRET 000 000 000 00000</p>' : '' }, false);
  return (
    <div style={{ height: '100%', display: hidden ? 'none' : undefined }}>
      <PrintPreview items={items} settings={SETTINGS} pageFooter={footer} />
    </div>
  );
}

createRoot(document.getElementById('root')!).render(<Harness />);
