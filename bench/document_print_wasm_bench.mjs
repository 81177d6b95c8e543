#!/usr/bin/env node
// A quotation of 1,000 lines (composites of three components, comments, subtotals, two VAT
// rates) printed through the WebAssembly core: `buildDocumentPrint` over the caches, as the
// live preview calls it after each load or edit, with and without the components detailed
// and with the disbursement summary. The first call and the median of 20 are printed.
//   node bench/document_print_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import os from 'node:os';
import { loadWasmCore } from './wasm_core.mjs';

const { call } = await loadWasmCore();

const LINES = 1000;
const lines = [];
let position = 0;
const pos = () => String(position++).padStart(6, '0');
while (lines.length < LINES) {
  const n = lines.length;
  if (n % 50 === 0) lines.push({ Id: `c${n}`, QuotationId: 'q1', Type: 'C', Position: pos(), Label: `Lot ${n / 50 + 1}` });
  else if (n % 10 === 1) {
    const parent = `o${n}`;
    lines.push({ Id: parent, QuotationId: 'q1', Type: 'O', Position: pos(), Label: 'Chaudière posée', Quantity: 1, NetPrice: 3000, Amount: 3000, VatId: 'v20' });
    for (let k = 0; k < 3 && lines.length < LINES; k++)
      lines.push({ Id: `${parent}-${k}`, ParentId: parent, QuotationId: 'q1', Type: k === 2 ? 'M' : 'P', Position: String(k), Label: `Composant ${k}`,
        Quantity: 1 + k, PurchasePrice: 100, CostPrice: 120, Amount: 200, HourlyCost: 45, LabourTime: '01:30', VatId: 'v20' });
  } else if (n % 25 === 0) lines.push({ Id: `s${n}`, QuotationId: 'q1', Type: 'P', Position: pos(), Label: 'Sous-total', SubTotal: true, Amount: 5000 });
  else lines.push({ Id: `p${n}`, QuotationId: 'q1', Type: 'P', Position: pos(), RtfLabel: `<p>Fourniture <b>${n}</b></p><p>Référence fabricant ${n}</p>`,
    Quantity: 2, SalePrice: 40, NetPrice: 36, Amount: 72, VatId: n % 3 ? 'v20' : 'v10' });
}
call('loadRecords', 'vat', [{ Id: 'v20', Vat1: 20 }, { Id: 'v10', Vat1: 10 }]);
call('loadRecords', 'agency', [{ Id: 'ag1', Name: 'Agence' }]);
call('loadRecords', 'quotation', [{ Id: 'q1', QuotationNumber: 'D-1000', AgencyId: 'ag1', TotalAmountExcludingTax: 100000, TotalVatAmount: 20000, TotalAmountIncludingTax: 120000 }]);
call('loadRecords', 'quotationLine', lines);

function measure(label, params) {
  const times = [];
  let rows = 0;
  for (let i = 0; i < 21; i++) {
    const t0 = performance.now();
    const doc = call('buildDocumentPrint', 'quotation', 'q1', params);
    times.push(performance.now() - t0);
    rows = doc.items.find((it) => it.kind === 'lines').rows.length;
  }
  const first = times.shift();
  times.sort((a, b) => a - b);
  console.log(`${label} (${rows} rows): first ${first.toFixed(1)} ms, median ${times[10].toFixed(1)} ms`);
}
console.log(`1,000-line quotation print in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
measure('priced, components folded', { isChiffre: true });
measure('priced, components detailed', { isChiffre: true, detailOuvrage: true });
measure('detailed with the disbursement', { isChiffre: true, detailOuvrage: true, showDisbursement: true });
