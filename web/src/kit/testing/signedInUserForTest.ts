// A signed-in user for a kit test file, in place of the session module's store: installed
// before the file's tests, the source it replaced put back after them.
import { afterAll, beforeAll } from 'vitest';
import { createStore } from '../../utils/createStore';
import { type SignedInUserSource, setSignedInUserSource } from '../session/signedInUser';

/** Installs a test source of the signed-in user; answers the function that signs one in. */
export function signedInUserForTest(): (id: string | null) => void {
  const user = createStore<{ id: string | null }>(() => ({ id: null }));
  let previous: SignedInUserSource | undefined;
  beforeAll(() => {
    previous = setSignedInUserSource({ subscribe: user.subscribe, userId: () => user.getState().id });
  });
  afterAll(() => {
    if (previous) setSignedInUserSource(previous);
  });
  return (id) => user.setState({ id });
}
