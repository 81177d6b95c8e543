/** Fades the start-up splash out and removes it half a second later. */
export function removeSplash(): void {
  const splash = document.getElementById('splash-screen');
  if (!splash) return;
  splash.classList.add('fade-out');
  setTimeout(() => splash.remove(), 500);
}
