import { describe, expect, it } from 'vitest';
import { FakeBrowser, openFakeWindow, settle } from '../../windows/testing/fakeBrowser';
import { SessionReady } from '../sync/SessionReady';
import { LeaderElection } from './LeaderElection';

function candidate(browser: FakeBrowser, options: Parameters<typeof openFakeWindow>[1] = {}) {
  const win = openFakeWindow(browser, options);
  const election = new LeaderElection(win.platform);
  const events: string[] = [];
  const join = () => election.startLeaderElection({ onBecomeLeader: () => events.push('leader'), onLoseLeadership: () => events.push('lost') });
  return { win, election, events, join };
}

describe('leader election', () => {
  it('elects one window; the next one takes over when the leader releases or closes', async () => {
    const browser = new FakeBrowser();
    const [a, b, c] = [candidate(browser), candidate(browser), candidate(browser)];
    a.join();
    await settle();
    b.join();
    c.join();
    await settle();
    expect([a.events, b.events, c.events]).toEqual([['leader'], [], []]);
    expect(browser.posted.filter((p) => p.channel === 'vorlane2-ws-leader').map((p) => p.message)).toEqual([
      { type: 'leader-change', leader: a.win.label },
    ]);

    a.election.releaseLeadership();
    await settle();
    expect([a.events, b.events, c.events]).toEqual([['leader', 'lost'], ['leader'], []]);
    b.win.close();
    await settle();
    expect(c.events).toEqual(['leader']);
  });

  it('a waiting window that leaves the election is not elected later', async () => {
    const browser = new FakeBrowser();
    const [a, b, c] = [candidate(browser), candidate(browser), candidate(browser)];
    a.join();
    await settle();
    b.join();
    c.join();
    b.election.releaseLeadership();
    a.election.releaseLeadership();
    await settle();
    expect([b.events, c.events]).toEqual([[], ['leader']]);
  });

  it('leads at once without named locks', () => {
    const a = candidate(new FakeBrowser(), { withoutLocks: true });
    a.join();
    expect(a.events).toEqual(['leader']);
    expect(a.election.isLeader()).toBe(true);
  });

  it('a leader that hears another window named leader loses the leadership', async () => {
    const browser = new FakeBrowser();
    const b = candidate(browser);
    b.join();
    await settle();
    const intruder = openFakeWindow(browser);
    intruder.platform.channel('vorlane2-ws-leader').post({ type: 'leader-change', leader: intruder.label });
    await settle();
    expect(b.events).toEqual(['leader', 'lost']);
    expect(b.election.isLeader()).toBe(false);
  });
});

describe('session-ready signal', () => {
  it('a window that starts after the announcement becomes ready through its own query, once', async () => {
    const browser = new FakeBrowser();
    const leader = new SessionReady(openFakeWindow(browser).platform);
    const early = new SessionReady(openFakeWindow(browser).platform);
    const calls: string[] = [];
    early.onSessionReady(() => calls.push('early'));
    await settle();
    expect(calls).toEqual([]);
    leader.announceSessionReady();
    await settle();
    const late = new SessionReady(openFakeWindow(browser).platform);
    late.onSessionReady(() => calls.push('late'));
    await settle();
    leader.announceSessionReady();
    await settle();
    expect(calls).toEqual(['early', 'late']);
    expect([leader.isReady(), early.isReady(), late.isReady()]).toEqual([true, true, true]);
  });
});
