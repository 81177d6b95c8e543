// @vitest-environment happy-dom
import { act } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import type { UcaOutcome } from '../../data/actions/UcaOutcome';
import { initKitTexts } from '../testing/initKitTexts';
import { handleUcaOutcome } from './handleUcaOutcome';
import { assignGeographicalAreaClients } from './assignGeographicalAreaClients';
import { reportNotMigrated } from './reportNotMigrated';

(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;
beforeAll(() => initKitTexts());
afterEach(() => {
  document.body.innerHTML = '';
});

function shown() {
  return [...document.querySelectorAll('[role=dialog]')].map((d) => ({
    title: d.querySelector('h3')!.textContent,
    message: d.querySelector('[data-dialog-message]')!.textContent,
  }));
}

describe('handleUcaOutcome', () => {
  it.each<[string, UcaOutcome, { title: string; message: string }[]]>([
    ['ok without a follow-up', { outcome: 'ok', data: 1 }, []],
    [
      'not implemented',
      { outcome: 'not-implemented' },
      [
        {
          title: 'Fonctionnalité indisponible',
          message: '"Assigner les clients" n\'est pas encore disponible : le traitement n\'est pas livré côté serveur.',
        },
      ],
    ],
    [
      'rejected with a code',
      { outcome: 'rejected', errorCode: 'X', status: 409 },
      [{ title: 'Assigner les clients', message: "L'opération a été refusée par le serveur (code X)." }],
    ],
    [
      'rejected without a code',
      { outcome: 'rejected', errorCode: null, status: 409 },
      [{ title: 'Assigner les clients', message: "L'opération a été refusée par le serveur (code 409)." }],
    ],
  ])('%s', async (_name, outcome, expected) => {
    await act(async () => handleUcaOutcome(outcome, { label: 'Assigner les clients' }));
    expect(shown()).toEqual(expected);
  });

  it('hands the data of a success to the follow-up and shows nothing', async () => {
    const onOk = vi.fn();
    await act(async () => handleUcaOutcome({ outcome: 'ok', data: { id: 'a' } }, { label: 'Générer', onOk }));
    expect(onOk).toHaveBeenCalledWith({ id: 'a' });
    expect(shown()).toEqual([]);
  });

  it('says that assigning clients to a geographical area is not provided by the server yet', async () => {
    await act(async () => assignGeographicalAreaClients());
    expect(shown()).toEqual([
      {
        title: 'Fonctionnalité indisponible',
        message: '"Assigner les clients" n\'est pas encore disponible : le traitement n\'est pas livré côté serveur.',
      },
    ]);
  });

  it('reports an action that was not carried over', async () => {
    await act(async () => reportNotMigrated('Export Sage'));
    expect(shown()[0]!.title).toBe('Fonctionnalité non migrée');
    expect(shown()[0]!.message.startsWith('"Export Sage" existe dans Vorlane')).toBe(true);
  });
});
