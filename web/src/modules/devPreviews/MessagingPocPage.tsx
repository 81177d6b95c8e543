// The messaging preview (tab "messaging-poc"): an internal messaging screen on fixed sample
// data, its messages carrying references that open their records' sheets. Nothing is sent
// anywhere, nothing is kept once the tab closes.
import { Bold, FileText, Italic, Link, List, MessageSquarePlus, Package, Paperclip, Search, Send, Smile, Underline, User, Users, Wrench } from 'lucide-react';
import { type ComponentType, type KeyboardEvent, useEffect, useRef, useState } from 'react';
import { useTabNavigation } from '../tabs/hooks/useTabNavigation';
import { CONVERSATIONS, GROUP_CONVERSATION_ID, type MessageSegment, PARTICIPANTS, type SampleMessage, SAMPLE_MESSAGES } from './messagingSample';
import { safeLinkUrl } from './safeLinkUrl';

const KIND_ICONS: Record<string, ComponentType<{ className?: string }>> = { quotation: FileText, client: User, article: Package, technician: Wrench };

function Avatar({ initials, color, online }: { initials: string; color: string; online?: boolean }) {
  return (
    <div className="relative size-9 shrink-0">
      <div className="flex size-9 items-center justify-center rounded-full text-xs font-semibold text-white" style={{ background: color }}>
        {initials}
      </div>
      {online && <span className="absolute right-0 bottom-0 size-2.5 rounded-full border-2 border-base-100 bg-success" />}
    </div>
  );
}

function Segment({ segment }: { segment: MessageSegment }) {
  const { openSheet } = useTabNavigation();
  if (segment.kind === 'text') return <>{segment.text}</>;
  const Icon = KIND_ICONS[segment.kind] ?? FileText;
  return (
    <button
      type="button"
      className="badge badge-outline mx-0.5 cursor-pointer gap-1 align-middle"
      title={segment.subtitle ?? segment.label}
      data-reference={`${segment.endpoint}:${segment.id}`}
      onClick={() => void openSheet(segment.endpoint, segment.id)}
    >
      <Icon className="size-3" />
      {segment.label}
    </button>
  );
}

/** The composer's text as plain text, trimmed. */
const plainText = (el: HTMLElement | null) => (el?.innerText ?? '').trim();

