import { afterEach, describe, expect, it, vi } from 'vitest';
import { classifyTwoFactorError } from './classifyTwoFactorError';
import { formatAmount } from './formatAmount';
import { formatMoney } from './formatMoney';
import { formatMoneyRounded } from './formatMoneyRounded';
import { getEntityListConfig, registerEntityListConfigs } from './getEntityListConfig';
import { getNumberFormat } from './getNumberFormat';
import { lowerFirst } from './lowerFirst';
import { mapServerRole } from './mapServerRole';
import { sameFields } from './sameValues';
import { upperFirst } from './upperFirst';

const NNBSP = '\u202f'; // narrow no-break space: French digit grouping
const NBSP = '\u00a0'; // no-break space: before the French currency sign

describe('money', () => {
  it.each<[string, () => string, string]>([
    ['French grouping and sign after', () => formatMoney(1234.5, 'EUR', 'fr-FR'), `1${NNBSP}234,50${NBSP}€`],
    ['French is the default', () => formatMoney(1234.5), `1${NNBSP}234,50${NBSP}€`],
    ['English sign first', () => formatMoney(1234.5, 'EUR', 'en'), '€1,234.50'],
    ['Spanish language code', () => formatMoney(-12.3, 'EUR', 'es'), `-12,30${NBSP}€`],
    ['zero is a formatted zero', () => formatMoney(0), `0,00${NBSP}€`],
    ['null is empty', () => formatMoney(null), ''],
    ['absent is empty', () => formatMoney(undefined), ''],
    ['yen has no decimals', () => formatMoney(1234.5, 'JPY', 'en'), '¥1,235'],
    ['a refused currency gives its decimals, no sign', () => formatMoney(1234.5, 'EURO'), '1234.50'],
    ['a refused locale too', () => formatMoney(2, 'EUR', 'not a locale!'), '2.00'],
    ['rounded', () => formatMoneyRounded(1234.5), `1${NNBSP}235${NBSP}€`],
    ['rounded in English', () => formatMoneyRounded(999.4, 'EUR', 'en'), '€999'],
    ['rounded null is a dash', () => formatMoneyRounded(null), '—'],
    ['rounded refused currency', () => formatMoneyRounded(7.6, '??'), '8'],
    ['amount without sign', () => formatAmount(1234.5), `1${NNBSP}234,50`],
    ['amount in English', () => formatAmount(1234.567, 'EUR', 'en'), '1,234.57'],
    ['amount with a three-decimal currency', () => formatAmount(1.5, 'KWD', 'en'), '1.500'],
    ['amount null is empty', () => formatAmount(null), ''],
    ['amount refused locale', () => formatAmount(3, 'EUR', '!!'), '3.00'],
  ])('%s', (_name, run, expected) => {
    expect(run()).toBe(expected);
  });

  it('reuses one formatter per locale and options', () => {
    expect(getNumberFormat('fr', { style: 'percent' })).toBe(getNumberFormat('fr', { style: 'percent' }));
    expect(getNumberFormat('fr', { style: 'percent' })).not.toBe(getNumberFormat('en', { style: 'percent' }));
  });
});

describe('mapServerRole', () => {
  it.each([
    ['SuperAdmin', 'superadmin'],
    ['Admin', 'admin'],
    ['Service', 'service'],
    ['User', 'user'],
    ['Support', 'support'],
    ['superadmin', 'user'],
    ['ADMIN', 'user'],
    ['', 'user'],
    [null, 'user'],
    ['toString', 'user'],
  ])('%s gives %s', (server, page) => {
    expect(mapServerRole(server)).toBe(page);
  });
});

