/** Inside the desktop shell the page fills the window exactly, with thin scroll bars. */
export function applyViewportFixes(): void {
  const style = document.createElement('style');
  style.textContent = `
html, body { height: 100%; overflow: hidden; margin: 0; padding: 0; }
#root { height: 100%; display: flex; flex-direction: column; }
::-webkit-scrollbar { width: 8px; height: 8px; }
::-webkit-scrollbar-track { background: transparent; }
::-webkit-scrollbar-thumb { background: rgb(0 0 0 / 0.2); border-radius: 4px; }
::-webkit-scrollbar-thumb:hover { background: rgb(0 0 0 / 0.3); }`;
  document.head.append(style);
}
