// The answer as the page reads it: the body decoded and parsed, left out when empty or not JSON.
import type { HttpAnswer, ReceivedAnswer } from './coreTypes';

const decoder = new TextDecoder();

export function parseReceivedAnswer(answer: ReceivedAnswer): HttpAnswer {
  if ('error' in answer) return answer;
  if (answer.bytes.length === 0) return { status: answer.status };
  try {
    return { status: answer.status, body: JSON.parse(decoder.decode(answer.bytes)) as unknown };
  } catch {
    return { status: answer.status };
  }
}
