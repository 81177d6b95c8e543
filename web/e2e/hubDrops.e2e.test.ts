// The page's hub connections cut again and again while another user edits: each cut is
// followed by a reconnection, the edits made while the page was away are read again, and the
// page ends with every record's final value.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openScreensWorkspace, type ScreensWindow, type ScreensWorkspace } from './support/screensWorkspace';

let t: ScreensWorkspace;
beforeAll(async () => {
  t = await openScreensWorkspace();
});
afterAll(async () => t?.close());

const CUTS = 20;

describe('hub connections cut under edits from another user', () => {
  it(`shows every final value after ${CUTS} cuts`, async () => {
    const ids: string[] = [];
    for (let n = 0; n < 3; n++) ids.push(await t.create('clientType', { Label: `Type ${n}` }));
    // Another user's change: the command-line token is an administrator's, not the page's user.
    const change = async (id: string, label: string) => {
      const r = await fetch(`${t.servers.businessRoot}clientType`, {
        method: 'PATCH',
        headers: { Authorization: `Bearer ${t.adminToken}`, 'Content-Type': 'application/json' },
        body: JSON.stringify([{ Id: id, Label: label }]),
      });
      expect(r.status).toBe(200);
    };
    const labels = () =>
      t.page.evaluate((wanted) => wanted.map((id) => (globalThis as ScreensWindow).screens.record('clientType', id)?.Label ?? null), ids);
    const finals = new Map<string, string>();
    for (let cut = 1; cut <= CUTS; cut++) {
      // One edit heard live, then the cut (once the page's connections are back from the last
      // one), then an edit made while the page is away from its hubs.
      const heard = ids[cut % 3]!;
      const missed = ids[(cut + 1) % 3]!;
      await change(heard, `heard ${cut}`);
      finals.set(heard, `heard ${cut}`);
      await expect
        .poll(async () => ((await t.hook('drop', { userId: t.userId })) as { dropped: number }).dropped, { interval: 50 })
        .toBeGreaterThan(0);
      await change(missed, `missed ${cut}`);
      finals.set(missed, `missed ${cut}`);
    }
    await expect.poll(labels, { timeout: 20_000 }).toEqual(ids.map((id) => finals.get(id) ?? null));
    expect(t.pageErrors).toEqual([]);
  });
});
