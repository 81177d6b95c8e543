// Agency duplication over the core's stores: the copy's name from the core's rule, the copy
// and its header lines made locally (nothing sent until saved), its sheet opened; a command
// that makes nothing opens nothing.
import { beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { useNodeCore } from '../../../tests/support/useNodeCore';
import { getStoreByName } from '../../data/stores/storeRegistry';
import { initKitTexts } from '../../kit/testing/initKitTexts';
import { useTabsStore } from '../../modules/tabs/state/useTabsStore';
import { duplicateAgency } from './duplicateAgency';

const ctx = useNodeCore(['agency', 'agencyHeader']);
beforeAll(() => initKitTexts());
const A1 = '0190a000-0000-7000-8000-0000000000e1';
const NAME = 'Agence Rhone Alpes NordEst Villeurbannes';
const agencies = () => getStoreByName('agency')!;

beforeEach(() => {
  ctx.server.on((r) => {
    if (r.path.endsWith('/fetch')) {
      const table = r.path.startsWith('agencyheader') ? [{ Id: 'h1', AgencyId: A1, HeaderNumber: 1 }] : r.path.startsWith('agency/') ? [{ Id: A1, Name: NAME, Code: 'LY' }] : [];
      return { status: 200, body: { Page: 1, PageSize: 500, TotalItems: table.length, TotalPages: 1, Data: table } };
    }
    return undefined;
  });
  useTabsStore.setState({ tabs: [], activeTabId: null });
  agencies().addItemsToCache([{ Id: A1, Name: NAME, Code: 'LY' }]);
});

describe('duplicateAgency', () => {
  it('makes a local copy named "Copie de" and the first 21 characters, with its headers, and opens its sheet', async () => {
    await duplicateAgency(agencies().getById(A1)!);
    const copy = agencies().getItems().find((a) => a.Id !== A1)!;
    expect(copy.Name).toBe(`Copie de ${NAME.slice(0, 21)}`);
    expect(String(copy.Name)).toHaveLength(30);
    expect(copy.Code).toBe('LY');
    expect(agencies().isItemCreated(String(copy.Id))).toBe(true);
    const headers = getStoreByName('agencyHeader')!.getItems().filter((h) => h.AgencyId === copy.Id);
    expect(headers).toHaveLength(1);
    expect(ctx.server.requests.filter((r) => r.method !== 'GET' && !r.path.endsWith('/fetch'))).toEqual([]);
    expect(useTabsStore.getState().activeTabId).toBe(`agency-${String(copy.Id)}`);
  });

  it('opens nothing and says so when the command makes no agency', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    vi.spyOn(agencies(), 'run').mockReturnValue(null as never);
    await duplicateAgency(agencies().getById(A1)!);
    expect(warn).toHaveBeenCalledWith("[duplicateAgency] la rule n'a pas produit d'agence (pré-condition non satisfaite ?).");
    expect(useTabsStore.getState().tabs).toEqual([]);
  });
});
