// @vitest-environment jsdom
// The rights state is only reachable inside the preview's provider.
import { renderToString } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { RightsPocProvider, useRightsPoc } from './RightsPocPage';

function Reader() {
  return <span>{useRightsPoc().configuredCount}</span>;
}

describe('useRightsPoc', () => {
  it('fails outside its provider, reads the state inside', () => {
    expect(() => renderToString(<Reader />)).toThrow('useRightsPoc doit être utilisé dans <RightsPocProvider>');
    expect(renderToString(<RightsPocProvider><Reader /></RightsPocProvider>)).toBe('<span>4</span>');
  });
});