export function MessagingPocPage() {
  const [selected, setSelected] = useState(GROUP_CONVERSATION_ID);
  const [messages, setMessages] = useState<readonly SampleMessage[]>(SAMPLE_MESSAGES);
  const [blank, setBlank] = useState(true);
  const editor = useRef<HTMLDivElement>(null);
  const thread = useRef<HTMLDivElement>(null);
  const conversation = CONVERSATIONS.find((c) => c.id === selected)!;
  const me = PARTICIPANTS[0]!;

  useEffect(() => {
    thread.current?.scrollTo({ top: thread.current.scrollHeight });
  }, [messages.length, selected]);

  const send = () => {
    const text = plainText(editor.current);
    if (text === '') return;
    setMessages((m) => [...m, { id: `sent-${m.length + 1}`, author: me.id, time: 'maintenant', segments: [{ kind: 'text', text }] }]);
    if (editor.current) editor.current.innerHTML = '';
    setBlank(true);
  };
  const onKeyDown = (e: KeyboardEvent<HTMLDivElement>) => {
    // Enter sends; Shift+Enter adds a line.
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      send();
    }
  };
  const format = (command: string) => {
    editor.current?.focus();
    document.execCommand(command);
  };
  const addLink = () => {
    const url = safeLinkUrl(window.prompt('URL du lien') ?? '');
    if (!url) return;
    editor.current?.focus();
    document.execCommand('createLink', false, url);
  };

  const members = conversation.members.map((id) => PARTICIPANTS.find((p) => p.id === id)!);
  return (
    <div className="flex h-full min-h-0" data-testid="messaging-poc">
      <aside className="flex w-80 shrink-0 flex-col gap-2 border-r border-base-300 p-3">
        <div className="flex items-center justify-between">
          <h2 className="font-semibold">Conversation</h2>
          <button type="button" className="btn btn-primary btn-xs">
            <MessageSquarePlus className="size-3.5" />
            Nouveau message
          </button>
        </div>
        <label className="input input-sm flex items-center gap-2">
          <Search className="size-4 opacity-60" />
          <input type="search" placeholder="Rechercher" />
        </label>
        <ul className="flex flex-col gap-1 overflow-y-auto">
          {CONVERSATIONS.map((c) => (
            <li key={c.id}>
              <button
                type="button"
                data-conversation={c.id}
                className={`flex w-full items-center gap-2 rounded p-2 text-left ${c.id === selected ? 'bg-primary/15' : 'hover:bg-base-200'} ${c.unread > 0 ? 'font-bold' : ''}`}
                onClick={() => setSelected(c.id)}
              >
                {c.group ? (
                  <div className="flex size-9 items-center justify-center rounded-full bg-base-300">
                    <Users className="size-4" />
                  </div>
                ) : (
                  <Avatar initials={c.initials} color={c.color} online={c.online} />
                )}
                <div className="min-w-0 flex-1">
                  <div className="flex justify-between gap-2">
                    <span className="truncate">{c.title}</span>
                    <span className="text-xs opacity-60">{c.time}</span>
                  </div>
                  <div className="flex justify-between gap-2">
                    <span className="truncate text-xs opacity-70">{c.preview}</span>
                    {c.unread > 0 && <span className="badge badge-primary badge-xs">{c.unread}</span>}
                  </div>
                </div>
              </button>
            </li>
          ))}
        </ul>
      </aside>
      {selected !== GROUP_CONVERSATION_ID ? (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 p-6 text-center" data-testid="messaging-unmocked">
          <p>{`« ${conversation.title} » — conversation non maquettée dans ce POC.`}</p>
          <p className="text-sm opacity-70">Ouvre « Suivi devis » pour voir la conversation de démonstration.</p>
        </div>
      ) : (
        <section className="flex min-h-0 flex-1 flex-col">
          <header className="flex items-center gap-3 border-b border-base-300 p-3">
            <div className="min-w-0 flex-1">
              <h3 className="font-semibold">{conversation.title}</h3>
              <p className="text-xs opacity-70">
                {members.map((m) => m.firstName).join(', ')} · {members.length} membres
              </p>
            </div>
            <div className="flex -space-x-2">
              {members.map((m) => (
                <Avatar key={m.id} initials={m.initials} color={m.color} />
              ))}
            </div>
          </header>
          <div ref={thread} className="flex min-h-0 flex-1 flex-col gap-2 overflow-y-auto p-4" data-testid="messaging-thread">
            <div className="self-center rounded-full bg-base-200 px-3 py-0.5 text-xs">Aujourd&apos;hui</div>
            {messages.map((m, i) => {
              const author = PARTICIPANTS.find((p) => p.id === m.author)!;
              const mine = author.id === me.id;
              const first = i === 0 || messages[i - 1]!.author !== m.author;
              return (
                <div key={m.id} className={`flex gap-2 ${mine ? 'justify-end' : ''}`} data-message={m.id}>
                  {!mine && (first ? <Avatar initials={author.initials} color={author.color} /> : <div className="w-9" />)}
                  <div className={`max-w-[70%] rounded-lg px-3 py-2 ${mine ? 'bg-primary text-primary-content' : 'bg-base-200'}`}>
                    {!mine && first && <div className="text-xs font-semibold">{author.firstName}</div>}
                    <div className="whitespace-pre-wrap">
                      {m.segments.map((s, k) => (
                        <Segment key={k} segment={s} />
                      ))}
                    </div>
                    <div className="mt-1 text-right text-[10px] opacity-70" data-testid="message-time">
                      {m.time}
                    </div>
                  </div>
                </div>
              );
            })}
          </div>
          <footer className="flex flex-col gap-2 border-t border-base-300 p-3">
            <div className="flex gap-1">
              {(
                [
                  ['Gras', Bold, () => format('bold')],
                  ['Italique', Italic, () => format('italic')],
                  ['Souligné', Underline, () => format('underline')],
                  ['Liste à puces', List, () => format('insertUnorderedList')],
                  ['Lien', Link, addLink],
                  ['Emoji', Smile, () => undefined],
                  ['Joindre un fichier', Paperclip, () => undefined],
                ] as const
              ).map(([label, Icon, action]) => (
                <button key={label} type="button" className="btn btn-ghost btn-xs" title={label} aria-label={label} onMouseDown={(e) => e.preventDefault()} onClick={action}>
                  <Icon className="size-4" />
                </button>
              ))}
            </div>
            <div className="flex items-end gap-2">
              <div
                ref={editor}
                contentEditable
                role="textbox"
                aria-multiline="true"
                aria-label="Taper un message"
                data-placeholder="Taper un message"
                data-testid="composer"
                className="min-h-10 flex-1 rounded border border-base-300 p-2 empty:before:opacity-50 empty:before:content-[attr(data-placeholder)]"
                onInput={() => setBlank(plainText(editor.current) === '')}
                onKeyDown={onKeyDown}
              />
              <button type="button" className="btn btn-primary btn-sm" disabled={blank} onClick={send}>
                <Send className="size-4" />
                Envoyer
              </button>
            </div>
          </footer>
        </section>
      )}
    </div>
  );
}
