import { CLICK_SUPPRESSION_MS } from './dragConstants';

/** Swallows the click a drag's release would produce, if one comes within 120 ms. */
export function suppressNextClick(): void {
  const swallow = (event: MouseEvent) => {
    event.stopPropagation();
    event.preventDefault();
    done();
  };
  const timer = setTimeout(() => done(), CLICK_SUPPRESSION_MS);
  function done() {
    clearTimeout(timer);
    window.removeEventListener('click', swallow, true);
  }
  window.addEventListener('click', swallow, true);
}
