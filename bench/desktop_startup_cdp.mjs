// Reads the first contentful paint of the page Chromium shows, over the DevTools protocol of a
// browser started with --remote-debugging-port=0 and the given profile, and prints it as the
// desktop host's probe does: "first paint epoch ms: <milliseconds since the epoch>".
//
//   node --experimental-websocket desktop_startup_cdp.mjs <profile dir> <page url> [timeout s]
import { readFile } from 'node:fs/promises';

const [profile, pageUrl, timeoutText] = process.argv.slice(2);
if (!profile || !pageUrl) {
  console.error('usage: desktop_startup_cdp.mjs <profile dir> <page url> [timeout s]');
  process.exit(2);
}
const deadline = Date.now() + Number(timeoutText ?? 60) * 1000;
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const fail = (why) => {
  console.error(`desktop_startup_cdp: ${why}`);
  process.exit(1);
};

// The browser writes its port into the profile once it listens.
let port;
while (!port) {
  if (Date.now() > deadline) fail('the browser never opened its DevTools port');
  try {
    port = Number((await readFile(`${profile}/DevToolsActivePort`, 'utf8')).split('\n')[0]);
  } catch {
    await pause(10);
  }
}

let target;
while (!target) {
  if (Date.now() > deadline) fail(`no page target for ${pageUrl}`);
  try {
    const list = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
    target = list.find((t) => t.type === 'page' && t.url.startsWith(pageUrl));
  } catch {
    // not listening yet
  }
  if (!target) await pause(10);
}

const socket = new WebSocket(target.webSocketDebuggerUrl);
await new Promise((resolve, reject) => {
  socket.onopen = resolve;
  socket.onerror = () => reject(new Error('DevTools socket'));
}).catch((e) => fail(e.message));
let nextId = 1;
const pending = new Map();
socket.onmessage = (message) => {
  const data = JSON.parse(message.data);
  if (data.id && pending.has(data.id)) {
    pending.get(data.id)(data);
    pending.delete(data.id);
  }
};
const send = (method, params) =>
  new Promise((resolve) => {
    const id = nextId++;
    pending.set(id, resolve);
    socket.send(JSON.stringify({ id, method, params }));
  });

const probe =
  "(() => { const e = performance.getEntriesByName('first-contentful-paint')[0];" +
  ' return e ? performance.timeOrigin + e.startTime : null; })()';
for (;;) {
  if (Date.now() > deadline) fail('the page never painted');
  const answer = await send('Runtime.evaluate', { expression: probe, returnByValue: true });
  const value = answer.result?.result?.value;
  if (typeof value === 'number') {
    console.log(`first paint epoch ms: ${value}`);
    break;
  }
  await pause(20);
}
socket.close();
process.exit(0);
