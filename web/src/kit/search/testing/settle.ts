import { act } from 'react';

/** Lets a fake server's answers, the stores' updates and the renders they cause go through. */
export async function settle(): Promise<void> {
  await act(async () => {
    for (let i = 0; i < 10; i++) await new Promise((resolve) => setImmediate(resolve));
  });
}
