// The indicator tiles drawn over the WebAssembly core against a fake server: what each kind
// shows from an answer, and its empty state when the query fails.
import { Window } from 'happy-dom';
import { act } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../../../tests/support/useNodeCore';
import { initKitTexts } from '../../../../kit/testing/initKitTexts';
import { useAuthStore } from '../../../session/state/useAuthStore';
import { DashboardTile } from './DashboardTile';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const ctx = useNodeCore([]);
let root: Root | undefined;

class FakeResizeObserver {
  observe() {}
  unobserve() {}
  disconnect() {}
}

beforeAll(async () => {
  await initKitTexts();
  // The chart tiles' code is fetched on first draw: it is loaded once here, so a draw waits
  // for the data only.
  await Promise.all([import('./DayLineTile'), import('./RingTile')]);
}, 60_000);

beforeEach(() => {
  const dom = new Window();
  vi.stubGlobal('window', dom);
  vi.stubGlobal('document', dom.document);
  vi.stubGlobal('navigator', dom.navigator);
  vi.stubGlobal('ResizeObserver', FakeResizeObserver);
  useAuthStore.setState({ isSessionReady: true });
});

afterEach(async () => {
  await act(async () => root?.unmount());
  root = undefined;
});

async function draw(tileId: string): Promise<HTMLElement> {
  const host = document.createElement('div');
  document.body.append(host);
  await act(async () => {
    root = createRoot(host);
    root.render(<DashboardTile tileId={tileId} />);
  });
  await act(async () => new Promise((resolve) => setTimeout(resolve, 30)));
  return host;
}

const page = (data: unknown[], total = data.length) => ({ status: 200, body: { TotalItems: total, TotalPages: Math.ceil(total / 500), Data: data } });
const value = (host: HTMLElement) => host.querySelector('[data-testid="tile-value"]')?.textContent;

describe('indicator tiles', () => {
  it.each([
    { name: 'a count in French grouping', answer: page([], 12345), shown: '12\u202f345' },
    { name: 'a count of none', answer: page([], 0), shown: '0' },
    { name: 'a failed count', answer: { status: 500, body: { Message: 'Panne' } }, shown: '—' },
  ])('$name', async ({ answer, shown }) => {
    ctx.server.on((r) => (r.path === 'call/fetch' ? answer : undefined));
    const host = await draw('callsToProcess');
    expect(value(host)).toBe(shown);
    expect(host.textContent).toContain('Appels à traiter');
    expect(host.textContent).toContain('À traiter');
  });

  it('sums a money field over every record read, and sums nothing when the query fails', async () => {
    ctx.server.on((r) => (r.path === 'invoice/fetch' ? page([{ NetToPay: 1200.4 }, { NetToPay: 34.2 }, {}]) : undefined));
    expect((await draw('unpaidInvoices')).textContent).toContain('1\u202f235\u00a0€');
    await act(async () => root?.unmount());
    ctx.server.on(() => ({ status: 500, body: { Message: 'Panne' } }));
    expect(value(await draw('unpaidInvoices'))).toBe('0\u00a0€');
  });

  it('rings appointments by technician, with the ones without technician "Non affecté"', async () => {
    ctx.server.on((r) => {
      if (r.path === 'appointment/fetch') return page([{ TechnicianId: 't1' }, { TechnicianId: null }, { TechnicianId: 't1' }]);
      if (r.path === 'technician/fetch') return page([{ Id: 't1', Name: ' Luc Morel ' }]);
      return undefined;
    });
    const host = await draw('appointmentsByTechnician');
    expect(value(host)).toBe('3');
    const legend = [...host.querySelectorAll('li')].map((li) => li.textContent);
    expect(legend).toEqual(['Luc Morel67 %', 'Non affecté33 %']);
  });

  it.each([
    { tileId: 'quotationsLast30Days', empty: 'Aucune donnée' },
    { tileId: 'quotationsByState', empty: 'Aucune donnée' },
    { tileId: 'unavailableTechnicians', empty: "Tous disponibles aujourd'hui" },
  ])('$tileId shows "$empty" when its query fails', async ({ tileId, empty }) => {
    ctx.server.on(() => ({ status: 500, body: { Message: 'Panne' } }));
    expect((await draw(tileId)).textContent).toContain(empty);
  });

  it('lists the unavailable technicians with their initials and reason, "Non précisé" for an unknown one', async () => {
    ctx.server.on((r) => {
      if (r.path === 'technicianunavailability/fetch')
        return page([
          { Id: 'u1', TechnicianId: 't1', UnavailabilityReasonId: 'r1' },
          { Id: 'u2', TechnicianId: 't2', UnavailabilityReasonId: null },
        ]);
      if (r.path === 'technician/fetch') return page([{ Id: 't1', Name: 'Anne Roux' }]);
      if (r.path === 'unavailabilityreason/fetch') return page([{ Id: 'r1', Label: 'Formation' }]);
      return undefined;
    });
    const rows = [...(await draw('unavailableTechnicians')).querySelectorAll('li')].map((li) => li.textContent);
    expect(rows).toEqual(['ARAnne RouxFormation', '?—Non précisé']);
  });
});
