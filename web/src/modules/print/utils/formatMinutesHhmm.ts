import { formatMinutesClock } from '../../../kit/dates/formatMinutesClock';

/** "HH:MM" of a number of minutes, rounded and floored at 0. */
export function formatMinutesHhmm(minutes: number): string {
  return formatMinutesClock(minutes);
}
