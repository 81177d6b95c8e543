// The devserver's "/fetch" answer as a list page asks for it, timed from Node over a kept-alive
// connection: a first page of 50 rows with the relations its columns show, on the "large"
// demo data. Each query runs a few times to warm up, then BENCH_RUNS times read as text and
// BENCH_RUNS times read as bytes; the median and the best of the whole answer (headers and
// body read) are printed with the server's processor time per request (steadier than the
// times on a busy machine) and the answer's size; then sixty pages not asked before, once each.
// Run from the repository after building: `node bench/devserver_fetch_bench.mjs`
// (VORLANE_DEVSERVER_BIN: another server binary, else the benchmarks' tree's, built when needed
// by bench/native_tree.sh; BENCH_RUNS: 200 by default;
// BENCH_PERF=<file>: `perf record -g` the server while the timed requests run).
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { createInterface } from 'node:readline';
import { benchProgram } from './bench_tree.mjs';

const RUNS = Number(process.env.BENCH_RUNS ?? 200);
const token = randomBytes(20).toString('hex');

const page = (relations) => ({
  Filters: { Operator: 'AND', Conditions: [] },
  Fields: [],
  Virtuals: [],
  OrderBy: null,
  GroupBy: null,
  PageSize: 50,
  Page: 1,
  Relations: relations,
});

const queries = [
  {
    name: 'appointments',
    endpoint: 'appointment',
    body: page([
      'TimeSlot', 'SiteClient', 'SiteClient.Client', 'InterventionType', 'Technician', 'SiteClient.Client.PhysicalEntity',
      'SiteClient.Client.LegalEntity', 'Analytic', 'PayingClient', 'Quotation', 'AppointmentState', 'WorkOrderInvoice', 'Agency',
    ]),
  },
  {
    name: 'clients',
    endpoint: 'client',
    body: page(['PhysicalEntity', 'LegalEntity', 'Site', 'Site.Address', 'Site.Address.GeographicalArea']),
  },
];

const bin = process.env.VORLANE_DEVSERVER_BIN ?? benchProgram('vorlane-devserver');
const server = spawn(bin, ['--port', '0', '--db', ':memory:', '--demo', 'large', '--demo-day', '2026-01-31', '--threads', '2', '--test-hooks'], {
  stdio: ['ignore', 'pipe', 'ignore'],
  env: { ...process.env, VORLANE_DEV_TOKEN: token, VORLANE_DEV_DEMO_PASSWORD: randomBytes(12).toString('hex') },
});
const port = await new Promise((resolve, reject) => {
  server.once('exit', (code) => reject(new Error(`devserver exited with ${code}`)));
  createInterface({ input: server.stdout }).on('line', (line) => {
    const m = /^listening on http:\/\/127\.0\.0\.1:(\d+)$/.exec(line);
    if (m) resolve(m[1]);
  });
});

// The server's processor time so far (user and system, all threads), in milliseconds.
function serverCpuMs() {
  const fields = readFileSync(`/proc/${server.pid}/stat`, 'utf8').split(') ')[1].split(' ');
  return ((Number(fields[11]) + Number(fields[12])) * 1000) / 100;
}

// One request; `read` is 'text' (the body decoded, as a page reads it) or 'arrayBuffer' (the
// bytes only: Node's UTF-8 decoding of a large text with a few accented letters takes
// milliseconds of its own).
async function ask(q, read, stamps) {
  const answer = await fetch(`http://127.0.0.1:${port}/api/${q.endpoint}/fetch`, {
    method: 'POST',
    headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
    body: JSON.stringify(q.body),
  });
  if (stamps) stamps.headers = performance.now();
  if (answer.status !== 200) throw new Error(`${q.endpoint}/fetch answered ${answer.status}: ${(await answer.text()).slice(0, 200)}`);
  const body = await answer[read]();
  return read === 'text' ? body.length : body.byteLength;
}

const median = (list) => list[Math.floor(list.length / 2)];

let perf = null;
try {
  // Node's client and the server's kept rows warm up first.
  for (const q of queries) for (let i = 0; i < 30; i++) await ask(q, 'text');
  if (process.env.BENCH_PERF) {
    perf = spawn('perf', ['record', '--call-graph', process.env.BENCH_PERF_GRAPH ?? 'fp', '-o', process.env.BENCH_PERF, '-p', String(server.pid)], { stdio: 'ignore' });
    await new Promise((r) => setTimeout(r, 300));
  }
  for (const q of queries) {
    for (const read of ['text', 'arrayBuffer']) {
      const times = [];
      const headers = [];
      let size = 0;
      const cpuBefore = serverCpuMs();
      for (let i = 0; i < RUNS; i++) {
        const started = performance.now();
        const stamps = {};
        size = await ask(q, read, stamps);
        times.push(performance.now() - started);
        headers.push(stamps.headers - started);
      }
      const cpu = (serverCpuMs() - cpuBefore) / RUNS;
      times.sort((a, b) => a - b);
      headers.sort((a, b) => a - b);
      console.log(
        `${q.name}, read as ${read}: median ${median(times).toFixed(2)} ms, best ${times[0].toFixed(2)} ms over ${RUNS} requests ` +
          `(headers received: median ${median(headers).toFixed(2)} ms); server processor time ${cpu.toFixed(2)} ms a request; ` +
          `${size} ${read === 'text' ? 'characters' : 'bytes'}, ${q.body.Relations.length} relations`,
      );
    }
    // Pages not asked before: their rows are read from the database, none is kept yet.
    const fresh = [];
    for (let p = 2; p < 62; p++) {
      const started = performance.now();
      await ask({ ...q, body: { ...q.body, Page: p } }, 'arrayBuffer');
      fresh.push(performance.now() - started);
    }
    fresh.sort((a, b) => a - b);
    console.log(`${q.name}, pages 2 to 61 once each, read as arrayBuffer: median ${median(fresh).toFixed(2)} ms, best ${fresh[0].toFixed(2)} ms`);
  }
} finally {
  if (perf) {
    perf.kill('SIGINT');
    await new Promise((r) => perf.on('exit', r));
  }
  server.kill('SIGINT');
  await new Promise((r) => (server.exitCode === null ? server.on('exit', r) : r()));
}
