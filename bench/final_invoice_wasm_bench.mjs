#!/usr/bin/env node
// The final-invoice dialog of a quotation of 1,000 lines through the WebAssembly core, as the
// page calls it (JSON across the binding included): the rows built from the lines in the
// store (`finalInvoiceRows`, tree order, composites and what remains; the core holds them
// while the dialog is open), then one edit of a row answered with the amount recomputed over
// every row (`finalInvoiceEditRow`), and the same for the purchase dialog (`purchaseRows`,
// `purchaseEditRow` then the supplier check). Best and median of 20 runs each, in one module,
// with the median of the process's CPU time.
//   node bench/final_invoice_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import { loadWasmCore } from './wasm_core.mjs';

const { core } = await loadWasmCore();
const call = (op, args) => {
  const answer = JSON.parse(core.call(op, JSON.stringify(args)));
  if (!answer.ok) throw new Error(`${op}: ${answer.error.message}`);
  return answer.value;
};

const LINES = 1000;
const pos = (i) => `a${String(i).padStart(4, '0')}`;
// 100 composites of 4 components, 500 plain lines, 100 comments: a large worksite quotation.
const lines = [];
let n = 0;
for (let c = 0; c < 100; c++) {
  const id = `O${c}`;
  lines.push({ Id: id, QuotationId: 'Q1', Type: 'O', Position: pos(n++), Quantity: 1, NetPrice: 400, SalePrice: 400, Amount: 400, ArticleId: `A${c}`, ToOrder: true });
  for (let k = 0; k < 4; k++)
    lines.push({ Id: `${id}-${k}`, QuotationId: 'Q1', Type: 'P', ParentId: id, Position: pos(k), Quantity: 2, NetPrice: 50, SalePrice: 50, Amount: 100, ArticleId: `A${k}`, ToOrder: true });
}
for (let i = 0; lines.length < LINES - 100; i++)
  lines.push({ Id: `P${i}`, QuotationId: 'Q1', Type: i % 3 ? 'P' : 'M', Position: pos(n++), Quantity: 10, InvoicedQuantity: i % 10, NetPrice: 12.5, SalePrice: 12.5, Amount: 125, Label: `Ligne ${i}`, ArticleId: `A${i % 50}`, ToOrder: i % 2 === 0 });
for (let i = 0; lines.length < LINES; i++) lines.push({ Id: `C${i}`, QuotationId: 'Q1', Type: 'C', Position: pos(n++), Label: `Commentaire ${i}` });
call('loadRecords', ['article', Array.from({ length: 100 }, (_, i) => ({ Id: `A${i}`, Reference: `REF-${i}`, Available: i, AvailableInVehicle: 1 }))]);
call('loadRecords', ['quotation', [{ Id: 'Q1', TotalAmountExcludingTax: 100000 }]]);
call('loadRecords', ['quotationLine', lines]);

// Wall time and the process's CPU time of each run: on a loaded machine the wall time also
// counts the time the thread waited for a core.
function measure(run, rounds = 20) {
  const times = [];
  const cpu = [];
  let result;
  for (let r = 0; r < rounds; r++) {
    const start = performance.now();
    const used = process.cpuUsage();
    result = run(r);
    const spent = process.cpuUsage(used);
    times.push(performance.now() - start);
    cpu.push((spent.user + spent.system) / 1000);
  }
  times.sort((a, b) => a - b);
  cpu.sort((a, b) => a - b);
  return { best: times[0], median: times[Math.floor(times.length / 2)], cpu: cpu[Math.floor(cpu.length / 2)], result };
}

const fmt = (m) => `best ${m.best.toFixed(2)} ms, median ${m.median.toFixed(2)} ms (CPU median ${m.cpu.toFixed(2)} ms)`;
const built = measure(() => {
  call('closeQuotationDialogs', ['Q1']);
  return call('finalInvoiceRows', ['Q1']);
});
const rows = built.result;
const edited = measure((r) => call('finalInvoiceEditRow', ['Q1', rows[500 + r].Id, { InvoiceQty: r % 7 }, false]).amount);
const situation = measure(() => call('finalInvoiceAmount', ['Q1', true]));
const purchaseBuilt = measure(() => {
  call('closeQuotationDialogs', ['Q1']);
  return call('purchaseRows', ['Q1']);
});
const purchases = purchaseBuilt.result;
const purchaseEdit = measure((r) => {
  call('purchaseEditRow', ['Q1', purchases[r].Id, { Reservation: 1 }]);
  return call('purchasesNeedSupplier', ['Q1', '', false]);
});
console.log(`final invoice, ${LINES} lines: rows built ${fmt(built)} (${rows.length} rows, ${rows.filter((x) => x.Enabled).length} enabled)`);
console.log(`final invoice: one edit answered with the amount recomputed ${fmt(edited)} (amount ${edited.result}); the situation amount alone ${fmt(situation)}`);
console.log(`purchases: rows built ${fmt(purchaseBuilt)} (${purchases.length} rows); one edit and the supplier check ${fmt(purchaseEdit)}`);
