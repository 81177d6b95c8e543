// Which window holds which tab, shared by every window of the run over one broadcast channel,
// so a tab is never open twice and opening it elsewhere brings the holding window forward.
//
// A window that dies without withdrawing its entries would leave its tabs unopenable, so every
// focus or activation request is answered: when the holder does not answer within a second,
// its entries are forgotten and the caller opens the tab itself.

export const TAB_REGISTRY_CHANNEL = 'vorlane2-tab-registry';
/** How long a holder has to answer a focus or activation request. */
export const TAB_REGISTRY_REPLY_MS = 1000;

export type TabRegistryMessage =
  | { type: 'announce'; payload: { source: string; tabs: Record<string, string> } }
  | { type: 'update'; payload: { tabId: string; windowId: string; action: 'open' | 'close' } }
  | { type: 'request'; payload: { source: string } }
  | { type: 'focus-request'; payload: { targetWindowId: string; source?: string; requestId?: string } }
  | {
      type: 'activate-tab';
      payload: { targetWindowId: string; tabId: string; propsUpdate?: Record<string, unknown>; source?: string; requestId?: string };
    }
  | { type: 'reply'; payload: { targetWindowId: string; requestId: string; source: string } };

export interface RegistryChannel {
  postMessage(message: TabRegistryMessage): void;
  onmessage: ((event: { data: TabRegistryMessage }) => void) | null;
  close(): void;
}

export interface TabRegistryHost {
  /** This window's label. */
  label: string;
  openChannel(): RegistryChannel | null;
  /** Brings another window forward through the desktop shell; false when it cannot. */
  focusNative?(label: string): Promise<boolean>;
  /** Gives this window the focus (answering a focus request). */
  focusSelf(): void;
  /** Makes a tab of this window active, merging a props update into it. */
  activateLocal(tabId: string, propsUpdate?: Record<string, unknown>): void;
}

export class TabRegistry {
  private readonly map = new Map<string, string>();
  private channel: RegistryChannel | null = null;
  private readonly pending = new Map<string, () => void>();
  private requestSerial = 0;

  constructor(private readonly host: TabRegistryHost) {}

  get label(): string {
    return this.host.label;
  }

  /** Subscribes once and asks every other window for its tabs. */
  start(): void {
    if (this.channel) return;
    this.channel = this.host.openChannel();
    if (!this.channel) return;
    this.channel.onmessage = (event) => this.receive(event.data);
    this.post({ type: 'request', payload: { source: this.label } });
  }

  stop(): void {
    this.channel?.close();
    this.channel = null;
  }

  /** The label of another window that holds the tab, or null. */
  findTabWindow(tabId: string): string | null {
    const holder = this.map.get(tabId);
    return holder !== undefined && holder !== this.label ? holder : null;
  }

  entries(): ReadonlyMap<string, string> {
    return this.map;
  }

  /** Brings another window forward; answers whether it is alive (it answered, or the shell found it). */
  async focusWindow(windowLabel: string): Promise<boolean> {
    if (this.host.focusNative) {
      try {
        if (await this.host.focusNative(windowLabel)) return true;
      } catch {
        // Falls through to the channel.
      }
    }
    return this.ask((requestId) => ({ type: 'focus-request', payload: { targetWindowId: windowLabel, source: this.label, requestId } }));
  }

  /** Brings the window forward with that tab active; answers whether the window answered. */
  async activateTabInWindow(windowLabel: string, tabId: string, propsUpdate?: Record<string, unknown>): Promise<boolean> {
    if (this.host.focusNative) {
      try {
        await this.host.focusNative(windowLabel);
      } catch {
        // The activation below still reaches it, or tells us it is gone.
      }
    }
    const payload = { targetWindowId: windowLabel, tabId, source: this.label } as const;
    return this.ask((requestId) => ({
      type: 'activate-tab',
      payload: propsUpdate ? { ...payload, propsUpdate, requestId } : { ...payload, requestId },
    }));
  }

  registerTabOpen(tabId: string): void {
    this.map.set(tabId, this.label);
    this.post({ type: 'update', payload: { tabId, windowId: this.label, action: 'open' } });
  }

  registerTabClose(tabId: string): void {
    this.map.delete(tabId);
    this.post({ type: 'update', payload: { tabId, windowId: this.label, action: 'close' } });
  }

  /** Drops the entry in this window only, without telling the others. */
  forgetTab(tabId: string): void {
    this.map.delete(tabId);
  }

  /** Drops every entry of a window that no longer answers, in this window only. */
  forgetWindow(windowLabel: string): void {
    for (const [tabId, holder] of [...this.map]) if (holder === windowLabel) this.map.delete(tabId);
  }

  announceOwnTabs(): void {
    const tabs: Record<string, string> = {};
    for (const [tabId, holder] of this.map) if (holder === this.label) tabs[tabId] = holder;
    this.post({ type: 'announce', payload: { source: this.label, tabs } });
  }

  claimTabs(tabIds: Iterable<string>): void {
    for (const tabId of tabIds) this.map.set(tabId, this.label);
    this.announceOwnTabs();
  }

  unregisterAllTabs(): void {
    for (const [tabId, holder] of [...this.map]) if (holder === this.label) this.registerTabClose(tabId);
  }

  private post(message: TabRegistryMessage): void {
    this.channel?.postMessage(message);
  }

  private ask(build: (requestId: string) => TabRegistryMessage): Promise<boolean> {
    if (!this.channel) return Promise.resolve(false);
    const requestId = `${this.label}:${++this.requestSerial}`;
    return new Promise<boolean>((resolve) => {
      const timer = setTimeout(() => {
        this.pending.delete(requestId);
        resolve(false);
      }, TAB_REGISTRY_REPLY_MS);
      this.pending.set(requestId, () => {
        clearTimeout(timer);
        this.pending.delete(requestId);
        resolve(true);
      });
      this.post(build(requestId));
    });
  }

  private reply(source: string | undefined, requestId: string | undefined): void {
    if (source && requestId) this.post({ type: 'reply', payload: { targetWindowId: source, requestId, source: this.label } });
  }

  private receive(message: TabRegistryMessage): void {
    switch (message.type) {
      case 'announce':
        if (message.payload.source === this.label) return;
        for (const [tabId, holder] of Object.entries(message.payload.tabs)) this.map.set(tabId, holder);
        return;
      case 'update':
        if (message.payload.action === 'open') this.map.set(message.payload.tabId, message.payload.windowId);
        else this.map.delete(message.payload.tabId);
        return;
      case 'request':
        if (message.payload.source !== this.label) this.announceOwnTabs();
        return;
      case 'focus-request':
        if (message.payload.targetWindowId !== this.label) return;
        this.host.focusSelf();
        this.reply(message.payload.source, message.payload.requestId);
        return;
      case 'activate-tab':
        if (message.payload.targetWindowId !== this.label) return;
        this.host.focusSelf();
        this.host.activateLocal(message.payload.tabId, message.payload.propsUpdate);
        this.reply(message.payload.source, message.payload.requestId);
        return;
      case 'reply':
        if (message.payload.targetWindowId === this.label) this.pending.get(message.payload.requestId)?.();
        return;
    }
  }
}
