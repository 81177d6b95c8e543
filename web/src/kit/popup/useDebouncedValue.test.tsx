// The debounced value of the search fields: it follows the value once it stayed unchanged for
// the delay, and holds no timer while nothing is waiting (a sheet mounts dozens of fields).
import '../testing/withDom';
import { act } from 'react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { mountForTest } from '../search/testing/mountForTest';
import { useDebouncedValue } from './useDebouncedValue';

const { mount, render } = mountForTest();
let seen: string[] = [];
function Probe({ value }: { value: string }) {
  seen.push(useDebouncedValue(value, 300));
  return null;
}
const last = () => seen.at(-1);

beforeEach(() => {
  vi.useFakeTimers();
  seen = [];
});
afterEach(() => vi.useRealTimers());

it('waits only for a changed value: none at mount, the last of a burst after the delay, none once back to the settled value', () => {
  mount(<Probe value="a" />);
  expect([last(), vi.getTimerCount()]).toEqual(['a', 0]);

  render(<Probe value="ab" />);
  act(() => vi.advanceTimersByTime(200));
  render(<Probe value="abc" />);
  act(() => vi.advanceTimersByTime(200));
  expect([last(), vi.getTimerCount()]).toEqual(['a', 1]);
  act(() => vi.advanceTimersByTime(100));
  expect([last(), vi.getTimerCount()]).toEqual(['abc', 0]);

  // Typed and undone before the delay: nothing to settle, nothing left waiting.
  render(<Probe value="abcd" />);
  render(<Probe value="abc" />);
  expect(vi.getTimerCount()).toBe(0);
  act(() => vi.advanceTimersByTime(1000));
  expect(last()).toBe('abc');
});