describe('classifyTwoFactorError', () => {
  it.each<[unknown, string, string]>([
    [new Error('Invalid code'), 'invalid_code', 'Code invalide'],
    [new Error('Code INCORRECT'), 'invalid_code', 'Code invalide'],
    [new Error('wrong one'), 'invalid_code', 'Code invalide'],
    [new Error('Invalid session'), 'invalid_code', 'Code invalide'],
    [new Error('Token expired'), 'expired_token', 'Session expirée, veuillez vous reconnecter'],
    [new Error('Request timeout'), 'expired_token', 'Session expirée, veuillez vous reconnecter'],
    [new Error('Expired or unknown two-factor session'), 'expired_token', 'Session expirée, veuillez vous reconnecter'],
    [new Error('Too many attempts, try again later'), 'too_many_attempts', 'Trop de tentatives, veuillez réessayer plus tard'],
    [new Error('Account locked'), 'too_many_attempts', 'Trop de tentatives, veuillez réessayer plus tard'],
    [new Error('Authentication response missing user data'), 'unknown', 'Erreur de vérification du code'],
    ['Invalid code', 'unknown', 'Erreur de vérification du code'],
    [null, 'unknown', 'Erreur de vérification du code'],
  ])('%s is %s', (error, type, message) => {
    expect(classifyTwoFactorError(error)).toEqual({ type, message });
  });
});

describe('first letter', () => {
  it.each<[string | null | undefined, string | null | undefined, string | null | undefined]>([
    ['clientType', 'clientType', 'ClientType'],
    ['ClientType', 'clientType', 'ClientType'],
    ['x', 'x', 'X'],
    ['', '', ''],
    [null, null, null],
    [undefined, undefined, undefined],
    ['éte', 'éte', 'Éte'],
  ])('%s', (text, lower, upper) => {
    expect(lowerFirst(text)).toBe(lower);
    expect(upperFirst(text)).toBe(upper);
  });
});

describe('getEntityListConfig', () => {
  afterEach(() => registerEntityListConfigs(async () => []));

  it('loads the catalogue once, also for questions asked while it loads', async () => {
    const load = vi.fn(async () => ({ client: { endpoint: 'client', icon: 'user' }, agency: { endpoint: 'agency' } }));
    registerEntityListConfigs(load);
    const [client, agency, none] = await Promise.all([
      getEntityListConfig('client'),
      getEntityListConfig('agency'),
      getEntityListConfig('nothing'),
    ]);
    expect(client).toEqual({ endpoint: 'client', icon: 'user' });
    expect(agency?.endpoint).toBe('agency');
    expect(none).toBeUndefined();
    expect(await getEntityListConfig('client')).toBe(client);
    expect(load).toHaveBeenCalledTimes(1);
  });

  it('tries again after a failed load', async () => {
    const load = vi
      .fn<() => Promise<{ endpoint: string }[]>>()
      .mockRejectedValueOnce(new Error('chunk failed'))
      .mockResolvedValue([{ endpoint: 'site' }]);
    registerEntityListConfigs(load);
    await expect(getEntityListConfig('site')).rejects.toThrow('chunk failed');
    expect(await getEntityListConfig('site')).toEqual({ endpoint: 'site' });
  });
});

describe('sameFields', () => {
  const entry = { id: 'a#2026-02-03', start: '2026-02-03T09:00:00', editable: true, lockedReasonKey: undefined as string | undefined };
  it.each([
    ['the same fields and values in another object', { ...entry }, true],
    ['another value', { ...entry, start: '2026-02-03T10:00:00' }, false],
    ['a field more', { ...entry, isInvalid: false }, false],
    ['a field fewer', { id: entry.id, start: entry.start, editable: true }, false],
    ['a field absent where the other holds it as undefined, the counts equal', { id: entry.id, start: entry.start, editable: true, other: undefined }, false],
    ['true against NaN', { ...entry, editable: Number.NaN }, false],
  ])('%s', (_case, other, same) => {
    expect(sameFields(entry, other)).toBe(same);
    expect(sameFields(other, entry)).toBe(same);
  });
  it('takes NaN for NaN and tells 0 from -0', () => {
    expect(sameFields({ n: Number.NaN }, { n: Number.NaN })).toBe(true);
    expect(sameFields({ n: 0 }, { n: -0 })).toBe(false);
  });
});
