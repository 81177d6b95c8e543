#!/usr/bin/env node
// A new cheque deposit with 2,000 candidate receipts in the WebAssembly core: "Tout cocher"
// (every loaded receipt selected) followed by the totals command the sheet runs on each change
// of the selection, and the deposit's number and amount written locally, as the sheet does
// while the deposit is new. The first run and the median of 20 are printed.
//   node bench/bank_deposit_wasm_bench.mjs [wasm dir]   (default: build-wasm/wasm)
import os from 'node:os';
import { loadWasmCore } from './wasm_core.mjs';

const { call } = await loadWasmCore();

const CANDIDATES = 2000;
const receipts = Array.from({ length: CANDIDATES }, (_, i) => ({
  Id: `r${i}`, Type: 'C', AgencyId: 'ag1', Date: '2026-03-01T00:00:00', Amount: 10 + (i % 97) + (i % 7) / 4, Cancelled: false, BankDepositId: null,
  ChequeNumber: String(3000000 + i), ClientId: `c${i % 300}`,
}));
call('loadRecords', 'paymentReceipt', receipts);
const deposit = call('createItemLocally', 'bankDeposit', { Type: 'C', Date: '2026-03-10T00:00:00', AgencyId: 'ag1' }, null);
const loaded = receipts.map((r) => r.Id);

function checkAll() {
  // The loaded rows, all selected.
  const selected = new Set(loaded);
  const record = call('getById', 'bankDeposit', deposit);
  const totals = call('executeCommandRule', 'bankDeposit', record, 'recompute-bank-deposit-totals', { selectedPaymentIds: [...selected] });
  // The command answers what differs from the deposit: nothing once its totals are these.
  if (Object.keys(totals ?? {}).length > 0) call('updateItemLocally', 'bankDeposit', deposit, totals, null);
  return call('getById', 'bankDeposit', deposit);
}
const times = [];
let totals;
for (let i = 0; i < 21; i++) {
  const t0 = performance.now();
  totals = checkAll();
  times.push(performance.now() - t0);
}
const first = times.shift();
times.sort((a, b) => a - b);
console.log(`new deposit, ${CANDIDATES} candidates, "Tout cocher" and totals in WebAssembly, load ${os.loadavg()[0].toFixed(1)}`);
console.log(`  ${totals.PaymentNumber} receipts, ${totals.Amount.toFixed(2)}: first ${first.toFixed(1)} ms, median ${times[10].toFixed(1)} ms`);
