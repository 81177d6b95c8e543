import { describe, expect, it } from 'vitest';
import { useNodeCore } from '../../../../tests/support/useNodeCore';
import { escapeHtml } from './escapeHtml';
import { formatMinutesHhmm } from './formatMinutesHhmm';
import { formatReportAmount } from './formatReportAmount';
import { formatReportDate } from './formatReportDate';
import { formatReportPercent } from './formatReportPercent';
import { formatReportRate } from './formatReportRate';
import { parseDurationMinutes } from './parseDurationMinutes';

useNodeCore([]);

// French groups with a narrow no-break space and puts a no-break space before "%" in Intl; the
// reports put a plain blank before their own "%".
const plain = (text: string) => text.replace(/[\u202f\u00a0]/g, ' ');

describe('report formatters', () => {
  it.each<[string, () => string, string]>([
    ['a local date-time', () => formatReportDate('2026-03-05T10:00:00'), '05/03/2026'],
    ['a calendar day', () => formatReportDate('2026-12-31'), '31/12/2026'],
    ['an unreadable date', () => formatReportDate('demain'), ''],
    ['no date', () => formatReportDate(null), ''],
    ['a percent with a decimal', () => formatReportPercent(12.5), '12,5 %'],
    ['a whole percent', () => formatReportPercent(12), '12 %'],
    ['a percent past two decimals', () => formatReportPercent(33.3333), '33,33 %'],
    ['no percent', () => formatReportPercent(undefined), ''],
    ['an amount', () => formatReportAmount(1234.5), '1 234,50'],
    ['no amount', () => formatReportAmount(null), ''],
    ['a rate', () => formatReportRate(20), '20,00 %'],
    ['no rate', () => formatReportRate(null), ''],
    ['minutes with a fraction', () => formatMinutesHhmm(150.4), '02:30'],
    ['negative minutes', () => formatMinutesHhmm(-5), '00:00'],
    ['more than a day', () => formatMinutesHhmm(1505), '25:05'],
    ['an entity escaped again', () => escapeHtml('&amp;'), '&amp;amp;'],
    ['every special character', () => escapeHtml(`<a href="x">'é'</a>`), '&lt;a href=&quot;x&quot;&gt;&#039;é&#039;&lt;/a&gt;'],
    ['no text', () => escapeHtml(undefined), ''],
  ])('%s', (_name, run, expected) => {
    expect(plain(run())).toBe(expected);
  });

  it.each<[string, number]>([
    ['02:30', 150],
    ['', 0],
    ['1:05', 65],
    ['xx:15', 15],
    ['03:yy', 180],
    ['10', 600],
  ])('parseDurationMinutes(%j) is %i', (text, minutes) => {
    expect(parseDurationMinutes(text)).toBe(minutes);
  });
});
